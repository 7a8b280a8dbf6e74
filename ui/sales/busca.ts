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

/** A record's text fields, normalised once (long lists keep them between keystrokes). */
export function camposDeBusca(campos: readonly (string | null | undefined)[]): readonly string[] {
  return campos.filter((c): c is string => typeof c === 'string').map(normalizarBusca);
}

/** `casaBusca` with both sides already normalised. */
export function casaNormalizada(busca: string, campos: readonly string[]): boolean {
  return busca === '' || campos.some((c) => c.includes(busca));
}

/** Whether any field contains the search text (both normalised); an empty search matches all. */
export function casaBusca(busca: string, campos: readonly (string | null | undefined)[]): boolean {
  return casaNormalizada(normalizarBusca(busca), camposDeBusca(campos));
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
