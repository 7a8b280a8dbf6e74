// The stack of open layers: dialogs, menus and popovers. Escape closes only the
// top-most one and goes no further; the app's own Escape handling (going back)
// asks here first.

export interface EntradaDialogo {
  /** Takes the dialog off the stack. */
  remover(): void;
  /** Whether the dialog is the top-most one. */
  noTopo(): boolean;
}

const pilha: Array<() => void> = [];

function aoTeclar(e: KeyboardEvent): void {
  if (e.key !== 'Escape' || e.defaultPrevented) return;
  const fechar = pilha[pilha.length - 1];
  if (!fechar) return;
  e.preventDefault();
  e.stopImmediatePropagation();
  fechar();
}

/** Puts a dialog on top of the stack; `fechar` runs when Escape reaches it. */
export function empilharDialogo(fechar: () => void): EntradaDialogo {
  const propria = () => fechar();
  if (pilha.length === 0) document.addEventListener('keydown', aoTeclar, true);
  pilha.push(propria);
  return {
    remover() {
      const i = pilha.indexOf(propria);
      if (i >= 0) pilha.splice(i, 1);
      if (pilha.length === 0) document.removeEventListener('keydown', aoTeclar, true);
    },
    noTopo: () => pilha[pilha.length - 1] === propria,
  };
}

/** Whether any dialog, menu or popover is open (Escape then belongs to it). */
export function dialogoAberto(): boolean {
  return pilha.length > 0;
}
