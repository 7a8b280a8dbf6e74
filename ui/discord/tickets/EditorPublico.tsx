/** The public half's editor: numbered sections beside the card preview, and its bar. */
import type { ComponentChildren } from 'preact';
import { useId, useState } from 'preact/hooks';
import { Confirmar, LinhaStatus, Segmentos, tempoRelativo, useAcao } from '../../kit';
import {
  CampoCor,
  CampoImagem,
  CampoLinhaEmoji,
  CampoTexto,
  EditorBlocos,
  LIMITES_PAINEL,
  SeletorCanal,
  SeletorEmoji,
  useCanais,
} from '../mensagem';
import { EditorOpcoes } from './EditorOpcoes';
import { despublicarPainel, publicarPainel, salvarPublico } from './escritasPainel';
import {
  TEXTOS_PADRAO,
  formMudou,
  formPublico,
  problemaPublico,
  type EstiloAbrir,
  type FormPublico,
  type PainelTicket,
} from './paineis';
import { PreviaPublica } from './PreviasPainel';

const CORES_BOTAO: readonly { valor: EstiloAbrir; rotulo: string }[] = [
  { valor: 'primary', rotulo: 'Azul' },
  { valor: 'secondary', rotulo: 'Cinza' },
  { valor: 'success', rotulo: 'Verde' },
  { valor: 'danger', rotulo: 'Vermelho' },
];
const MODOS = [
  { valor: 'botao', rotulo: 'Um botão' },
  { valor: 'select', rotulo: 'Lista de opções' },
] as const;

