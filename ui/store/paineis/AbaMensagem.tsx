import { useId, useState } from 'preact/hooks';
import { lerConsulta, useConsulta } from '../../core';
import {
  CampoCor,
  CampoImagem,
  CampoTexto,
  EditorBlocos,
  LIMITES_PAINEL,
  PreviaMensagem,
  SeletorCanal,
  SeletorEmoji,
  lerBlocos,
  normalizarBlocos,
  useCanais,
  validarBlocos,
  type Bloco,
} from '../../discord';
import { LinhaStatus, Segmentos, tempoRelativo, useAcao } from '../../kit';
import { consultaCatalogo, consultaPaineisLoja } from '../consultas';
import { comandarPainel, salvarMensagem, type MensagemPainel } from './escritas';
import { previaDoPainel } from './menu';
import { produtosDoPainel, type PainelLoja } from './modelo';

interface Props {
  assinatura: string;
  painel: PainelLoja;
  nomeBot: string;
  editando: boolean;
  setEditando: (sim: boolean) => void;
}

const CORES_BOTAO = [
  { valor: 'primary', rotulo: 'Azul' },
  { valor: 'secondary', rotulo: 'Cinza' },
  { valor: 'success', rotulo: 'Verde' },
  { valor: 'danger', rotulo: 'Vermelho' },
] as const;

type Rascunho = Omit<MensagemPainel, 'blocos'> & { blocos: Bloco[] };

function rascunhoDe(p: PainelLoja): Rascunho {
  return {
    embed_titulo: p.embed_titulo,
    embed_emoji: p.embed_emoji,
    embed_descricao: p.embed_descricao,
    embed_cor: p.embed_cor,
    embed_imagem: p.embed_imagem,
    thumbnail_url: p.thumbnail_url,
    embed_rodape: p.embed_rodape,
    blocos: lerBlocos(p.blocos),
    botao_texto: p.botao_texto,
    botao_estilo: p.botao_estilo || 'success',
    botao_emoji: p.botao_emoji,
    canal_destino_id: p.canal_destino_id,
  };
}

/** Re-reads what a posting or a save changes: the panels and the catalogue. */
async function reler(assinatura: string): Promise<void> {
  await Promise.all([
    lerConsulta(consultaPaineisLoja, assinatura).catch(() => undefined),
    lerConsulta(consultaCatalogo, assinatura).catch(() => undefined),
  ]);
}

/** The panel's message: its Discord preview and posting bar, or the editor beside a live preview. */
export function AbaMensagem({ assinatura, painel, nomeBot, editando, setEditando }: Props) {
  const catalogo = useConsulta(consultaCatalogo, [assinatura], { fresco: 0 });
  const canais = useCanais(assinatura);
  const acao = useAcao();
  const produtos = catalogo.dados ? produtosDoPainel(catalogo.dados, painel.id) : [];
  const postado = painel.mensagem_id !== null;
  const [canal, setCanal] = useState(painel.publicado_canal_id ?? painel.canal_destino_id ?? '');
  const [rascunho, setRascunho] = useState<Rascunho | null>(null);
  const r = editando ? (rascunho ?? rascunhoDe(painel)) : null;

  const idCanal = painel.publicado_canal_id ?? painel.canal_destino_id;
  const nomeDoCanal = canais?.find((c) => c.id === idCanal)?.nome ?? 'loja';

  const comando = (acaoBot: 'publicar' | 'atualizar' | 'despublicar', sucesso: string) =>
    void acao.rodar(async () => {
      try {
        await comandarPainel(
          assinatura,
          painel,
          acaoBot,
          acaoBot === 'publicar' ? canal : undefined,
        );
      } finally {
        await reler(assinatura);
      }
    }, sucesso);

  if (r) {
    const mudar = (parte: Partial<Rascunho>) => setRascunho({ ...r, ...parte });
    const salvar = async () => {
      const blocos = normalizarBlocos(r.blocos);
      const problema = validarBlocos(blocos, LIMITES_PAINEL);
      if (problema) return acao.falhar(problema);
      if (r.embed_titulo.trim() === '') return acao.falhar('Dê um nome pro painel.');
      const ok = await acao.rodar(
        async () => {
          await salvarMensagem(assinatura, painel.id, { ...r, blocos });
          await reler(assinatura);
        },
        postado ? 'Salvo. Clique em Atualizar no Discord pra mudar a mensagem no ar.' : 'Salvo.',
      );
      if (ok) {
        setRascunho(null);
        setEditando(false);
      }
    };
    const previa = previaDoPainel({ ...painel, ...r }, produtos);
    return (
      <div class="mensagem-painel editando">
        <div class="mensagem-painel-colunas">
          <FormularioMensagem assinatura={assinatura} r={r} mudar={mudar} />
          <div class="mensagem-painel-previa">
            <h3 class="passo-titulo">Prévia</h3>
            <PreviaMensagem nomeBot={nomeBot} canal={nomeDoCanal} cartao={previa} />
          </div>
        </div>
        <div class="barra-painel">
          {painel.updated_at ? (
            <span class="barra-painel-nota">mudou {tempoRelativo(painel.updated_at)}</span>
          ) : null}
          <button
            type="button"
            class="botao"
            disabled={acao.ocupado}
            onClick={() => {
              setRascunho(null);
              acao.limpar();
              setEditando(false);
            }}
          >
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={acao.ocupado}
            onClick={() => void salvar()}
          >
            Salvar
          </button>
        </div>
        <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      </div>
    );
  }

  return (
    <div class="mensagem-painel">
      <div class="mensagem-painel-topo">
        <button
          type="button"
          class="botao"
          onClick={() => {
            acao.limpar();
            setEditando(true);
          }}
        >
          ✎ Editar
        </button>
      </div>
      <PreviaMensagem
        nomeBot={nomeBot}
        canal={nomeDoCanal}
        cartao={previaDoPainel(painel, produtos)}
      />
      <div class="barra-painel">
        {postado ? (
          <>
            <button
              type="button"
              class="botao"
              disabled={acao.ocupado}
              onClick={() => comando('despublicar', 'Painel tirado do Discord.')}
            >
              Tirar do Discord
            </button>
            <button
              type="button"
              class="botao botao-primario"
              disabled={acao.ocupado}
              onClick={() => comando('atualizar', 'Atualização enviada pro bot.')}
            >
              Atualizar no Discord
            </button>
          </>
        ) : (
          <>
            <SeletorCanal
              valor={canal}
              aoMudar={setCanal}
              rotulo="Canal onde postar"
              vazio="Escolha o canal"
              assinatura={assinatura}
            />
            <button
              type="button"
              class="botao botao-primario"
              disabled={acao.ocupado || canal === ''}
              onClick={() => comando('publicar', 'Postagem enviada pro bot.')}
            >
              Postar no Discord
            </button>
          </>
        )}
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </div>
  );
}

