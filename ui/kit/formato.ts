// pt-BR formatting shared by every screen: money, dates, relative times, counts.

const moeda = new Intl.NumberFormat('pt-BR', { style: 'currency', currency: 'BRL' });
const inteiro = new Intl.NumberFormat('pt-BR');

/** Money from reais, e.g. 1234.56 → "R$ 1.234,56". */
export function dinheiro(reais: number): string {
  return moeda.format(reais);
}

/** Money from integer cents (store records). */
export function dinheiroCentavos(centavos: number): string {
  return moeda.format(centavos / 100);
}

/** A number with pt-BR digit grouping, e.g. 12345 → "12.345". */
export function numero(n: number): string {
  return inteiro.format(n);
}

/**
 * Picks the singular text for exactly one and the plural otherwise; "{n}" in the
 * chosen text becomes the count with pt-BR digits.
 */
export function plural(n: number, um: string, varios: string): string {
  return (Math.abs(n) === 1 ? um : varios).replaceAll('{n}', numero(n));
}

/** Strips accents and lower-cases, for searches. */
export function normalizar(texto: string): string {
  return texto.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase().trim();
}

/** A Discord id (snowflake) is 17 to 20 digits. */
export function idDiscordValido(texto: string): boolean {
  return /^\d{17,20}$/.test(texto);
}

export type Instante = Date | string | number;

const SO_DATA = /^(\d{4})-(\d{2})-(\d{2})$/;
const SEM_ZONA = /^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?$/;

/**
 * Reads the service's dates: a date-only "yyyy-mm-dd" is a local date (midnight
 * here, not in UTC), a timestamp without a zone suffix is UTC, numbers are epoch
 * milliseconds. Anything unreadable gives null.
 */
export function lerData(valor: Instante | null | undefined): Date | null {
  if (valor === null || valor === undefined || valor === '') return null;
  let data: Date;
  if (valor instanceof Date) {
    data = new Date(valor.getTime());
  } else if (typeof valor === 'number') {
    data = new Date(valor);
  } else {
    const texto = valor.trim();
    const soData = SO_DATA.exec(texto);
    if (soData) {
      data = new Date(Number(soData[1]), Number(soData[2]) - 1, Number(soData[3]));
    } else if (SEM_ZONA.test(texto)) {
      data = new Date(`${texto.replace(' ', 'T')}Z`);
    } else {
      data = new Date(texto);
    }
  }
  return Number.isNaN(data.getTime()) ? null : data;
}

const MESES = ['jan', 'fev', 'mar', 'abr', 'mai', 'jun', 'jul', 'ago', 'set', 'out', 'nov', 'dez'];

function doisDigitos(n: number): string {
  return String(n).padStart(2, '0');
}

/** "dd/mm/yyyy"; empty when the value cannot be read. */
export function data(valor: Instante | null | undefined): string {
  const d = lerData(valor);
  if (!d) return '';
  return `${doisDigitos(d.getDate())}/${doisDigitos(d.getMonth() + 1)}/${d.getFullYear()}`;
}

/** "dd mmm yyyy" with the short month name, e.g. "05 mar 2026". */
export function dataCurta(valor: Instante | null | undefined): string {
  const d = lerData(valor);
  if (!d) return '';
  return `${doisDigitos(d.getDate())} ${MESES[d.getMonth()] ?? ''} ${d.getFullYear()}`;
}

/** "hh:mm". */
export function hora(valor: Instante | null | undefined): string {
  const d = lerData(valor);
  if (!d) return '';
  return `${doisDigitos(d.getHours())}:${doisDigitos(d.getMinutes())}`;
}

/** "dd/mm". */
export function diaMes(valor: Instante | null | undefined): string {
  const d = lerData(valor);
  if (!d) return '';
  return `${doisDigitos(d.getDate())}/${doisDigitos(d.getMonth() + 1)}`;
}

/** "dd/mm, hh:mm". */
export function diaEHora(valor: Instante | null | undefined): string {
  const d = lerData(valor);
  if (!d) return '';
  return `${diaMes(d)}, ${hora(d)}`;
}

const MINUTO = 60_000;
const HORA = 60 * MINUTO;
const DIA = 24 * HORA;

// A moment slightly ahead of the local clock counts as now.
function decorrido(d: Date, agora: number): number {
  return Math.max(0, agora - d.getTime());
}

/** How the minutes and hours of a relative time are rounded. */
export type Arredondamento = 'abaixo' | 'proximo';

/**
 * "agora", "há {n} min", "há {n} h", then "dd/mm, hh:mm". The bands go by the
 * time passed; `arredondar` only says how the shown count is rounded (down by
 * default, to the nearest where a screen asks for it).
 */
export function tempoRelativo(
  valor: Instante | null | undefined,
  agora = Date.now(),
  arredondar: Arredondamento = 'abaixo',
): string {
  const d = lerData(valor);
  if (!d) return '';
  const ms = decorrido(d, agora);
  const contar = arredondar === 'proximo' ? Math.round : Math.floor;
  if (ms < MINUTO) return 'agora';
  if (ms < HORA) return `há ${contar(ms / MINUTO)} min`;
  if (ms < DIA) return `há ${contar(ms / HORA)} h`;
  return diaEHora(d);
}

/** The list form: "agora há pouco", "há {n} min", "há {n} h", "ontem", "há {n} dias". */
export function tempoLista(valor: Instante | null | undefined, agora = Date.now()): string {
  const d = lerData(valor);
  if (!d) return '';
  const ms = decorrido(d, agora);
  if (ms < 2 * MINUTO) return 'agora há pouco';
  if (ms < HORA) return `há ${Math.floor(ms / MINUTO)} min`;
  if (ms < DIA) return `há ${Math.floor(ms / HORA)} h`;
  if (ms < 2 * DIA) return 'ontem';
  return `há ${Math.floor(ms / DIA)} dias`;
}

/** How a typed number is read: whole numbers take "." as a thousands separator, money as a decimal point. */
export type TipoNumeroDigitado = 'inteiro' | 'dinheiro';

// Plain decimal digits only: no sign, exponent, hex, spaces or separators left over.
const NUMERO_SIMPLES = /^\d+(\.\d+)?$/;

/**
 * Reads a number typed pt-BR style. Whole numbers: every "." is dropped, then the
 * first "," becomes "."; money: "." stays and the first "," becomes "." (either
 * works as the decimal point, a thousands separator does not). Blank gives null;
 * anything that is not a plain non-negative number (or not whole, for `inteiro`)
 * gives undefined.
 */
export function lerNumeroDigitado(
  texto: string,
  tipo: TipoNumeroDigitado,
): number | null | undefined {
  const base = tipo === 'inteiro' ? texto.replaceAll('.', '') : texto;
  const limpo = base.replace(',', '.').trim();
  if (limpo === '') return null;
  if (!NUMERO_SIMPLES.test(limpo)) return undefined;
  const n = Number(limpo);
  if (!Number.isFinite(n)) return undefined;
  if (tipo === 'inteiro' && !Number.isInteger(n)) return undefined;
  return n;
}
