// Geometry of the shared charts: the period chart (line or bars, 600 × 180 units)
// and the daily bar chart (100 × 40 units). Pure numbers, drawn by Grafico.tsx.

export const LARGURA = 600;
export const ALTURA = 180;
/** Room kept below the lowest point and above the highest one. */
const MARGEM_BAIXO = 6;
const MARGEM_CIMA = 14;
/** Height of a zero value; bars stand on it. */
export const BASE = ALTURA - MARGEM_BAIXO;
/** Guide lines at 25 %, 50 % and 75 % of the height. */
export const GUIAS = [0.25, 0.5, 0.75].map((f) => f * ALTURA);
/** Share of its slot a bar fills. */
export const FRACAO_BARRA = 0.68;
const BARRA_MINIMA = 3;
const BARRA_VAZIA = 2;
/** The tip stays inside this band of the width, in percent. */
export const DICA_MIN = 12;
export const DICA_MAX = 88;

export interface Ponto {
  x: number;
  y: number;
}

/** Largest value, at least 1, so an all-small series still has a scale. */
export function maximo(valores: readonly number[]): number {
  return Math.max(1, ...valores.filter(Number.isFinite));
}

/** Nothing to draw: no values, or none above 0. */
export function semDados(valores: readonly number[]): boolean {
  return !valores.some((v) => Number.isFinite(v) && v > 0);
}

/** Height of value `v` in the 600 × 180 area. */
export function alturaDoValor(v: number, max: number): number {
  return ALTURA - MARGEM_BAIXO - (v / max) * (ALTURA - MARGEM_CIMA - MARGEM_BAIXO);
}

/** Points spread evenly over the width; a lone point sits in the middle. */
export function pontos(valores: readonly number[]): Ponto[] {
  const max = maximo(valores);
  const n = valores.length;
  return valores.map((v, i) => ({
    x: n === 1 ? LARGURA / 2 : (i * LARGURA) / (n - 1),
    y: alturaDoValor(Number.isFinite(v) ? v : 0, max),
  }));
}

const r1 = (n: number): number => Math.round(n * 10) / 10;
const par = (x: number, y: number): string => `${r1(x)} ${r1(y)}`;

/**
 * Fritsch–Carlson tangents: the mean of the neighbouring slopes, zero where the
 * slope changes sign or is flat, scaled down where α² + β² exceeds 9 so the curve
 * never overshoots between two points.
 */
export function tangentes(p: readonly Ponto[]): number[] {
  const n = p.length;
  if (n < 2) return p.map(() => 0);
  const d: number[] = [];
  for (let k = 0; k < n - 1; k++) {
    const a = p[k] as Ponto;
    const b = p[k + 1] as Ponto;
    d.push((b.y - a.y) / (b.x - a.x));
  }
  const m: number[] = p.map((_, k) => {
    if (k === 0) return d[0] as number;
    if (k === n - 1) return d[n - 2] as number;
    const antes = d[k - 1] as number;
    const depois = d[k] as number;
    return antes * depois <= 0 ? 0 : (antes + depois) / 2;
  });
  for (let k = 0; k < n - 1; k++) {
    const dk = d[k] as number;
    if (dk === 0) {
      m[k] = 0;
      m[k + 1] = 0;
      continue;
    }
    const alfa = (m[k] as number) / dk;
    const beta = (m[k + 1] as number) / dk;
    const s = alfa * alfa + beta * beta;
    if (s > 9) {
      const tau = 3 / Math.sqrt(s);
      m[k] = tau * alfa * dk;
      m[k + 1] = tau * beta * dk;
    }
  }
  return m;
}

/** SVG path of the monotone curve through the points, coordinates rounded to 0.1. */
export function caminhoLinha(p: readonly Ponto[]): string {
  const primeiro = p[0];
  if (!primeiro) return '';
  const m = tangentes(p);
  let d = `M${par(primeiro.x, primeiro.y)}`;
  for (let k = 0; k < p.length - 1; k++) {
    const a = p[k] as Ponto;
    const b = p[k + 1] as Ponto;
    const h = (b.x - a.x) / 3;
    const ma = m[k] as number;
    const mb = m[k + 1] as number;
    d += ` C${par(a.x + h, a.y + ma * h)} ${par(b.x - h, b.y - mb * h)} ${par(b.x, b.y)}`;
  }
  return d;
}

/** The curve closed down to the bottom edge, for the filled area below it. */
export function caminhoArea(p: readonly Ponto[]): string {
  const primeiro = p[0];
  const ultimo = p[p.length - 1];
  if (!primeiro || !ultimo) return '';
  return `${caminhoLinha(p)} L${par(ultimo.x, ALTURA)} L${par(primeiro.x, ALTURA)} Z`;
}

