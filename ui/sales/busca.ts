/** One search normalisation for orders, carts and customers. */
import { normalizar } from '../kit/formato';

/**
 * Accents removed, lower case, a leading "@" and a leading "#" dropped, every ".",
 * "#" and whitespace removed: "#1.000" and "1000 Robux" meet at "1000".
 */
export function normalizarBusca(texto: string): string {
  return normalizar(texto)
    .replace(/^@/, '')
    .replace(/^#/, '')
    .replace(/[.#\s]/g, '');
}

/** Whether any field contains the search text (both normalised); an empty search matches all. */
export function casaBusca(busca: string, campos: readonly (string | null | undefined)[]): boolean {
  const b = normalizarBusca(busca);
  if (b === '') return true;
  return campos.some((c) => typeof c === 'string' && normalizarBusca(c).includes(b));
}

/** Shows at most this many rows; the spreadsheet takes them all. */
export const LIMITE_LINHAS = 100;
export const TEXTO_LIMITE_LINHAS = 'Mostrando os 100 mais novos — use a pesquisa.';

/** "#" and the number, one "#" even when the number carries its own. */
export function comCerquilha(numero: string): string {
  return `#${numero.replace(/^#+/, '')}`;
}

/** Web addresses the app hands to the browser: http(s) only. */
export function enderecoWeb(url: unknown): string | null {
  return typeof url === 'string' && /^https?:\/\//i.test(url.trim()) ? url.trim() : null;
}
