/** 365-day sales of the store's products, from the best-sellers read. */
import { membros, numeroFinito, texto } from '../../kit/json';
import { plural } from '../../kit/formato';
import type { Produto } from './modelo';

/** Units sold per product or version id, summed over the answer's entries (plain data: it is cached). */
export function lerMaisVendidos(v: unknown): Record<string, number> {
  const lista = membros(v).produtos;
  const soma: Record<string, number> = {};
  if (!Array.isArray(lista)) return soma;
  for (const e of lista) {
    const m = membros(e);
    const id = texto(m.produtoId);
    const qtd = numeroFinito(m.quantidade);
    if (id === undefined || qtd === null) continue;
    soma[id] = (soma[id] ?? 0) + qtd;
  }
  return soma;
}

/** A product's sold count: entries of its own id or of any of its version ids. */
export function vendidosDoProduto(
  p: Pick<Produto, 'id' | 'variacoes'>,
  top: Readonly<Record<string, number>>,
): number {
  const ids = new Set([p.id, ...p.variacoes.map((v) => v.id).filter((id) => id !== '')]);
  let n = 0;
  for (const id of ids) n += top[id] ?? 0;
  return n;
}

/** "Nenhuma venda", "1 venda", "{n} vendas". */
export function textoVendas(n: number): string {
  return n === 0 ? 'Nenhuma venda' : plural(n, '{n} venda', '{n} vendas');
}
