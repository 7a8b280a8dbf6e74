const FOCAVEIS = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
  '[contenteditable="true"]',
].join(',');

/** Elements inside `raiz` reachable with Tab, in document order (inert parts left out). */
export function focaveis(raiz: HTMLElement): HTMLElement[] {
  return Array.from(raiz.querySelectorAll<HTMLElement>(FOCAVEIS)).filter(
    (el) => !el.closest('[inert]') && !el.hidden,
  );
}

export interface OpcoesSetas {
  /** Which arrows move: left/right, up/down, or all four. */
  eixo: 'horizontal' | 'vertical' | 'ambos';
  /** Past the last item comes the first (and back); otherwise the ends hold. */
  circular: boolean;
  /** Home and End go to the first and last item. */
  extremos: boolean;
}

/**
 * The item a key moves to in a group of `total` items (tabs, segments, list
 * boxes) from item `atual`, or null when the key does not move the choice.
 * One place for arrows, Home and End.
 */
export function indiceDaTecla(
  tecla: string,
  atual: number,
  total: number,
  { eixo, circular, extremos }: OpcoesSetas,
): number | null {
  if (total <= 0) return null;
  const horizontal = eixo !== 'vertical';
  const vertical = eixo !== 'horizontal';
  let passo: number;
  if ((horizontal && tecla === 'ArrowRight') || (vertical && tecla === 'ArrowDown')) passo = 1;
  else if ((horizontal && tecla === 'ArrowLeft') || (vertical && tecla === 'ArrowUp')) passo = -1;
  else if (extremos && tecla === 'Home') return 0;
  else if (extremos && tecla === 'End') return total - 1;
  else return null;
  if (circular) return (atual + passo + total) % total;
  return Math.min(total - 1, Math.max(0, atual + passo));
}
