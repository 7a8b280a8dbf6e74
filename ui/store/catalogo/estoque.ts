/** Stock figures and levels, shared by the products screen and the bot overview. */
import type { Produto } from './modelo';

export type NivelEstoque = 'esgotado' | 'baixo';

/** At or under this many units a product is running low. */
export const LIMITE_ACABANDO = 5;

/**
 * Units a product has left; null = unlimited. With versions only the active ones
 * count: none gives 0, any unlimited one makes the product unlimited.
 */
export function estoqueDoProduto(p: Produto): number | null {
  if (!p.temVariacoes) return p.estoqueAtual;
  let soma = 0;
  for (const v of p.variacoes) {
    if (!v.ativo) continue;
    if (v.estoqueAtual === null) return null;
    soma += v.estoqueAtual;
  }
  return soma;
}

/** Sold out at 0 or less, running low from 1 to 5, nothing otherwise or when unlimited. */
export function nivelDoEstoque(estoque: number | null): NivelEstoque | null {
  if (estoque === null) return null;
  if (estoque <= 0) return 'esgotado';
  return estoque <= LIMITE_ACABANDO ? 'baixo' : null;
}

/** How many active products are sold out and how many are running low. */
export function contarNiveis(produtos: readonly Produto[]): {
  esgotados: number;
  acabando: number;
} {
  let esgotados = 0;
  let acabando = 0;
  for (const p of produtos) {
    if (!p.ativo) continue;
    const nivel = nivelDoEstoque(estoqueDoProduto(p));
    if (nivel === 'esgotado') esgotados++;
    else if (nivel === 'baixo') acabando++;
  }
  return { esgotados, acabando };
}
