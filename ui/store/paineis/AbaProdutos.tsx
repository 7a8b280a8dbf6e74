import { useRef, useState } from 'preact/hooks';
import { lerConsulta, useConsulta } from '../../core';
import { EmojiVisual, SeletorEmoji, useArrastePonteiro } from '../../discord';
import { LinhaStatus, Pilula, useAcao, useMenuFlutuante } from '../../kit';
import { estoqueDoProduto, nivelDoEstoque } from '../catalogo/estoque';
import type { Produto } from '../catalogo/modelo';
import { consultaCatalogo } from '../consultas';
import { gravarVisual } from './escritas';
import { visualNoPainel } from './menu';
import { produtosDoPainel, type PainelLoja } from './modelo';
import { gravarProdutosDoPainel } from './produtosDoPainel';

interface Props {
  assinatura: string;
  painel: PainelLoja;
  abrirProduto: (produtoId: string) => void;
}

function Nota({ p }: { p: Produto }) {
  if (!p.ativo) return <Pilula>desativado</Pilula>;
  const nivel = nivelDoEstoque(estoqueDoProduto(p));
  if (nivel === 'esgotado') return <Pilula tom="alerta">sem estoque</Pilula>;
  if (nivel === 'baixo') return <Pilula tom="atencao">acabando</Pilula>;
  return null;
}

/** The panel's products in order: reorder, remove, connect, and each one's look in this panel. */
export function AbaProdutos({ assinatura, painel, abrirProduto }: Props) {
  const catalogo = useConsulta(consultaCatalogo, [assinatura], { fresco: 0 });
  const acao = useAcao();
  // The order shown while a write is under way; the catalogue's once it is read again.
  const [local, setLocal] = useState<string[] | null>(null);
  const [aberto, setAberto] = useState<string | null>(null);
  const [menu, setMenu] = useState(false);
  const raizMenu = useRef<HTMLDivElement>(null);
  useMenuFlutuante(menu, () => setMenu(false), raizMenu);

  const dados = catalogo.dados;
  const doPainel = dados ? produtosDoPainel(dados, painel.id) : [];
  const porId = new Map((dados?.produtos ?? []).map((p) => [p.id, p]));
  const lista = local
    ? local.map((id) => porId.get(id)).filter((p): p is Produto => p !== undefined)
    : doPainel;
  const fora = (dados?.produtos ?? []).filter((p) => !lista.some((x) => x.id === p.id));

  // One catalogue write at a time, always with the version last read; the list
  // is rebuilt from the re-read whatever the outcome.
  const gravar = (ids: string[], sucesso: string) => {
    if (!dados || acao.ocupado) return;
    setLocal(ids);
    void acao
      .rodar(() => gravarProdutosDoPainel(assinatura, painel.id, dados.version, ids), sucesso)
      .finally(async () => {
        await lerConsulta(consultaCatalogo, assinatura).catch(() => undefined);
        setLocal(null);
      });
  };
  const escreverVisual = (produto: string, visual: Visual, sucesso: string) => {
    if (!dados || acao.ocupado) return;
    void acao
      .rodar(() => gravarVisual(assinatura, painel.id, produto, dados.version, visual), sucesso)
      .then(async (ok) => {
        await lerConsulta(consultaCatalogo, assinatura).catch(() => undefined);
        if (ok) setAberto(null);
      });
  };
  const ids = lista.map((p) => p.id);
  const mover = (de: number, para: number) => {
    const novo = [...ids];
    const [x] = novo.splice(de, 1);
    if (x === undefined) return;
    novo.splice(para, 0, x);
    gravar(novo, 'Ordem salva.');
  };
  const arraste = useArrastePonteiro({ quantidade: lista.length, aoMover: mover });

  if (!dados) return <LinhaStatus erro={catalogo.erro} />;

  return (
    <div class="aba-produtos-painel">
      {lista.length === 0 ? (
        <p class="paineis-vazio-aba">
          {dados.produtos.length
            ? 'Nenhum produto neste painel ainda.'
            : 'Crie um produto primeiro, em Compra › Produtos.'}
        </p>
      ) : (
        <ol class="painel-produtos" aria-label="Produtos do painel">
          {lista.map((p, i) => {
            const v = visualNoPainel(p, painel.id);
            return (
              <li
                key={p.id}
                ref={arraste.linha(i)}
                class="painel-produto"
                data-guia="painel-produto"
              >
                <div class="painel-produto-linha">
                  <button
                    type="button"
                    class="alca"
                    title="Segure e arraste pra mudar a ordem"
                    aria-label={`Segure e arraste pra mudar a ordem: ${v.nome}`}
                    disabled={acao.ocupado}
                    {...arraste.alca(i)}
                  >
                    ⠿
                  </button>
                  <span class="painel-produto-figura" aria-hidden="true">
                    {v.emoji ? (
                      <EmojiVisual valor={v.emoji} tamanho={20} />
                    ) : (
                      v.nome.charAt(0).toUpperCase()
                    )}
                  </span>
                  <button
                    type="button"
                    class="painel-produto-nome"
                    aria-expanded={aberto === p.id}
                    onClick={() => setAberto(aberto === p.id ? null : p.id)}
                  >
                    {v.nome}
                  </button>
                  <Nota p={p} />
                  <span class="painel-produto-acoes">
                    <button
                      type="button"
                      class="botao-icone"
                      aria-label={`Subir ${v.nome}`}
                      disabled={i === 0 || acao.ocupado}
                      onClick={() => mover(i, i - 1)}
                    >
                      ↑
                    </button>
                    <button
                      type="button"
                      class="botao-icone"
                      aria-label={`Descer ${v.nome}`}
                      disabled={i === lista.length - 1 || acao.ocupado}
                      onClick={() => mover(i, i + 1)}
                    >
                      ↓
                    </button>
                    <button
                      type="button"
                      class="botao-icone"
                      aria-label="Tirar do painel"
                      title="Tirar do painel"
                      disabled={acao.ocupado}
                      onClick={() =>
                        gravar(
                          ids.filter((id) => id !== p.id),
                          `${v.nome} saiu do painel.`,
                        )
                      }
                    >
                      ×
                    </button>
                  </span>
                </div>
                {aberto === p.id ? (
                  <VisualProduto
                    key={`${p.id}:${dados.version}`}
                    painelId={painel.id}
                    produto={p}
                    ocupado={acao.ocupado}
                    escrever={(visual, sucesso) => escreverVisual(p.id, visual, sucesso)}
                    abrirProduto={() => abrirProduto(p.id)}
                  />
                ) : null}
              </li>
            );
          })}
        </ol>
      )}
      <div class="conectar-produto" ref={raizMenu}>
        <button
          type="button"
          class="botao"
          aria-expanded={menu}
          aria-haspopup="true"
          disabled={acao.ocupado || fora.length === 0}
          onClick={() => setMenu(!menu)}
        >
          + Conectar produto
        </button>
        {menu ? (
          <ul class="menu-flutuante" aria-label="Produtos fora do painel">
            {fora.map((p) => (
              <li key={p.id}>
                <button
                  type="button"
                  class="menu-item"
                  onClick={() => {
                    setMenu(false);
                    gravar([...ids, p.id], `${p.nome} conectado.`);
                  }}
                >
                  <EmojiVisual valor={p.emoji} tamanho={18} /> <span>{p.nome}</span>
                  {p.ativo ? null : <Pilula>desativado</Pilula>}
                </button>
              </li>
            ))}
          </ul>
        ) : null}
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </div>
  );
}

