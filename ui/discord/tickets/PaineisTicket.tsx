/**
 * "Mensagem do ticket": the ticket panels, each as two steps (the public card
 * and the message inside a ticket) with their previews, editors and posting.
 */
import { Pencil, Plus } from 'lucide-preact';
import { useId, useState } from 'preact/hooks';
import { useConsulta, type PropsPagina } from '../../core';
import {
  Abas,
  Cabecalho,
  CampoLinha,
  Carregando,
  Dialogo,
  Dobra,
  LinhaStatus,
  PainelAba,
  useAcao,
} from '../../kit';
import { BotaoPublicar, useCanais } from '../mensagem';
import { consultaPaineisTicket } from './consultas';
import { EditorInterno } from './EditorInterno';
import { EditorPublico } from './EditorPublico';
import { criarPainelTicket, publicarPainel } from './escritasPainel';
import {
  TEXTOS_PADRAO,
  formInterno,
  formPublico,
  lerPaineisTicket,
  linhaInterno,
  linhaPainel,
  nomeNovoValido,
  type PainelTicket,
} from './paineis';
import { PreviaInterna, PreviaPublica } from './PreviasPainel';
import './tickets.css';

type Passo = 'publico' | 'interno';

export function PaineisTicket({ assinatura: registro, nomeBot }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const leitura = useConsulta(consultaPaineisTicket, [assinatura]);
  const [escolhido, setEscolhido] = useState<string | null>(null);
  const [criando, setCriando] = useState(false);
  const [editando, setEditando] = useState<Passo | null>(null);
  const base = useId();

  if (leitura.dados === undefined) {
    return leitura.erro ? (
      <div class="pagina">
        <p role="alert">Essa parte não carregou direito.</p>
        <button type="button" class="botao" onClick={() => void leitura.recarregar()}>
          Tentar de novo
        </button>
      </div>
    ) : (
      <Carregando />
    );
  }
  const paineis = lerPaineisTicket(leitura.dados);
  const painel = paineis.find((p) => p.id === escolhido) ?? paineis[0];

  return (
    <div class="pagina tk-paineis">
      <Cabecalho
        titulo="Mensagem do ticket"
        descricao="O que o membro vê pra abrir ticket e dentro dele. Abra um pra ver como chega no Discord; o lápis edita."
      >
        {paineis.length > 0 ? (
          <button type="button" class="botao" onClick={() => setCriando(true)}>
            + Outro painel
          </button>
        ) : null}
      </Cabecalho>
      {!painel ? (
        <div class="tk-vazio">
          <strong>Nenhum painel ainda</strong>
          <p>Crie o painel e o bot posta o botão de abrir ticket no canal que você escolher.</p>
          <button type="button" class="botao botao-primario" onClick={() => setCriando(true)}>
            <Plus size={16} strokeWidth={1.8} aria-hidden="true" /> Criar painel
          </button>
        </div>
      ) : (
        <>
          {paineis.length > 1 ? (
            <Abas
              rotulo="Painéis"
              base={base}
              abas={paineis.map((p) => ({ id: p.id, rotulo: p.nome || 'painel' }))}
              atual={painel.id}
              aoEscolher={(id) => {
                setEscolhido(id);
                setEditando(null);
              }}
            />
          ) : null}
          <PainelAba base={base} id={painel.id}>
            <Passos
              key={painel.id}
              assinatura={assinatura}
              painel={painel}
              nomeBot={nomeBot}
              servidor={registro.guild?.guild_name ?? null}
              editando={editando}
              setEditando={setEditando}
            />
          </PainelAba>
        </>
      )}
      {criando ? (
        <NovoPainel
          assinatura={assinatura}
          aoFechar={() => setCriando(false)}
          aoCriar={(id) => {
            setCriando(false);
            setEscolhido(id);
            setEditando('publico');
          }}
        />
      ) : null}
    </div>
  );
}

interface PropsPassos {
  assinatura: string;
  painel: PainelTicket;
  nomeBot: string;
  servidor: string | null;
  editando: Passo | null;
  setEditando: (p: Passo | null) => void;
}