export interface Barra {
  x: number;
  y: number;
  largura: number;
  altura: number;
}

/** One slot per value; a bar fills 0.68 of it, at least 3 high above 0 and 2 when empty. */
export function barras(valores: readonly number[]): Barra[] {
  const max = maximo(valores);
  const n = valores.length;
  if (n === 0) return [];
  const slot = LARGURA / n;
  const largura = slot * FRACAO_BARRA;
  return valores.map((v, i) => {
    const valor = Number.isFinite(v) && v > 0 ? v : 0;
    const altura =
      valor > 0 ? Math.max(BARRA_MINIMA, BASE - alturaDoValor(valor, max)) : BARRA_VAZIA;
    return { x: i * slot + (slot - largura) / 2, y: BASE - altura, largura, altura };
  });
}

/** Index of the point nearest to `x` (line) or of the slot under it (bars). */
export function indiceSob(x: number, n: number, modo: 'linha' | 'barras'): number {
  if (n <= 1) return 0;
  const i = modo === 'linha' ? Math.round((x / LARGURA) * (n - 1)) : Math.floor(x / (LARGURA / n));
  return Math.min(n - 1, Math.max(0, i));
}

/** Horizontal place of the tip, in percent of the width, kept inside 12–88 %. */
export function posicaoDica(x: number): number {
  return Math.min(DICA_MAX, Math.max(DICA_MIN, (x / LARGURA) * 100));
}

/** Indexes whose axis label is shown: every ⌈n ÷ 6⌉-th and the last. */
export function indicesRotulos(n: number): number[] {
  if (n <= 0) return [];
  const passo = Math.ceil(n / 6);
  const out: number[] = [];
  for (let i = 0; i < n; i += passo) out.push(i);
  if (out[out.length - 1] !== n - 1) out.push(n - 1);
  return out;
}

// ---------- Daily bars ----------

export const LARGURA_DIARIA = 100;
export const ALTURA_DIARIA = 40;
const ALTURA_UTIL_DIARIA = 36;
const MINIMA_DIARIA = 1.5;
const VAZIA_DIARIA = 0.6;
const FRACAO_DIARIA = 0.7;

/** A day of the daily bar chart. */
export interface Dia {
  /** Local midnight of the day. */
  data: Date;
  total: number;
  /** Sales that day, when the source says. */
  quantidade?: number;
}

function chaveDia(d: Date): string {
  const m = String(d.getMonth() + 1).padStart(2, '0');
  const dd = String(d.getDate()).padStart(2, '0');
  return `${d.getFullYear()}-${m}-${dd}`;
}

/**
 * The last `n` local days ending today, oldest first, each with the totals of the
 * records whose `dia` begins with its yyyy-mm-dd; days without a record are 0.
 */
export function ultimosDias(
  n: number,
  registros: readonly { dia: string; total: number; quantidade?: number }[],
  agora: Date = new Date(),
): Dia[] {
  const soma = new Map<string, { total: number; quantidade?: number }>();
  for (const r of registros) {
    const chave = r.dia.slice(0, 10);
    const atual = soma.get(chave) ?? { total: 0 };
    atual.total += Number.isFinite(r.total) ? r.total : 0;
    if (r.quantidade !== undefined) atual.quantidade = (atual.quantidade ?? 0) + r.quantidade;
    soma.set(chave, atual);
  }
  const dias: Dia[] = [];
  for (let i = n - 1; i >= 0; i--) {
    // Calendar arithmetic, not 24 h steps, so a daylight-saving change skips no day.
    const d = new Date(agora.getFullYear(), agora.getMonth(), agora.getDate() - i);
    const achado = soma.get(chaveDia(d));
    const dia: Dia = { data: d, total: achado?.total ?? 0 };
    if (achado?.quantidade !== undefined) dia.quantidade = achado.quantidade;
    dias.push(dia);
  }
  return dias;
}

/** Bars of the 100 × 40 daily chart: total ÷ max × 36, at least 1.5 above 0, 0.6 at 0. */
export function barrasDiarias(totais: readonly number[]): Barra[] {
  const n = totais.length;
  if (n === 0) return [];
  const max = Math.max(0, ...totais.filter(Number.isFinite));
  const slot = LARGURA_DIARIA / n;
  const largura = slot * FRACAO_DIARIA;
  return totais.map((t, i) => {
    const altura =
      Number.isFinite(t) && t > 0
        ? Math.max(MINIMA_DIARIA, (t / max) * ALTURA_UTIL_DIARIA)
        : VAZIA_DIARIA;
    return { x: i * slot + (slot - largura) / 2, y: ALTURA_DIARIA - altura, largura, altura };
  });
}