type Visual = { nome: string | null; emoji: string | null; descricao: string | null };

interface PropsVisual {
  painelId: string;
  produto: Produto;
  ocupado: boolean;
  escrever: (visual: Visual, sucesso: string) => void;
  abrirProduto: () => void;
}

const limpo = (t: string): string | null => (t.trim() === '' ? null : t.trim());

/** A product's name, emoji and menu description in this panel only. */
function VisualProduto({ painelId, produto, ocupado, escrever, abrirProduto }: PropsVisual) {
  const salvo = produto.painelVisual[painelId];
  const [nome, setNome] = useState(salvo?.nome ?? '');
  const [descricao, setDescricao] = useState(salvo?.descricao ?? '');
  // Until changed the picker shows the product's own emoji.
  const [emoji, setEmoji] = useState<string | null>(salvo?.emoji ?? null);
  const temVisual =
    !!salvo && (salvo.nome !== null || salvo.emoji !== null || salvo.descricao !== null);
  const novo: Visual = {
    nome: limpo(nome),
    emoji: emoji === null ? null : limpo(emoji),
    descricao: limpo(descricao),
  };
  const mudou =
    novo.nome !== (salvo?.nome ?? null) ||
    novo.emoji !== (salvo?.emoji ?? null) ||
    novo.descricao !== (salvo?.descricao ?? null);
  const idNome = `visual-nome-${produto.id}`;
  const idDesc = `visual-desc-${produto.id}`;
  return (
    <div class="visual-produto" data-guia="visual-produto">
      <div class="campo-vertical">
        <span class="campo-rotulo">Emoji neste painel</span>
        <SeletorEmoji
          valor={emoji ?? produto.emoji}
          rotulo="Emoji neste painel"
          aoEscolher={(t) => setEmoji(t)}
        />
      </div>
      <div class="campo-vertical">
        <label class="campo-rotulo" for={idNome}>
          Nome neste painel
        </label>
        <input
          id={idNome}
          class="campo"
          type="text"
          maxLength={100}
          placeholder={produto.nome}
          value={nome}
          onInput={(e) => setNome(e.currentTarget.value)}
        />
      </div>
      <div class="campo-vertical">
        <label class="campo-rotulo" for={idDesc}>
          Descrição curta no menu (opcional)
        </label>
        <input
          id={idDesc}
          class="campo"
          type="text"
          maxLength={60}
          value={descricao}
          onInput={(e) => setDescricao(e.currentTarget.value)}
        />
      </div>
      <div class="visual-produto-acoes">
        <button type="button" class="botao-link" onClick={abrirProduto}>
          Abrir o produto
        </button>
        {temVisual ? (
          <button
            type="button"
            class="botao"
            disabled={ocupado}
            onClick={() =>
              escrever(
                { nome: null, emoji: null, descricao: null },
                'Volta a aparecer igual ao produto.',
              )
            }
          >
            Usar o do produto
          </button>
        ) : null}
        <button
          type="button"
          class="botao botao-primario"
          disabled={!mudou || ocupado}
          onClick={() => escrever(novo, 'Salvo só neste painel.')}
        >
          Salvar neste painel
        </button>
      </div>
    </div>
  );
}