function Passos({ assinatura, painel, nomeBot, servidor, editando, setEditando }: PropsPassos) {
  const [aberto, setAberto] = useState<Passo | null>(editando ?? 'publico');
  const canais = useCanais(assinatura);
  const acao = useAcao();
  const idCanal = painel.publicado_canal_id ?? painel.canal_destino_id;
  const nomeDoCanal = canais?.find((c) => c.id === idCanal)?.nome ?? null;

  const publicar = (canal: string) =>
    acao.rodar(
      () => publicarPainel(assinatura, painel, canal),
      painel.mensagem_id
        ? 'Atualização enviada pro bot.'
        : 'Publicação enviada pro bot. Em segundos o painel aparece no canal.',
    );

  const passo = (qual: Passo, n: number, titulo: string, linha: string) => (
    <Dobra
      classe="tk-passo"
      aberto={aberto === qual || editando === qual}
      aoMudar={(sim) => {
        setAberto(sim ? qual : null);
        if (!sim && editando === qual) setEditando(null);
      }}
      cabeca={
        <span class="tk-passo-cabeca">
          <span class="passo-numero">{n}</span>
          <span>
            <strong>{titulo}</strong>
            <span class="tk-sub"> {linha}</span>
          </span>
        </span>
      }
    >
      {editando === qual ? (
        qual === 'publico' ? (
          <EditorPublico
            assinatura={assinatura}
            painel={painel}
            nomeBot={nomeBot}
            aoSair={() => setEditando(null)}
          />
        ) : (
          <EditorInterno
            assinatura={assinatura}
            painel={painel}
            nomeBot={nomeBot}
            servidor={servidor}
            aoSair={() => setEditando(null)}
          />
        )
      ) : (
        <div class="tk-passo-vista">
          <div class="tk-passo-acoes">
            <button
              type="button"
              class="botao"
              onClick={() => {
                acao.limpar();
                setEditando(qual);
              }}
            >
              <Pencil size={16} strokeWidth={1.8} aria-hidden="true" /> Editar {titulo}
            </button>
            {qual === 'publico' ? (
              <BotaoPublicar
                publicado={painel.mensagem_id !== null}
                canal={idCanal}
                aoPublicar={publicar}
                ocupado={acao.ocupado}
                assinatura={assinatura}
              />
            ) : null}
          </div>
          {qual === 'publico' ? (
            <PreviaPublica f={formPublico(painel)} canal={nomeDoCanal} nomeBot={nomeBot} />
          ) : (
            <PreviaInterna
              f={formInterno(painel)}
              publico={formPublico(painel)}
              nomeBot={nomeBot}
              servidor={servidor}
            />
          )}
          {qual === 'publico' ? <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} /> : null}
        </div>
      )}
    </Dobra>
  );

  return (
    <div class="tk-passos">
      {passo('publico', 1, 'Painel', linhaPainel(painel, nomeDoCanal ? `#${nomeDoCanal}` : null))}
      {passo('interno', 2, 'Painel interno', linhaInterno(painel))}
    </div>
  );
}

function NovoPainel({
  assinatura,
  aoFechar,
  aoCriar,
}: {
  assinatura: string;
  aoFechar: () => void;
  aoCriar: (id: string) => void;
}) {
  const [nome, setNome] = useState<string>(TEXTOS_PADRAO.nome);
  const acao = useAcao();
  const id = useId();
  const criar = () =>
    void acao.rodar(async () => aoCriar(await criarPainelTicket(assinatura, nome)));
  return (
    <Dialogo
      titulo="Novo painel de ticket"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={acao.ocupado || !nomeNovoValido(nome)}
            onClick={criar}
          >
            {acao.ocupado ? 'Criando…' : 'Criar e editar'}
          </button>
        </>
      }
    >
      <CampoLinha
        rotulo="Nome do painel"
        para={id}
        dica="Só você vê. Ajuda quando tiver mais de um."
      >
        <input
          id={id}
          class="campo"
          type="text"
          maxLength={50}
          value={nome}
          onInput={(e) => setNome(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && nomeNovoValido(nome)) criar();
          }}
        />
      </CampoLinha>
      <LinhaStatus erro={acao.erro} sucesso={null} />
    </Dialogo>
  );
}
