/**
 * The panel's message as Discord will show it: the pure menu preview that feeds
 * the editor's preview. Built from the panel's active products in panel order.
 */
import {
  lerBlocos,
  lerEmoji,
  type Bloco,
  type CartaoPrevia,
  type OpcaoPrevia,
} from '../../discord';
import { dinheiroCentavos } from '../../kit/formato';
import { estoqueDoProduto } from '../catalogo/estoque';
import type { Produto } from '../catalogo/modelo';
import type { PainelLoja } from './modelo';

/** Below this many units the menu says "últimas"; the dashboard's own running-low level is 5. */
const ULTIMAS_ATE = 4;

export const LINHA_COM_PRODUTOS = '-# 🛒 Escolha seu produto abaixo — o carrinho abre na hora!';
export const LINHA_SEM_PRODUTOS = '-# ⏳ Nenhum produto disponível agora — volte já já.';

const semValor = (v: string | null | undefined): boolean => lerEmoji(v).tipo === 'nenhum';

/** The price a menu option carries: the product's own, or "A partir de" its lowest version price. */
export function precoNoMenu(p: Produto): string {
  if (!p.temVariacoes) return dinheiroCentavos(p.precoCentavos);
  const ativas = p.variacoes.filter((v) => v.ativo).map((v) => v.precoCentavos);
  const menor = ativas.length ? Math.min(...ativas) : (p.precoMinimoCentavos ?? 0);
  return `A partir de ${dinheiroCentavos(menor)}`;
}

/** "Esgotado", "últimas {n} unidades", "{n} em estoque", or null when unlimited. */
export function situacaoNoMenu(p: Produto): string | null {
  const n = estoqueDoProduto(p);
  if (n === null) return null;
  if (n <= 0) return 'Esgotado';
  if (n <= ULTIMAS_ATE) return `últimas ${n} unidades`;
  return `${n} em estoque`;
}

function esgotado(p: Produto): boolean {
  const n = estoqueDoProduto(p);
  return n !== null && n <= 0;
}

/** A product's name and emoji inside a panel: its per-panel look, else its own. */
export function visualNoPainel(
  p: Produto,
  painelId: string,
): { nome: string; emoji: string | null; descricao: string | null } {
  const v = p.painelVisual[painelId];
  const nome = v?.nome?.trim() ? v.nome : p.nome;
  const emoji = !semValor(v?.emoji) ? (v?.emoji ?? null) : semValor(p.emoji) ? null : p.emoji;
  const descricao = v?.descricao?.trim() ? v.descricao : null;
  return { nome, emoji, descricao };
}

/** One select-menu option per product. */
export function opcaoDoMenu(p: Produto, painelId: string): OpcaoPrevia {
  const visual = visualNoPainel(p, painelId);
  const situacao = situacaoNoMenu(p);
  const detalhe = situacao ? `${precoNoMenu(p)} — ${situacao}` : precoNoMenu(p);
  return {
    rotulo: visual.nome,
    emoji: esgotado(p) ? '❌' : (visual.emoji ?? '📦'),
    descricao: visual.descricao ? `${visual.descricao} · ${detalhe}` : detalhe,
  };
}

export interface BotaoComprar {
  rotulo: string;
  emoji: string | null;
  estilo: string;
  desativado: boolean;
}

/**
 * The buy button: the panel's text, but "Comprar" (with 🛒 unless it has its own
 * emoji) when the text is empty or mentions a ticket; green unless coloured.
 */
export function botaoComprar(
  painel: Pick<PainelLoja, 'botao_texto' | 'botao_emoji' | 'botao_estilo'>,
): BotaoComprar {
  const texto = painel.botao_texto.trim();
  const padrao = texto === '' || /ticket/i.test(texto);
  const proprio = semValor(painel.botao_emoji) ? null : painel.botao_emoji;
  return {
    rotulo: padrao ? 'Comprar' : texto,
    emoji: proprio ?? (padrao ? '🛒' : null),
    estilo: painel.botao_estilo.trim() || 'success',
    desativado: false,
  };
}

/** The card text: "# " + Unicode emoji + title, a blank line, the description. */
function textoDoCartao(painel: PainelLoja): string {
  const emoji = lerEmoji(painel.embed_emoji);
  const prefixo = emoji.tipo === 'unicode' ? `${emoji.texto} ` : '';
  return `# ${prefixo}${painel.embed_titulo}\n\n${painel.embed_descricao}`;
}

const DIVISOR: Bloco = { tipo: 'separador', divisor: true, espaco: 'sm' };
const pequeno = (conteudo: string): Bloco => ({ tipo: 'texto', conteudo });

/** The panel's card as Discord shows it, for the message preview. */
export function previaDoPainel(
  painel: PainelLoja,
  produtosDoPainel: readonly Produto[],
): CartaoPrevia {
  const ativos = produtosDoPainel.filter((p) => p.ativo);
  const imagem = painel.embed_imagem?.trim()
    ? [{ tipo: 'imagens', urls: [painel.embed_imagem.trim()] } satisfies Bloco]
    : [];
  const cartao: CartaoPrevia = {
    cor: painel.embed_cor || undefined,
    texto: textoDoCartao(painel),
    miniatura: painel.thumbnail_url ?? undefined,
    rodape: painel.embed_rodape ?? undefined,
  };
  const extras = lerBlocos(painel.blocos);
  const unico = ativos.length === 1 ? ativos[0] : undefined;
  if (unico) {
    const situacao = situacaoNoMenu(unico);
    const base = botaoComprar(painel);
    cartao.blocos = [
      ...extras,
      DIVISOR,
      ...(situacao ? [pequeno(`-# \`${situacao}\``)] : []),
      ...imagem,
    ];
    cartao.botoes = [
      esgotado(unico)
        ? { ...base, rotulo: 'Esgotado', desativado: true }
        : { ...base, rotulo: `${base.rotulo} · ${precoNoMenu(unico)}` },
    ];
    return cartao;
  }
  cartao.blocos = [
    ...extras,
    DIVISOR,
    pequeno(ativos.length ? LINHA_COM_PRODUTOS : LINHA_SEM_PRODUTOS),
  ];
  cartao.selecao = {
    placeholder: ativos.length ? 'Selecione um produto' : 'Nenhum produto ainda',
    opcoes: ativos.map((p) => opcaoDoMenu(p, painel.id)),
  };
  cartao.blocosDepois = imagem;
  return cartao;
}
