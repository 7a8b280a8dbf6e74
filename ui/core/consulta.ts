/**
 * A service read declared once: its cache key, its loader (the service path with
 * every id encoded) and its default timings. Screens use it through `useConsulta`
 * and never spell the key or the path themselves.
 */
import { invalidar, lerUnificado, useDados, type Dados, type OpcoesDados } from './cache';

export interface Consulta<A extends readonly unknown[], T> {
  /** Cache key, built from `chaves` (the one table of key names). */
  chave: (...args: A) => string;
  /** Reads the service; ids must reach the path through `encodeURIComponent`. */
  carregar: (...args: A) => Promise<T>;
  /** Default freshness and polling; a screen may pass its own. */
  opcoes?: OpcoesDados;
}

/** Declares a read; the identity function, there for type inference. */
export function consulta<A extends readonly unknown[], T>(c: Consulta<A, T>): Consulta<A, T> {
  return c;
}

/**
 * Screen read of a declared query. `args` null is idle (nothing shown, nothing
 * read). Options passed here override the declaration's defaults field by field.
 */
export function useConsulta<A extends readonly unknown[], T>(
  c: Consulta<A, T>,
  args: A | null,
  opcoes?: OpcoesDados,
): Dados<T> {
  const chave = args === null ? null : c.chave(...args);
  // With a null key useDados never calls the loader.
  const carregar = (): Promise<T> =>
    args === null ? Promise.reject(new Error('consulta ociosa')) : c.carregar(...args);
  return useDados<T>(chave, carregar, { ...c.opcoes, ...opcoes });
}

/** Reads a declared query outside a screen (merged with any read under way). */
export function lerConsulta<A extends readonly unknown[], T>(
  c: Consulta<A, T>,
  ...args: A
): Promise<T> {
  return lerUnificado(c.chave(...args), () => c.carregar(...args));
}

/** Marks a declared query's entry stale so its next use reads again. */
export function invalidarConsulta<A extends readonly unknown[], T>(
  c: Consulta<A, T>,
  ...args: A
): void {
  invalidar(c.chave(...args));
}
