/** The price a product is shown with. */
import { dinheiroCentavos } from '../../kit/formato';
import type { Produto } from './modelo';

/** Without versions its price; with versions "a partir de" the lowest active one; "—" when there is none. */
export function textoDoPreco(p: Produto): string {
  if (!p.temVariacoes) return p.precoCentavos > 0 ? dinheiroCentavos(p.precoCentavos) : '—';
  const precos = p.variacoes.filter((v) => v.ativo).map((v) => v.precoCentavos);
  return precos.length ? `a partir de ${dinheiroCentavos(Math.min(...precos))}` : '—';
}
