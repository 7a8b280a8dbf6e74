import { useId, useMemo, useState } from 'preact/hooks';
import { invalidarConsulta, lerConsulta } from '../../core';
import {
  CampoCor,
  CampoImagem,
  EditorBlocos,
  LIMITES_CARTAO_PRODUTO,
  lerItensCartao,
  nomeCanal,
  SeletorCanal,
  SeletorEmoji,
  semPartes,
  useCanais,
  validarBlocos,
} from '../../discord';
import {
  Dialogo,
  LinhaStatus,
  Pilula,
  useAcao,
  useMovimentoReduzido,
  useTemporizador,
} from '../../kit';
import { mesmoJson } from '../../kit/json';
import type { Compartilhados } from '../catalogo/salvar';
import { consultaCatalogo } from '../consultas';
import { TEXTO_CATALOGO_MUDOU } from '../paineis/produtosDoPainel';
import {
  cartaoDoProduto,
  mesmoCard,
  novoAntesDoPreco,
  pedirPostagem,
  salvarCard,
  sobreCartaoNovo,
  SUCESSO_POSTAGEM,
  type AcaoPostagem,
  type CartaoEditado,
} from './cartao';
import type { JanelaProdutoCtx } from './contexto';
import { ORDEM_MENSAGEM, usePendencia } from './pendencias';
import { PreviaCartao } from './PreviaCartao';
import type { VigiaPostagem } from './useVigiaPostagem';

interface Props {
  ctx: JanelaProdutoCtx;
  compartilhados: Compartilhados;
  mudar: (c: Compartilhados) => void;
  nomeBot: string;
  /** "Salvar tudo" of the window, with its success text; resolves to whether it saved. */
  salvarTudo: (texto: string) => Promise<boolean>;
  /** The window's posting watch (it outlives this tab's remount after a save). */
  vigia: VigiaPostagem;
}

const MONTAGEM_MS = 1200;

