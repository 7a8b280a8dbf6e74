import type { ComponentChildren } from 'preact';
import { createPortal } from 'preact/compat';
import { useId, useLayoutEffect, useRef } from 'preact/hooks';
import { focaveis } from './foco';
import { empilharDialogo } from './pilha';

interface Props {
  /** Visible title; also the dialog's accessible name. */
  titulo?: ComponentChildren;
  /** Accessible name when there is no visible title. */
  rotulo?: string;
  aoFechar: () => void;
  /** What Escape does when this dialog is on top (a window may step back first); `aoFechar` otherwise. */
  aoEscape?: () => void;
  children?: ComponentChildren;
  /** Buttons at the bottom of the box. */
  rodape?: ComponentChildren;
  classe?: string;
  /** `topo` places the box near the top of the window (search boxes). */
  posicao?: 'centro' | 'topo';
}

/**
 * Modal dialog on a dimmed backdrop: "×" closes it, so does a press on the backdrop
 * and Escape (only the top-most dialog). Focus stays inside while it is on top and
 * returns to whatever had it before. The element marked `data-autofoco` (else the
 * first control) receives the focus on opening.
 */
export function Dialogo({
  titulo,
  rotulo,
  aoFechar,
  aoEscape,
  children,
  rodape,
  classe,
  posicao = 'centro',
}: Props) {
  const caixa = useRef<HTMLDivElement>(null);
  const idTitulo = useId();
  const fechar = useRef(aoFechar);
  fechar.current = aoFechar;
  const escape = useRef(aoEscape);
  escape.current = aoEscape;

  useLayoutEffect(() => {
    const abridor = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const entrada = empilharDialogo(() => (escape.current ?? fechar.current)());
    const box = caixa.current;
    if (box) {
      const marcado = box.querySelector<HTMLElement>('[data-autofoco], [autofocus]');
      const primeiro = focaveis(box).find((el) => !el.classList.contains('dialogo-fechar'));
      (marcado ?? primeiro ?? box).focus();
    }
    const aoFocar = (e: FocusEvent) => {
      if (!box || !entrada.noTopo()) return;
      if (e.target instanceof Node && !box.contains(e.target)) (focaveis(box)[0] ?? box).focus();
    };
    document.addEventListener('focusin', aoFocar);
    return () => {
      document.removeEventListener('focusin', aoFocar);
      entrada.remover();
      if (abridor?.isConnected) abridor.focus();
    };
  }, []);

  const prenderTab = (e: KeyboardEvent) => {
    const box = caixa.current;
    if (e.key !== 'Tab' || !box) return;
    const lista = focaveis(box);
    const primeiro = lista[0];
    const ultimo = lista[lista.length - 1];
    if (!primeiro || !ultimo) {
      e.preventDefault();
      box.focus();
      return;
    }
    const ativo = document.activeElement;
    if (e.shiftKey && (ativo === primeiro || ativo === box)) {
      e.preventDefault();
      ultimo.focus();
    } else if (!e.shiftKey && ativo === ultimo) {
      e.preventDefault();
      primeiro.focus();
    }
  };

  return createPortal(
    <div
      class={posicao === 'topo' ? 'dialogo-fundo no-topo' : 'dialogo-fundo'}
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) fechar.current();
      }}
    >
      <div
        ref={caixa}
        class={classe ? `dialogo ${classe}` : 'dialogo'}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titulo ? idTitulo : undefined}
        aria-label={titulo ? undefined : rotulo}
        tabIndex={-1}
        onKeyDown={prenderTab}
      >
        <div class="dialogo-topo">
          {titulo ? (
            <h2 class="dialogo-titulo" id={idTitulo}>
              {titulo}
            </h2>
          ) : null}
          <button
            type="button"
            class="dialogo-fechar"
            aria-label="Fechar"
            title="Fechar"
            onClick={() => fechar.current()}
          >
            ×
          </button>
        </div>
        <div class="dialogo-corpo">{children}</div>
        {rodape ? <div class="dialogo-rodape">{rodape}</div> : null}
      </div>
    </div>,
    document.body,
  );
}
