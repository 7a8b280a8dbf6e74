/** Today's store sales (GET …/metricas?dias=1&metric_type=venda). */
import { membros, numeroFinito } from '../kit/json';

export interface HojeLoja {
  /** Reais sold today; null when not served. */
  total: number | null;
  /** Paid sales today; null when not served. */
  vendas: number | null;
}

export function lerHojeLoja(valor: unknown): HojeLoja {
  const m = membros(valor);
  return { total: numeroFinito(m.total_periodo), vendas: numeroFinito(m.eventos_periodo) };
}

/** The average sale: total ÷ sales, 0 without sales; null while either is unknown. */
export function ticketMedio(hoje: HojeLoja): number | null {
  if (hoje.total === null || hoje.vendas === null) return null;
  return hoje.vendas > 0 ? hoje.total / hoje.vendas : 0;
}