/** The "Mensagem" tab: the product's own card, its editor and its posting. */
export function AbaMensagem({ ctx, compartilhados, mudar, nomeBot, salvarTudo, vigia }: Props) {
  const { assinatura, produto } = ctx;
  // The tab remounts after a save or "Desfazer": this is the card the edits start from
  // (moved to the stored card when a save finds another device changed it).
  const [inicial, setInicial] = useState(produto);
  const guardado = useMemo(
    () => cartaoDoProduto(inicial, lerItensCartao(inicial.blocos)),
    [inicial],
  );
  const [cartao, setCartao] = useState<CartaoEditado>(guardado);
  const [editando, setEditando] = useState(false);
  const [montando, setMontando] = useState(false);
  const { vigiando, semResposta } = vigia;
  const [postando, setPostando] = useState(false);
  const acao = useAcao();
  const temporizador = useTemporizador();
  const reduzido = useMovimentoReduzido();
  const canais = useCanais(assinatura);
  const ids = useId();

  const mudou = !mesmoJson(cartao, guardado);
  usePendencia(
    'mensagem',
    mudou
      ? {
          nome: 'Mensagem',
          ordem: ORDEM_MENSAGEM,
          checar: () => validarBlocos(semPartes(cartao.itens), LIMITES_CARTAO_PRODUTO),
          depois: async () => {
            // A fresh version, but only over the card this editor started from.
            invalidarConsulta(consultaCatalogo, assinatura);
            const fresco = await lerConsulta(consultaCatalogo, assinatura);
            const agora = fresco.produtos.find((p) => p.id === inicial.id);
            if (!agora) throw new Error(TEXTO_CATALOGO_MUDOU);
            if (!mesmoCard(inicial, agora)) {
              // Keep the edits over the other device's card, so the next save can pass.
              const novo = cartaoDoProduto(agora, lerItensCartao(agora.blocos));
              setCartao((c) => sobreCartaoNovo(guardado, c, novo));
              setInicial(agora);
              throw new Error(TEXTO_CATALOGO_MUDOU);
            }
            await salvarCard(
              assinatura,
              inicial.id,
              fresco.version,
              cartao,
              compartilhados,
              TEXTO_CATALOGO_MUDOU,
            );
          },
        }
      : null,
  );

  const postagem = produto.postagem;
  const postado = postagem.mensagemId !== null;
  const canal = postagem.canalId ? nomeCanal(postagem.canalId, canais).replace(/^#/, '') : 'loja';

  const postar = async (qual: AcaoPostagem, canalId?: string) => {
    const antes = produto.postagem;
    const ok = await acao.rodar(
      () => pedirPostagem(assinatura, produto.id, qual, canalId),
      SUCESSO_POSTAGEM[qual],
    );
    if (!ok) return false;
    await ctx.reler().catch(() => undefined);
    vigia.vigiar(antes);
    return true;
  };

  // The save remounts this tab; what follows runs on the window's runner and watch.
  const atualizarDepoisDeSalvar = async () => {
    const antes = produto.postagem;
    if (!(await salvarTudo('Salvo.'))) return;
    const { escrever, reler } = ctx;
    const enviado = await escrever(
      () => pedirPostagem(assinatura, produto.id, 'atualizar'),
      'Salvo. O bot atualiza a mensagem em segundos.',
    );
    if (!enviado) return;
    await reler().catch(() => undefined);
    vigia.vigiar(antes);
  };

  const entrarEdicao = () => {
    setEditando(true);
    if (reduzido) return;
    setMontando(true);
    temporizador.agendar(() => setMontando(false), MONTAGEM_MS);
  };

  const ocupado = acao.ocupado || vigiando || ctx.acao.ocupado;
  const inativo = !produto.ativo;

  return (
    <div class={editando ? 'aba-mensagem editando' : 'aba-mensagem'} data-guia="aba-mensagem">
      {!editando ? (
        <>
          {postagem.erro ? (
            <p class="alerta" role="alert">
              {postagem.erro}
            </p>
          ) : semResposta ? (
            <p class="alerta" role="alert">
              O bot ainda não respondeu. Ele está ligado?
            </p>
          ) : null}
          <div class="aba-mensagem-topo">
            <span data-guia="pilula-postagem">
              {vigiando ? (
                <Pilula tom="neutro">postando…</Pilula>
              ) : postado ? (
                <Pilula tom="ok">{`No Discord · ${nomeCanal(postagem.canalId, canais)}`}</Pilula>
              ) : (
                <Pilula tom="neutro">Não postado</Pilula>
              )}
            </span>
            <button
              type="button"
              class="botao botao-icone"
              aria-label="Editar a mensagem"
              title="Editar a mensagem"
              data-guia="editar-mensagem"
              onClick={entrarEdicao}
            >
              ✎
            </button>
          </div>
          <PreviaCartao
            produto={produto}
            comp={compartilhados}
            cartao={cartao}
            nomeBot={nomeBot}
            canal={canal}
            edicao={false}
          />
          <div class="aba-mensagem-acoes">
            <button
              type="button"
              class="botao botao-primario"
              data-guia="postar-produto"
              disabled={ocupado || inativo}
              title={inativo ? 'Ative o produto antes de postar' : undefined}
              onClick={() => setPostando(true)}
            >
              {postado ? 'Postar em outro canal' : 'Postar no Discord'}
            </button>
            {postado ? (
              <>
                <button
                  type="button"
                  class="botao"
                  disabled={ocupado}
                  onClick={() => void postar('atualizar')}
                >
                  Atualizar no Discord
                </button>
                <button
                  type="button"
                  class="botao"
                  disabled={ocupado}
                  onClick={() => void postar('tirar')}
                >
                  Tirar do Discord
                </button>
              </>
            ) : null}
          </div>
        </>
      ) : (
        <div class={montando ? 'cartao-editor montando' : 'cartao-editor'}>
          <button
            type="button"
            class="botao botao-texto"
            onClick={() => {
              setCartao(guardado);
              setEditando(false);
            }}
          >
            Voltar pra prévia (sem salvar)
          </button>
          <div class="cartao-editor-colunas">
            <div class="cartao-editor-passos">
              <section>
                <h3>1. Texto</h3>
                <div class="cupom-campo">
                  <span aria-hidden="true">Emoji do produto</span>
                  <SeletorEmoji
                    valor={compartilhados.emoji || null}
                    rotulo="Emoji do produto"
                    assinatura={assinatura}
                    aoEscolher={(t) => mudar({ ...compartilhados, emoji: t })}
                  />
                </div>
                <label class="cupom-campo" for={`${ids}-nome`}>
                  <span>Nome</span>
                  <input
                    id={`${ids}-nome`}
                    class="campo"
                    maxLength={100}
                    value={compartilhados.nome}
                    onInput={(e) => mudar({ ...compartilhados, nome: e.currentTarget.value })}
                  />
                </label>
                <CampoCor
                  valor={cartao.embedCor}
                  aoMudar={(embedCor) => setCartao({ ...cartao, embedCor })}
                />
                <label class="cupom-campo" for={`${ids}-texto`}>
                  <span>Texto</span>
                  <textarea
                    id={`${ids}-texto`}
                    class="campo"
                    maxLength={200}
                    placeholder="Ex.: Entrega na hora, direto no seu privado."
                    value={compartilhados.descricao}
                    onInput={(e) => mudar({ ...compartilhados, descricao: e.currentTarget.value })}
                  />
                </label>
              </section>
              <section>
                <h3>
                  2. Imagens <small>(opcional)</small>
                </h3>
                <CampoImagem
                  rotulo="Imagem grande"
                  placeholder="Imagem grande"
                  valor={cartao.imagemUrl}
                  aoMudar={(imagemUrl) => setCartao({ ...cartao, imagemUrl })}
                  assinatura={assinatura}
                />
                <CampoImagem
                  rotulo="Imagem pequena (canto)"
                  placeholder="Imagem pequena (canto)"
                  valor={cartao.thumbnailUrl}
                  aoMudar={(thumbnailUrl) => setCartao({ ...cartao, thumbnailUrl })}
                  assinatura={assinatura}
                />
              </section>
              <section>
                <h3>3. Ordem e blocos extras</h3>
                <EditorBlocos
                  blocos={cartao.itens}
                  limites={LIMITES_CARTAO_PRODUTO}
                  comResposta
                  assinatura={assinatura}
                  aoMudar={(itens) =>
                    setCartao({ ...cartao, itens: novoAntesDoPreco(cartao.itens, itens) })
                  }
                />
              </section>
            </div>
            <PreviaCartao
              produto={produto}
              comp={compartilhados}
              cartao={cartao}
              nomeBot={nomeBot}
              canal={canal}
              edicao
            />
          </div>
          <div class="aba-mensagem-acoes">
            <button
              type="button"
              class="botao botao-primario"
              disabled={ocupado}
              onClick={() =>
                void salvarTudo(
                  postado
                    ? 'Salvo. Clique em Atualizar no Discord pra mudar a mensagem que está no ar.'
                    : 'Salvo.',
                )
              }
            >
              Salvar
            </button>
            {postado ? (
              <button
                type="button"
                class="botao"
                disabled={ocupado}
                onClick={() => void atualizarDepoisDeSalvar()}
              >
                Atualizar no Discord
              </button>
            ) : null}
          </div>
        </div>
      )}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {postando ? (
        <DialogoPostar
          assinatura={assinatura}
          postado={postado}
          aoFechar={() => setPostando(false)}
          aoPostar={async (canalId) => {
            setPostando(false);
            await postar('postar', canalId);
          }}
        />
      ) : null}
    </div>
  );
}

function DialogoPostar({
  assinatura,
  postado,
  aoFechar,
  aoPostar,
}: {
  assinatura: string;
  postado: boolean;
  aoFechar: () => void;
  aoPostar: (canalId: string) => Promise<void>;
}) {
  const [canal, setCanal] = useState('');
  const id = useId();
  return (
    <Dialogo
      titulo="Postar o produto no Discord"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={canal === ''}
            data-guia="postar-confirmar"
            onClick={() => void aoPostar(canal)}
          >
            Postar
          </button>
        </>
      }
    >
      <label class="campo-rotulo" for={id}>
        Canal
      </label>
      <SeletorCanal
        id={id}
        rotulo="Canal"
        vazio="Escolha o canal"
        assinatura={assinatura}
        valor={canal}
        aoMudar={setCanal}
      />
      {postado ? <p class="campo-dica">A mensagem antiga sai do outro canal.</p> : null}
    </Dialogo>
  );
}
