import { signal, type ReadonlySignal } from '@preact/signals';

const CONSULTA = '(prefers-reduced-motion: reduce)';

function consulta(): MediaQueryList | null {
  try {
    return typeof matchMedia === 'function' ? matchMedia(CONSULTA) : null;
  } catch {
    return null;
  }
}

const lista = consulta();
const sinal = signal(lista?.matches ?? false);
lista?.addEventListener('change', (e) => {
  sinal.value = e.matches;
});

/**
 * Whether the user asked for reduced motion, kept live from the media query.
 * Reading `.value` during render subscribes the component.
 */
export const movimentoReduzido: ReadonlySignal<boolean> = sinal;

/** Hook form, for code that prefers a plain boolean. */
export function useMovimentoReduzido(): boolean {
  return sinal.value;
}