export function Passo({
  n,
  titulo,
  opcional,
  children,
}: {
  n: number;
  titulo: string;
  opcional?: boolean;
  children: ComponentChildren;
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

interface Props {
  assinatura: string;
  painel: PainelTicket;
  nomeBot: string;
  /** Leaves the editor (after a save, or dropping the edits). */
  aoSair: () => void;
}

export function EditorPublico({ assinatura, painel, nomeBot, aoSair }: Props) {
  const id = useId();
  const [base, setBase] = useState(() => formPublico(painel));
  const [f, setF] = useState(base);
  const [tirando, setTirando] = useState(false);
  const acao = useAcao();
  const canais = useCanais(assinatura);
  const mudar = (parte: Partial<FormPublico>) => setF({ ...f, ...parte });
  const postado = painel.mensagem_id !== null;
  const mudou = formMudou(f, base);
  const canal = f.canal_destino_id ?? '';
  const nomeDoCanal = canais?.find((c) => c.id === canal)?.nome ?? null;

  const valido = (): boolean => {
    const problema = problemaPublico(f);
    if (problema) {
      acao.falhar(problema);
      return false;
    }
    return true;
  };

  const salvar = async () => {
    if (!valido()) return;
    const ok = await acao.rodar(
      () => salvarPublico(assinatura, painel, f),
      postado
        ? 'Salvo. O bot atualiza no Discord em segundos.'
        : 'Painel salvo. Clique em Publicar pra postar.',
    );
    if (ok) setBase(f);
  };

  const publicar = async () => {
    if (!valido()) return;
    const ok = await acao.rodar(
      async () => {
        await salvarPublico(assinatura, painel, f);
        setBase(f);
        await publicarPainel(
          assinatura,
          {
            ...painel,
            canal_destino_id: f.canal_destino_id,
            categoria_ticket_id: f.categoria_ticket_id,
          },
          canal,
        );
      },
      postado ? 'Atualização enviada pro bot.' : 'Publicação enviada pro bot.',
    );
    if (ok) setBase(f);
  };

  const semCanal = canal === '';
  const semCategoria = !f.categoria_ticket_id;
  const dicaPublicar = semCanal
    ? 'Escolha o canal no passo 5'
    : semCategoria
      ? 'Escolha a categoria dos tickets no passo 3'
      : undefined;

  return (
    <div class="mensagem-painel editando" data-guia="editor-painel-ticket">
      <button
        type="button"
        class="link"
        onClick={() => {
          acao.limpar();
          aoSair();
        }}
      >
        Voltar pra prévia (sem salvar)
      </button>
      <div class="mensagem-painel-colunas">
        <div class="mensagem-painel-form">
          <Passo n={1} titulo="Texto">
            <label class="campo-rotulo" for={`${id}-titulo`}>
              Título
            </label>
            <div class="linha-campos">
              <CampoLinhaEmoji
                id={`${id}-titulo`}
                rotulo="Título"
                valor={f.embed_titulo}
                maximo={256}
                placeholder={TEXTOS_PADRAO.titulo}
                aoMudar={(t) => mudar({ embed_titulo: t })}
              />
              <CampoCor
                valor={f.embed_cor}
                rotulo="Cor da faixa"
                aoMudar={(c) => mudar({ embed_cor: c })}
              />
            </div>
            <span class="campo-rotulo">Descrição</span>
            <CampoTexto
              rotulo="Descrição"
              valor={f.embed_descricao}
              maximo={4000}
              placeholder={TEXTOS_PADRAO.descricao}
              aoMudar={(t) => mudar({ embed_descricao: t })}
            />
            <label class="campo-rotulo" for={`${id}-rodape`}>
              Rodapé (opcional)
            </label>
            <input
              id={`${id}-rodape`}
              class="campo"
              type="text"
              maxLength={200}
              value={f.embed_rodape ?? ''}
              onInput={(e) => mudar({ embed_rodape: e.currentTarget.value })}
            />
          </Passo>
          <Passo n={2} titulo="Imagens" opcional>
            <span class="campo-rotulo">Imagem grande</span>
            <CampoImagem
              rotulo="Imagem grande"
              valor={f.embed_imagem ?? ''}
              assinatura={assinatura}
              aoMudar={(u) => mudar({ embed_imagem: u })}
            />
            <span class="campo-rotulo">Imagem pequena (canto)</span>
            <CampoImagem
              rotulo="Imagem pequena (canto)"
              valor={f.thumbnail_url ?? ''}
              assinatura={assinatura}
              aoMudar={(u) => mudar({ thumbnail_url: u })}
            />
          </Passo>
          <Passo n={3} titulo="Como o membro abre">
            <Segmentos
              rotulo="Como o membro abre"
              opcoes={MODOS}
              valor={f.tipo_abertura}
              aoEscolher={(v) => mudar({ tipo_abertura: v })}
            />
            {f.tipo_abertura === 'botao' ? (
              <>
                <span class="campo-rotulo">Botão de abrir</span>
                <p class="tk-sub">
                  Texto, emoji e cor do botão, como no Painel de compra do Robux.
                </p>
                <div class="linha-campos">
                  <SeletorEmoji
                    valor={f.botao_emoji}
                    rotulo="Emoji do botão"
                    assinatura={assinatura}
                    aoEscolher={(t) => mudar({ botao_emoji: t === '' ? null : t })}
                  />
                  <CampoLinhaEmoji
                    rotulo="Texto do botão"
                    valor={f.botao_texto}
                    maximo={80}
                    soComuns
                    aoMudar={(t) => mudar({ botao_texto: t })}
                  />
                </div>
                <span class="campo-rotulo">Cor do botão</span>
                <Segmentos
                  rotulo="Cor do botão"
                  opcoes={CORES_BOTAO}
                  valor={f.botao_estilo}
                  aoEscolher={(v) => mudar({ botao_estilo: v })}
                />
              </>
            ) : (
              <>
                <label class="campo-rotulo" for={`${id}-lista`}>
                  Texto da lista fechada
                </label>
                <CampoLinhaEmoji
                  id={`${id}-lista`}
                  rotulo="Texto da lista fechada"
                  valor={f.select_placeholder}
                  maximo={100}
                  soComuns
                  aoMudar={(t) => mudar({ select_placeholder: t })}
                />
                <EditorOpcoes
                  opcoes={f.opcoes}
                  assinatura={assinatura}
                  aoMudar={(opcoes) => mudar({ opcoes })}
                />
              </>
            )}
            <span class="campo-rotulo">Pergunta antes de abrir</span>
            <div class="linha-campos">
              <input
                class="campo"
                type="text"
                aria-label="Pergunta antes de abrir"
                placeholder={TEXTOS_PADRAO.pergunta}
                maxLength={45}
                value={f.pergunta}
                onInput={(e) => mudar({ pergunta: e.currentTarget.value })}
              />
              <input
                class="campo"
                type="text"
                aria-label="Exemplo de resposta"
                placeholder="Exemplo de resposta"
                maxLength={100}
                value={f.pergunta_placeholder}
                onInput={(e) => mudar({ pergunta_placeholder: e.currentTarget.value })}
              />
            </div>
            <label class="campo-rotulo" for={`${id}-categoria`}>
              Categoria dos tickets
            </label>
            <SeletorCanal
              id={`${id}-categoria`}
              tipo="categoria"
              rotulo="Categoria dos tickets"
              vazio="Escolha a categoria"
              assinatura={assinatura}
              valor={f.categoria_ticket_id ?? ''}
              aoMudar={(c) => mudar({ categoria_ticket_id: c === '' ? null : c })}
            />
            <p class="tk-sub">
              Onde os canais de ticket nascem. Cheia, o bot cria “Tickets 2” sozinho.
            </p>
          </Passo>
          <Passo n={4} titulo="Blocos extras" opcional>
            <EditorBlocos
              blocos={f.blocos}
              aoMudar={(blocos) => mudar({ blocos })}
              limites={LIMITES_PAINEL}
              comResposta={false}
              assinatura={assinatura}
            />
          </Passo>
          <Passo n={5} titulo="Onde publicar">
            <label class="campo-rotulo" for={`${id}-canal`}>
              Canal do painel
            </label>
            <SeletorCanal
              id={`${id}-canal`}
              rotulo="Canal do painel"
              vazio="Escolha o canal"
              assinatura={assinatura}
              valor={canal}
              aoMudar={(c) => mudar({ canal_destino_id: c === '' ? null : c })}
            />
            <label class="campo-rotulo" for={`${id}-nome`}>
              Nome do painel
            </label>
            <input
              id={`${id}-nome`}
              class="campo"
              type="text"
              maxLength={50}
              value={f.nome}
              onInput={(e) => mudar({ nome: e.currentTarget.value })}
            />
            <p class="tk-sub">Só você vê, pra achar o painel. O membro vê o título.</p>
          </Passo>
        </div>
        <div class="mensagem-painel-previa">
          <h3 class="passo-titulo">Prévia</h3>
          <PreviaPublica
            f={f}
            canal={nomeDoCanal}
            nomeBot={nomeBot}
            aoOrdenar={(ordem) => mudar({ ordem })}
          />
        </div>
      </div>
      <div class="barra-painel">
        {postado ? (
          <>
            <button
              type="button"
              class="botao"
              disabled={acao.ocupado}
              onClick={() => setTirando(true)}
            >
              Tirar do Discord
            </button>
            {painel.updated_at ? (
              <span class="barra-painel-nota">mudou {tempoRelativo(painel.updated_at)}</span>
            ) : null}
          </>
        ) : null}
        <button
          type="button"
          class="botao"
          disabled={acao.ocupado || !mudou}
          onClick={() => void salvar()}
        >
          Salvar
        </button>
        <button
          type="button"
          class="botao botao-primario"
          title={dicaPublicar}
          disabled={acao.ocupado || dicaPublicar !== undefined}
          onClick={() => void publicar()}
        >
          {postado ? 'Atualizar no Discord' : 'Publicar'}
        </button>
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {tirando ? (
        <Confirmar
          titulo="Tirar do Discord?"
          rotuloConfirmar="Tirar mesmo"
          rotuloCancelar="Não"
          perigo
          aoFechar={() => setTirando(false)}
          aoConfirmar={() =>
            acao.rodar(() => despublicarPainel(assinatura, painel), 'Painel tirado do Discord.')
          }
        >
          O painel sai do canal. Os tickets abertos continuam.
        </Confirmar>
      ) : null}
    </div>
  );
}
