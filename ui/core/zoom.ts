/** Zoom levels of the window, the normal one and the steps between them. */
export const NIVEIS_ZOOM = [0.5, 0.67, 0.75, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2] as const;
export const ZOOM_NORMAL = 0.9;
/** The pill stays this long after the last change. */
export const DURACAO_PILULA_MS = 1400;
/** At most one wheel step per this interval. */
export const PASSO_RODA_MS = 120;

const MENOR = NIVEIS_ZOOM[0];
const MAIOR = NIVEIS_ZOOM[NIVEIS_ZOOM.length - 1] ?? 2;

/** The stored factor when it is exactly one of the levels, else the normal level. */
export function fatorInicial(guardado: string | null): number {
  if (guardado === null || guardado.trim() === '') return ZOOM_NORMAL;
  const f = Number(guardado);
  return (NIVEIS_ZOOM as readonly number[]).includes(f) ? f : ZOOM_NORMAL;
}

export function subirZoom(atual: number): number {
  return NIVEIS_ZOOM.find((n) => n > atual + 0.001) ?? MAIOR;
}

export function descerZoom(atual: number): number {
  const menores = NIVEIS_ZOOM.filter((n) => n < atual - 0.001);
  return menores[menores.length - 1] ?? MENOR;
}

/** Text of the zoom pill, e.g. "Zoom 110% · Ctrl 0 volta ao normal". */
export function textoZoom(fator: number): string {
  const base = `Zoom ${Math.round(fator * 100)}%`;
  return fator === ZOOM_NORMAL ? base : `${base} · Ctrl 0 volta ao normal`;
}

export type PassoZoom = 'subir' | 'descer' | 'normal';

/** The zoom step a key press asks for, or null when it is not a zoom key. */
export function passoDaTecla(
  e: Pick<KeyboardEvent, 'key' | 'code' | 'ctrlKey' | 'metaKey' | 'altKey'>,
): PassoZoom | null {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return null;
  if (e.key === '+' || e.key === '=' || e.code === 'NumpadAdd') return 'subir';
  if (e.key === '-' || e.code === 'NumpadSubtract') return 'descer';
  if (e.key === '0' || e.code === 'Numpad0') return 'normal';
  return null;
}

export function aplicarPasso(atual: number, passo: PassoZoom): number {
  if (passo === 'subir') return subirZoom(atual);
  if (passo === 'descer') return descerZoom(atual);
  return ZOOM_NORMAL;
}
