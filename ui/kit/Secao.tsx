import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';

interface Props {
  rotulo: ComponentChildren;
  descricao?: ComponentChildren;
  /** The rows, shown inside one frame. */
  children?: ComponentChildren;
  /** Stable target for tours and tests. */
  guia?: string;
}

/** A section of a page: small upper-case label, optional description, framed rows. */
export function Secao({ rotulo, descricao, children, guia }: Props) {
  const id = useId();
  return (
    <section class="secao" aria-labelledby={id} data-guia={guia}>
      <h2 class="secao-rotulo" id={id}>
        {rotulo}
      </h2>
      {descricao ? <p class="secao-descricao">{descricao}</p> : null}
      <div class="secao-quadro">{children}</div>
    </section>
  );
}
