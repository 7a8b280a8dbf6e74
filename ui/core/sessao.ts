/**
 * Session generation: bumped on sign-out and on session expiry. Every async result
 * that lands after an await (cache reads, retries, watchers) compares the
 * generation it started in with the current one and drops itself when they differ,
 * so one account's data never shows up for the next.
 */
let atual = 0;

/** The current generation. */
export function geracao(): number {
  return atual;
}

/** Ends the current session's generation; results started before are dropped. */
export function encerrarGeracao(): number {
  atual += 1;
  return atual;
}

/** Whether a result started in generation `g` may still land. */
export function vigente(g: number): boolean {
  return g === atual;
}
