import type { RefObject } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { empilharDialogo } from './pilha';

/**
 * An open menu or popover joins the stack of open layers, so Escape closes it and
 * does nothing else (the top bar's Escape stays quiet while any layer is open). A
 * press outside `raiz` closes it too. Escape hands the focus back to the control
 * that opened it (the element inside `raiz` with `aria-expanded`).
 */
export function useMenuFlutuante(
  aberto: boolean,
  fechar: () => void,
  raiz: RefObject<HTMLElement | null>,
): void {
  const fecharAtual = useRef(fechar);
  fecharAtual.current = fechar;

  useEffect(() => {
    if (!aberto) return undefined;
    const entrada = empilharDialogo(() => {
      fecharAtual.current();
      raiz.current?.querySelector<HTMLElement>('[aria-expanded]')?.focus();
    });
    const fora = (e: MouseEvent) => {
      if (raiz.current && e.target instanceof Node && !raiz.current.contains(e.target)) {
        fecharAtual.current();
      }
    };
    document.addEventListener('mousedown', fora);
    return () => {
      document.removeEventListener('mousedown', fora);
      entrada.remover();
    };
  }, [aberto, raiz]);
}
