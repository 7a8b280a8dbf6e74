import { Lock, LockOpen } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { DialogoAdicional, consultaRuntime, salvarRuntime } from '../../account';
import { api, ehDono, useConsulta, type PropsPagina, type RegistroAssinatura } from '../../core';
import {
  Cabecalho,
  CampoLinha,
  LinhaStatus,
  mensagemDeErro,
  Secao,
  useAcao,
  useMovimentoReduzido,
  useTemporizador,
} from '../../kit';
import { membros } from '../../kit/json';
import { TextoDiscord } from '../mensagem';
import { caminhoBot } from './consultas';
import { mudancaDeStatus, problemaDaImagem } from './regras';
import './identidade.css';

/** How long the unlocking padlock plays when the add-on arrives. */
export const DURACAO_CADEADO_MS = 1700;

const textoDe = (v: unknown): string => (typeof v === 'string' ? v : '');

/** Only pictures the page itself can show: a data URL of an image or an https address. */
function imagemSegura(v: unknown): string | null {
  const t = textoDe(v);
  return /^data:image\/(png|jpeg|webp);base64,/i.test(t) || /^https:\/\//i.test(t) ? t : null;
}

function temAdicionalBio(registro: RegistroAssinatura): boolean {
  const a = registro.bot?.features?.adicionais;
  return (
    Array.isArray(a) &&
    a.some((x) => x === 'bio' || (typeof x === 'object' && x !== null && membros(x).slug === 'bio'))
  );
}

/** The file as Base64, without the data-URL prefix. */
function lerBase64(arquivo: File): Promise<string> {
  return new Promise((resolver, rejeitar) => {
    const leitor = new FileReader();
    leitor.onload = () => {
      const url = textoDe(leitor.result);
      resolver(url.slice(url.indexOf(',') + 1));
    };
    leitor.onerror = () => rejeitar(new Error('Não deu pra ler a imagem.'));
    leitor.readAsDataURL(arquivo);
  });
}

export function Perfil(props: PropsPagina) {
  const { assinatura: registro, pagina, recarregar } = props;
  const id = registro.assinatura.id;
  const dono = ehDono(registro);
  const runtime = useConsulta(consultaRuntime, [id]);
  const r = membros(runtime.dados);
  const bot = registro.bot ?? {};
  const guardadaBio = textoDe(bot.descricao);
  const guardadoStatus = textoDe(r.presence_texto);
  const bioPadrao = textoDe(r.bio_padrao);
  const statusPadrao = textoDe(r.presence_texto_padrao);
  const adicional = temAdicionalBio(registro);

  const [bio, setBio] = useState(guardadaBio);
  const [status, setStatus] = useState(guardadoStatus);
  // The status field follows the record until the owner types in it.
  const statusTocado = useRef(false);
  useEffect(() => {
    if (!statusTocado.current) setStatus(guardadoStatus);
  }, [guardadoStatus]);

  const bioPrevia = bio.trim() || guardadaBio.trim() || bioPadrao;
  const statusPrevia = guardadoStatus.trim() || statusPadrao;
  const nome = textoDe(bot.nome_bot) || 'Bot sem nome';
  const avatar = imagemSegura(bot.avatar_data);
  const banner = imagemSegura(bot.banner_data);
  const online = registro.guild?.bot_status === 'online';

  return (
    <div class="pagina identidade-pagina">
      <Cabecalho
        titulo={pagina.nome}
        descricao="Como o bot aparece pra quem abre o perfil dele no Discord."
      />
      <div class="identidade-previa" aria-label="Prévia do perfil" role="group">
        <div class="identidade-banner">{banner ? <img src={banner} alt="" /> : null}</div>
        <div class="identidade-previa-avatar">
          {avatar ? (
            <img src={avatar} alt="" />
          ) : (
            <span aria-hidden="true">{nome.slice(0, 1).toUpperCase()}</span>
          )}
          {online ? <span class="identidade-online" title="Online" /> : null}
        </div>
        <div class="identidade-previa-corpo">
          <strong class="identidade-previa-nome">
            {nome} <span class="identidade-app">APP</span>
          </strong>
          <h3>Sobre mim</h3>
          <TextoDiscord texto={bioPrevia} />
          <h3>Jogando</h3>
          <p>{statusPrevia}</p>
        </div>
      </div>
      {dono ? <SecaoImagens id={id} recarregar={recarregar} /> : null}
      <SecaoBio
        id={id}
        dono={dono}
        adicional={adicional}
        bio={bio}
        setBio={setBio}
        status={status}
        setStatus={(v) => {
          statusTocado.current = true;
          setStatus(v);
        }}
        guardadaBio={guardadaBio}
        guardadoStatus={guardadoStatus}
        bioPadrao={bioPadrao}
        statusPadrao={statusPadrao}
        runtime={runtime.dados}
        recarregar={recarregar}
        aoSalvar={() => {
          statusTocado.current = false;
        }}
      />
      <p class="dica">
        O Discord não deixa bot escolher a cor do perfil: a faixa de cima é o banner que você subir.
      </p>
    </div>
  );
}

