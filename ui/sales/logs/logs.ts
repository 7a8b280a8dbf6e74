/** The logs page's rules: both bots' entries as one shown entry, filters and the spreadsheet. */
import { membros, objeto, texto } from '../../kit/json';
import type { Celula } from '../../kit/planilha';
import { dataHoraPlanilha } from '../pedidos/pedidos';

export type PeriodoLogs = '1d' | '7d' | '30d' | '90d';
export const PERIODOS_LOGS: readonly { valor: PeriodoLogs; rotulo: string; dias: number }[] = [
  { valor: '1d', rotulo: 'Hoje', dias: 1 },
  { valor: '7d', rotulo: '7 dias', dias: 7 },
  { valor: '30d', rotulo: '30 dias', dias: 30 },
  { valor: '90d', rotulo: '90 dias', dias: 90 },
];

export type TomLog = 'ok' | 'alerta' | 'erro';

export interface EntradaLog {
  id: string;
  quando: string | null;
  titulo: string;
  detalhe: string;
  quem: string;
  origem: string;
  tom: TomLog;
  antes: Record<string, unknown> | null;
  depois: Record<string, unknown> | null;
}

const ORIGENS: Readonly<Record<string, string>> = {
  site: 'painel',
  bot: 'bot',
  automacao: 'automação',
  cliente: 'cliente',
  equipe: 'equipe',
};

export function origemTraduzida(o: string): string {
  return Object.hasOwn(ORIGENS, o) ? (ORIGENS[o] as string) : o;
}

function juntar(a: string, b: string): string {
  return a && b ? `${a} · ${b}` : a || b;
}

function id(e: Record<string, unknown>, i: number): string {
  const v = e.id;
  return typeof v === 'number' ? String(v) : (texto(v) ?? `#${i}`);
}

/** A Robux log entry as shown. */
export function entradaRobux(v: unknown, i = 0): EntradaLog {
  const e = membros(v);
  const pedido = e.pedidoNumero;
  const n = typeof pedido === 'number' ? String(pedido) : texto(pedido);
  const detalhe = texto(e.detalhe) ?? '';
  const r = e.resultado;
  return {
    id: id(e, i),
    quando: texto(e.quando) ?? null,
    titulo: juntar(texto(e.modulo) ?? '', texto(e.evento) ?? ''),
    detalhe: n ? `${detalhe} (pedido #${n.replace(/^#+/, '')})` : detalhe,
    quem: texto(e.usuario) ?? '',
    origem: origemTraduzida(texto(e.origem) ?? ''),
    tom: r === 'erro' ? 'erro' : r === 'alerta' ? 'alerta' : 'ok',
    antes: objeto(e.antes),
    depois: objeto(e.depois),
  };
}

/** A store log entry as shown; dots and underscores of `acao` read as spaces. */
export function entradaLoja(v: unknown, i = 0): EntradaLog {
  const e = membros(v);
  const autor = membros(e.autor);
  return {
    id: id(e, i),
    quando: texto(e.quando) ?? null,
    titulo: juntar(texto(e.rotulo) ?? '', (texto(e.acao) ?? '').replace(/[._]/g, ' ')),
    detalhe: texto(e.detalhe) || texto(e.motivo) || '',
    quem: texto(autor.nome) ?? '',
    origem: origemTraduzida(texto(autor.tipo) ?? ''),
    tom: e.recusa === true ? 'erro' : 'ok',
    antes: objeto(e.antes),
    depois: objeto(e.depois),
  };
}

export function lerLogs(v: unknown, bot: 'robux' | 'loja'): EntradaLog[] {
  const lista = membros(v).eventos;
  if (!Array.isArray(lista)) return [];
  return lista.map((x, i) => (bot === 'robux' ? entradaRobux(x, i) : entradaLoja(x, i)));
}

/** "Só problemas" keeps entries whose tone is not ok; the search looks at title, detail and who. */
export function filtrarLogs(
  lista: readonly EntradaLog[],
  soProblemas: boolean,
  busca: string,
): EntradaLog[] {
  const b = busca.trim().toLowerCase();
  return lista.filter(
    (e) =>
      (!soProblemas || e.tom !== 'ok') &&
      (b === '' || [e.titulo, e.detalhe, e.quem].some((c) => c.toLowerCase().includes(b))),
  );
}

/** A before/after value as text: text as is, anything else as compact JSON; absent "—". */
export function valorLog(v: unknown): string {
  if (v === undefined || v === null) return '—';
  if (typeof v === 'string') return v;
  return JSON.stringify(v);
}

/** One row per field present in either side. */
export function mudancas(e: EntradaLog): { campo: string; antes: string; depois: string }[] {
  const campos = new Set([...Object.keys(e.antes ?? {}), ...Object.keys(e.depois ?? {})]);
  return [...campos].map((campo) => ({
    campo,
    antes: valorLog(e.antes?.[campo]),
    depois: valorLog(e.depois?.[campo]),
  }));
}

/** The store read's `desde`: now minus n × 24 h. */
export function desdeDoPeriodo(p: PeriodoLogs, agora = Date.now()): string {
  const dias = PERIODOS_LOGS.find((x) => x.valor === p)?.dias ?? 7;
  return new Date(agora - dias * 24 * 3_600_000).toISOString();
}

export const COLUNAS_LOGS = ['quando', 'o que', 'detalhe', 'quem', 'origem', 'resultado'] as const;

export function linhaPlanilhaLog(e: EntradaLog): Celula[] {
  return [dataHoraPlanilha(e.quando), e.titulo, e.detalhe, e.quem, e.origem, e.tom];
}
