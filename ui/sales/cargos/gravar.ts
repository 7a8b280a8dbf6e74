/** The roles page's write with one retry after a version conflict. */
import { CODIGO_CONFLITO, ErroApi } from '../../core';

export function ehConflito(e: unknown): boolean {
  return e instanceof ErroApi && (e.status === 409 || e.codigo === CODIGO_CONFLITO);
}

/**
 * Reads the record and writes it with the change. After a 409 the record read
 * again is the one the same change is written onto, once more; the record is
 * read again after every attempt, whatever the outcome, and a second failure is
 * the one reported.
 */
export async function gravarComNovaTentativa<R>(
  ler: () => Promise<R>,
  escrever: (atual: R) => Promise<unknown>,
): Promise<void> {
  try {
    await escrever(await ler());
  } catch (e) {
    if (!ehConflito(e)) throw e;
    await escrever(await ler());
  } finally {
    await ler().catch(() => undefined);
  }
}