function Passo({
  n,
  titulo,
  opcional,
  children,
}: {
  n: number;
  titulo: string;
  opcional?: boolean;
  children: preact.ComponentChildren;
}) {
  const id = useId();
  return (
    <section class="passo-painel" aria-labelledby={id}>
      <h3 class="passo-titulo" id={id}>
        <span class="passo-numero">{n}</span> {titulo}
        {opcional ? <span class="passo-opcional"> (opcional)</span> : null}
      </h3>
      {children}
    </section>
  );
}

function FormularioMensagem({
  assinatura,
  r,
  mudar,
}: {
  assinatura: string;
  r: Rascunho;
  mudar: (parte: Partial<Rascunho>) => void;
}) {
  const id = useId();
  return (
    <div class="mensagem-painel-form">
      <Passo n={1} titulo="Nome e canal">
        <label class="campo-rotulo" for={`${id}-nome`}>
          Nome do painel
        </label>
        <div class="linha-campos">
          <input
            id={`${id}-nome`}
            class="campo"
            type="text"
            maxLength={256}
            value={r.embed_titulo}
            onInput={(e) => mudar({ embed_titulo: e.currentTarget.value })}
          />
          <SeletorEmoji
            valor={r.embed_emoji}
            rotulo="Emoji do painel"
            assinatura={assinatura}
            aoEscolher={(t) => mudar({ embed_emoji: t === '' ? null : t })}
          />
        </div>
        <span class="campo-rotulo">Cor da faixa</span>
        <CampoCor valor={r.embed_cor} aoMudar={(c) => mudar({ embed_cor: c })} />
        <label class="campo-rotulo" for={`${id}-canal`}>
          Canal
        </label>
        <SeletorCanal
          id={`${id}-canal`}
          valor={r.canal_destino_id ?? ''}
          aoMudar={(c) => mudar({ canal_destino_id: c === '' ? null : c })}
          rotulo="Canal"
          vazio="Escolha o canal"
          assinatura={assinatura}
        />
      </Passo>
      <Passo n={2} titulo="Texto">
        <CampoTexto
          valor={r.embed_descricao}
          aoMudar={(t) => mudar({ embed_descricao: t })}
          maximo={4000}
          rotulo="Texto do painel"
        />
        <label class="campo-rotulo" for={`${id}-rodape`}>
          Rodapé (opcional)
        </label>
        <input
          id={`${id}-rodape`}
          class="campo"
          type="text"
          maxLength={200}
          value={r.embed_rodape ?? ''}
          onInput={(e) => mudar({ embed_rodape: e.currentTarget.value })}
        />
      </Passo>
      <Passo n={3} titulo="Imagens" opcional>
        <span class="campo-rotulo">Imagem grande</span>
        <CampoImagem
          valor={r.embed_imagem ?? ''}
          aoMudar={(u) => mudar({ embed_imagem: u })}
          rotulo="Imagem grande"
          assinatura={assinatura}
        />
        <span class="campo-rotulo">Imagem pequena (canto)</span>
        <CampoImagem
          valor={r.thumbnail_url ?? ''}
          aoMudar={(u) => mudar({ thumbnail_url: u })}
          rotulo="Imagem pequena (canto)"
          assinatura={assinatura}
        />
      </Passo>
      <Passo n={4} titulo="Botão de comprar">
        <label class="campo-rotulo" for={`${id}-botao`}>
          Texto do botão
        </label>
        <div class="linha-campos">
          <input
            id={`${id}-botao`}
            class="campo"
            type="text"
            maxLength={80}
            value={r.botao_texto}
            onInput={(e) => mudar({ botao_texto: e.currentTarget.value })}
          />
          <SeletorEmoji
            valor={r.botao_emoji}
            rotulo="Emoji do botão"
            assinatura={assinatura}
            aoEscolher={(t) => mudar({ botao_emoji: t === '' ? null : t })}
          />
        </div>
        <span class="campo-rotulo">Cor do botão</span>
        <Segmentos
          rotulo="Cor do botão"
          opcoes={CORES_BOTAO}
          valor={r.botao_estilo}
          aoEscolher={(v) => mudar({ botao_estilo: v })}
        />
      </Passo>
      <Passo n={5} titulo="Blocos extras" opcional>
        <EditorBlocos
          blocos={r.blocos}
          aoMudar={(blocos) => mudar({ blocos })}
          limites={LIMITES_PAINEL}
          comResposta
          assinatura={assinatura}
        />
      </Passo>
    </div>
  );
}