function SecaoImagens({ id, recarregar }: { id: string; recarregar: () => Promise<void> }) {
  const acao = useAcao();

  const enviar = (qual: 'avatar' | 'banner', arquivo: File | undefined) => {
    if (!arquivo) return;
    const problema = problemaDaImagem(arquivo);
    if (problema) return acao.falhar(problema);
    void acao.rodar(
      async () => {
        const imagem_base64 = await lerBase64(arquivo);
        const resposta = membros(
          await api<unknown>('POST', caminhoBot(id, `${qual}/base64`), { imagem_base64 }),
        );
        await recarregar();
        // Stored, but Discord had something to say: the owner must read it.
        const aviso = textoDe(resposta.aviso_discord);
        if (aviso !== '') throw new Error(aviso);
      },
      qual === 'avatar' ? 'Foto trocada. No Discord muda em instantes.' : 'Banner trocado.',
    );
  };

  const campo = (qual: 'avatar' | 'banner', rotulo: string) => (
    <label class="botao identidade-arquivo">
      {rotulo}
      <input
        type="file"
        accept="image/png,image/jpeg,image/webp"
        disabled={acao.ocupado}
        onChange={(e) => {
          const alvo = e.currentTarget;
          enviar(qual, alvo.files?.[0]);
          alvo.value = '';
        }}
      />
    </label>
  );

  return (
    <Secao rotulo="Imagens" guia="secao-imagens">
      <div class="identidade-acoes">
        {campo('banner', 'Trocar banner')}
        {campo('avatar', 'Trocar foto')}
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </Secao>
  );
}

interface PropsBio {
  id: string;
  dono: boolean;
  adicional: boolean;
  bio: string;
  setBio: (v: string) => void;
  status: string;
  setStatus: (v: string) => void;
  guardadaBio: string;
  guardadoStatus: string;
  bioPadrao: string;
  statusPadrao: string;
  runtime: unknown;
  recarregar: () => Promise<void>;
  aoSalvar: () => void;
}

function SecaoBio(p: PropsBio) {
  const acao = useAcao();
  const [comprando, setComprando] = useState(false);
  const reduzido = useMovimentoReduzido();
  const temporizador = useTemporizador();
  const [destravando, setDestravando] = useState(false);
  const antes = useRef(p.adicional);
  useEffect(() => {
    if (p.adicional && !antes.current && !reduzido) {
      setDestravando(true);
      temporizador.agendar(() => setDestravando(false), DURACAO_CADEADO_MS);
    }
    antes.current = p.adicional;
  }, [p.adicional, reduzido, temporizador]);

  const mudancaStatus = mudancaDeStatus(p.guardadoStatus, p.status);
  const mudou = p.bio.trim() !== p.guardadaBio.trim() || mudancaStatus !== undefined;

  const salvar = () =>
    void acao.rodar(async () => {
      const resposta = membros(
        await api<unknown>('PATCH', caminhoBot(p.id, 'personalizar'), { descricao: p.bio.trim() }),
      );
      if (mudancaStatus !== undefined) {
        try {
          await salvarRuntime(p.id, p.runtime, { presence_texto: mudancaStatus });
        } catch (e) {
          await p.recarregar();
          throw new Error(`A bio foi salva, mas o status não: ${mensagemDeErro(e)}`, { cause: e });
        }
      }
      await p.recarregar();
      p.aoSalvar();
      const aviso = textoDe(resposta.aviso_discord);
      if (aviso !== '') throw new Error(aviso);
    }, 'Bio e status salvos.');

  return (
    <Secao
      rotulo={
        <>
          Bio e status do seu jeito <span class="identidade-selo">Adicional</span>
        </>
      }
      guia="secao-bio"
    >
      {destravando ? (
        <div class="identidade-cadeado" aria-hidden="true">
          <LockOpen size={96} strokeWidth={1.8} />
        </div>
      ) : null}
      {p.adicional ? (
        <>
          <CampoLinha
            rotulo="Sobre mim (bio)"
            para="id-bio"
            dica="Até 400 letras. Vazio = a bio padrão da Kora."
          >
            <textarea
              id="id-bio"
              class="campo"
              rows={4}
              maxLength={400}
              placeholder={p.bioPadrao}
              readOnly={!p.dono}
              value={p.bio}
              onInput={(e) => p.setBio(e.currentTarget.value)}
            />
          </CampoLinha>
          <CampoLinha
            rotulo="Jogando (status)"
            para="id-status"
            dica={`Vazio = “${p.statusPadrao}”.`}
          >
            <input
              id="id-status"
              class="campo"
              maxLength={128}
              placeholder={p.statusPadrao}
              readOnly={!p.dono}
              value={p.status}
              onInput={(e) => p.setStatus(e.currentTarget.value)}
            />
          </CampoLinha>
          {p.dono ? (
            <div class="identidade-acoes">
              <button
                type="button"
                class="botao botao-primario"
                disabled={acao.ocupado || !mudou || p.runtime === undefined}
                aria-busy={acao.ocupado}
                onClick={salvar}
              >
                {acao.ocupado ? 'Salvando…' : 'Salvar bio e status'}
              </button>
            </div>
          ) : null}
        </>
      ) : (
        <div class="identidade-sem-adicional">
          <Lock size={20} strokeWidth={1.8} aria-hidden="true" />
          <p>
            Sem o adicional, o bot usa a bio e o status padrão da Kora (como na prévia). Com ele,
            você escreve os dois.
          </p>
          <p class="dica">Sobre mim: “Loja de Robux 24h…”</p>
          <p class="dica">Jogando: “Promoção de Natal 🎄”</p>
          {p.dono ? (
            <button type="button" class="botao botao-primario" onClick={() => setComprando(true)}>
              Comprar adicional
            </button>
          ) : null}
        </div>
      )}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {comprando ? (
        <DialogoAdicional
          assinatura={p.id}
          adicional="bio"
          cor="var(--cor-dozi)"
          aoFechar={() => setComprando(false)}
          aoPagar={() => {
            setComprando(false);
            void p.recarregar();
          }}
        />
      ) : null}
    </Secao>
  );
}
