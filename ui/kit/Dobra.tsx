import type { ComponentChildren } from 'preact';
import { ChevronDown } from 'lucide-preact';
import { useId, useState } from 'preact/hooks';
import { Icone } from './Icone';

interface Props {
  /** The always-visible head; may differ when folded (receives the open flag). */
  cabeca: ComponentChildren | ((aberto: boolean) => ComponentChildren);
  children?: ComponentChildren;
  /** Controlled open flag; leave out to let the block keep its own. */
  aberto?: boolean;
  /** Initial flag when uncontrolled. */
  inicial?: boolean;
  aoMudar?: (aberto: boolean) => void;
  classe?: string;
  guia?: string;
}

/**
 * A block that unfolds smoothly under its head. While folded, its content is
 * `inert`: neither focusable nor read out.
 */
export function Dobra({ cabeca, children, aberto, inicial = false, aoMudar, classe, guia }: Props) {
  const [proprio, setProprio] = useState(inicial);
  const id = useId();
  const estaAberto = aberto ?? proprio;
  const alternar = () => {
    const novo = !estaAberto;
    if (aberto === undefined) setProprio(novo);
    aoMudar?.(novo);
  };
  const classes = ['dobra', estaAberto ? 'aberta' : '', classe ?? ''].filter(Boolean).join(' ');
  return (
    <div class={classes} data-guia={guia}>
      <button
        type="button"
        class="dobra-cabeca"
        aria-expanded={estaAberto}
        aria-controls={id}
        onClick={alternar}
      >
        <span class="dobra-titulo">
          {typeof cabeca === 'function' ? cabeca(estaAberto) : cabeca}
        </span>
        <Icone icone={ChevronDown} classe="dobra-seta" />
      </button>
      <div class="dobra-corpo" id={id} inert={!estaAberto}>
        <div class="dobra-conteudo">{children}</div>
      </div>
    </div>
  );
}
