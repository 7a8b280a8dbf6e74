/** Quantity-discount tiers ("Descontos" tab). */
import type { FaixaDesconto, Produto } from './modelo';

export const MAX_FAIXAS = 10;
export const MAX_PCT = 90;

/** The tier "+ Faixa" appends: 5 / 10 first, then last `min` + 2 and `pct` + 5 capped at 90. */
export function novaFaixa(faixas: readonly FaixaDesconto[]): FaixaDesconto {
  const ultima = faixas[faixas.length - 1];
  if (!ultima) return { min: 5, pct: 10 };
  return { min: ultima.min + 2, pct: Math.min(MAX_PCT, ultima.pct + 5) };
}

/** The price the worked example starts from: with versions the lowest one, else the price. */
export function baseDosDescontos(
  p: Pick<Produto, 'temVariacoes' | 'precoMinimoCentavos' | 'precoCentavos'>,
): number {
  if (p.temVariacoes) return p.precoMinimoCentavos ?? p.precoCentavos;
  return p.precoCentavos;
}

/** Full and discounted cents for `min` units, or null when there is nothing to show. */
export function exemploDesconto(
  baseCentavos: number,
  f: FaixaDesconto,
): { cheio: number; comDesconto: number } | null {
  if (baseCentavos <= 0 || f.min <= 1 || f.pct <= 0) return null;
  const cheio = baseCentavos * f.min;
  return { cheio, comDesconto: Math.round((cheio * (100 - f.pct)) / 100) };
}

/** The first failing rule, in the tab's order, or null. */
export function checarDescontos(faixas: readonly FaixaDesconto[]): string | null {
  if (faixas.length > MAX_FAIXAS) return `No máximo ${MAX_FAIXAS} faixas.`;
  if (faixas.some((f) => f.min < 2)) return 'A quantidade mínima de cada faixa é 2 unidades.';
  if (faixas.some((f) => f.pct < 1 || f.pct > MAX_PCT)) return 'O desconto vai de 1% a 90%.';
  if (new Set(faixas.map((f) => f.min)).size !== faixas.length)
    return 'Duas faixas com a mesma quantidade.';
  return null;
}

/** Tiers as saved: sorted by `min`. */
export function ordenarFaixas(faixas: readonly FaixaDesconto[]): FaixaDesconto[] {
  return [...faixas].sort((a, b) => a.min - b.min);
}

/** A typed tier value cut to a whole number (blank or garbage as 0). */
export function inteiroDigitado(texto: string): number {
  const n = Math.trunc(Number(texto.trim()));
  return Number.isFinite(n) ? n : 0;
}
