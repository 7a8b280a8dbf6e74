/**
 * Pointer dragging of a list as pure rules: when a drag starts, which slot the
 * pointer points at, and the hysteresis that keeps the target from flickering.
 */

export interface Ponto {
  x: number;
  y: number;
}

export interface Caixa {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** The pointer must move this far from the press before a drag starts. */
export const LIMIAR_INICIO_PX = 4;
/** A new target is taken only this far from where the last change happened. */
export const HISTERESE_PX = 10;
/** Slide and glide duration. */
export const DURACAO_MS = 200;
export const CURVA = 'cubic-bezier(0.22, 1, 0.36, 1)';

export function distancia(a: Ponto, b: Ponto): number {
  return Math.hypot(a.x - b.x, a.y - b.y);
}

export function arrasteComecou(pressao: Ponto, agora: Ponto): boolean {
  return distancia(pressao, agora) >= LIMIAR_INICIO_PX;
}

/**
 * The dragged row's new index: how many of the other rows lie before the pointer.
 * A row wholly above counts, one wholly below does not; otherwise buttons
 * (laid out in a line) compare their horizontal middle, other rows the vertical.
 */
export function alvoArraste(outras: readonly Caixa[], p: Ponto, horizontal: boolean): number {
  let n = 0;
  for (const c of outras) {
    if (c.bottom <= p.y) n += 1;
    else if (c.top >= p.y) continue;
    else if (horizontal ? (c.left + c.right) / 2 < p.x : (c.top + c.bottom) / 2 < p.y) n += 1;
  }
  return n;
}

export interface EstadoAlvo {
  alvo: number;
  /** Where the pointer was when the target last changed. */
  ancora: Ponto;
}

/** Takes a new target only once the pointer left the last change's spot by 10 px. */
export function seguirAlvo(estado: EstadoAlvo, candidato: number, p: Ponto): EstadoAlvo {
  if (candidato === estado.alvo) return estado;
  if (distancia(estado.ancora, p) < HISTERESE_PX) return estado;
  return { alvo: candidato, ancora: p };
}
