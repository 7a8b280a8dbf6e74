/** Polling of the screens that show the bots (home, bots list). */
export const PERIODO_ASSINATURAS_MS = 60_000;
