/** The reports page's rules: figures, variation, chart labels and best sellers. */
import { diaMes, numero, plural } from '../../kit/formato';
import { membros, numeroFinito, texto } from '../../kit/json';
import type { Dia } from '../../kit/grafico';
import type { PeriodoRobux } from './consultas';

export const PERIODOS_ROBUX: readonly { valor: PeriodoRobux; rotulo: string; dias: number }[] = [
  { valor: '1d', rotulo: 'Hoje', dias: 1 },
  { valor: '7d', rotulo: '7 dias', dias: 7 },
  { valor: '30d', rotulo: '30 dias', dias: 30 },
  { valor: '90d', rotulo: '90 dias', dias: 90 },
];

export const PERIODOS_LOJA = [
  { valor: '7', rotulo: '7 dias' },
  { valor: '30', rotulo: '30 dias' },
  { valor: '90', rotulo: '90 dias' },
] as const;

export interface Estatisticas {
  faturamento: number | null;
  variacao: number | null;
  robux: number | null;
  pedidos: number | null;
  conversao: number | null;
  maisVendidos: { nome: string; pedidos: number; valor: number | null; robux: number }[];
}

export function lerEstatisticas(v: unknown): Estatisticas {
  const e = membros(v);
  const lista = Array.isArray(e.maisVendidos) ? e.maisVendidos : [];
  return {
    faturamento: numeroFinito(e.faturamentoPeriodo),
    variacao: numeroFinito(e.variacaoPeriodoAnterior),
    robux: numeroFinito(e.robuxVendidos30d),
    pedidos: numeroFinito(e.pedidosPagos30d),
    conversao: numeroFinito(e.conversaoCarrinhoPago),
    maisVendidos: lista.map((x) => {
      const m = membros(x);
      return {
        nome: texto(m.nome) ?? '',
        pedidos: numeroFinito(m.pedidos) ?? 0,
        valor: numeroFinito(m.valor),
        robux: numeroFinito(m.robux) ?? 0,
      };
    }),
  };
}

export function lerSerie(v: unknown): number[] {
  return Array.isArray(v) ? v.map((x) => numeroFinito(x) ?? 0) : [];
}

/** "↑ 12% vs. período anterior" / "↓ 12% …", with whether it is good news. */
export function textoVariacao(v: number): { texto: string; sobe: boolean } {
  const sobe = v >= 0;
  return {
    texto: `${sobe ? '↑' : '↓'} ${numero(Math.abs(v))}% vs. período anterior`,
    sobe,
  };
}

export function rotuloFaturado(p: PeriodoRobux): string {
  const dias = PERIODOS_ROBUX.find((x) => x.valor === p)?.dias ?? 30;
  return p === '1d' ? 'Faturado hoje' : `Faturado em ${dias} dias`;
}

/**
 * Axis labels of the series: "00h"…"23h" for today, else "dd/mm" of each of the
 * last n days ending today.
 */
export function rotulosSerie(p: PeriodoRobux, n: number, agora = new Date()): string[] {
  if (p === '1d') return Array.from({ length: n }, (_, i) => `${String(i).padStart(2, '0')}h`);
  return Array.from({ length: n }, (_, i) =>
    diaMes(new Date(agora.getFullYear(), agora.getMonth(), agora.getDate() - (n - 1 - i))),
  );
}

/** Today's series highlights the current hour; the others the last day. */
export function destaqueSerie(p: PeriodoRobux, n: number, agora = new Date()): number {
  return p === '1d' ? Math.min(n - 1, agora.getHours()) : n - 1;
}

/** "Ticket médio": total ÷ paid sales; null without sales. */
export function ticketMedio(total: number | null, vendas: number | null): number | null {
  if (total === null || vendas === null || vendas <= 0) return null;
  return total / vendas;
}

export interface Metricas {
  total: number | null;
  vendas: number | null;
  serie: { dia: string; total: number; quantidade?: number }[];
}

export function lerMetricas(v: unknown): Metricas {
  const m = membros(v);
  const serie = Array.isArray(m.serie) ? m.serie : [];
  return {
    total: numeroFinito(m.total_periodo),
    vendas: numeroFinito(m.eventos_periodo),
    serie: serie.flatMap((x) => {
      const s = membros(x);
      const dia = texto(s.dia);
      if (!dia) return [];
      const q = numeroFinito(s.quantidade);
      return [{ dia, total: numeroFinito(s.total) ?? 0, ...(q === null ? {} : { quantidade: q }) }];
    }),
  };
}

/** Store best sellers: the first 8, named by `nome`, else `produto`, else "Produto". */
export function lerTopLoja(
  v: unknown,
): { nome: string; quantidade: number; centavos: number | null }[] {
  const lista = membros(v).produtos;
  if (!Array.isArray(lista)) return [];
  return lista.slice(0, 8).map((x) => {
    const m = membros(x);
    return {
      nome: texto(m.nome) || texto(m.produto) || 'Produto',
      quantidade: numeroFinito(m.quantidade) ?? 0,
      centavos: numeroFinito(m.valorCentavos),
    };
  });
}

/** A daily bar's tooltip: "dd/mm/yyyy: R$ x", plus " · n venda(s)" when known. */
export function dicaDia(d: Dia, formatar: (v: number) => string): string {
  const dd = String(d.data.getDate()).padStart(2, '0');
  const mm = String(d.data.getMonth() + 1).padStart(2, '0');
  const base = `${dd}/${mm}/${d.data.getFullYear()}: ${formatar(d.total)}`;
  return d.quantidade === undefined
    ? base
    : `${base} · ${plural(d.quantidade, '{n} venda', '{n} vendas')}`;
}
