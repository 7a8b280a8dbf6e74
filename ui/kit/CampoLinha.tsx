import type { ComponentChildren } from 'preact';
import { Icone, type TipoIcone } from './Icone';

interface Props {
  rotulo: ComponentChildren;
  icone?: TipoIcone;
  /** The id of the control, so the label points at it. */
  para?: string;
  /** When set, a "!" marker whose tooltip and accessible name say what is missing. */
  falta?: string | null;
  /** A short hint under the row. */
  dica?: ComponentChildren;
  /** The control. */
  children?: ComponentChildren;
  guia?: string;
}

/** One row of a section: label (with icon), missing marker, control, hint. */
export function CampoLinha({ rotulo, icone, para, falta, dica, children, guia }: Props) {
  const conteudo = (
    <>
      {icone ? <Icone icone={icone} tamanho={16} /> : null}
      <span>{rotulo}</span>
    </>
  );
  return (
    <div class={falta ? 'campo-linha falta' : 'campo-linha'} data-guia={guia}>
      <div class="campo-cabeca">
        {para ? (
          <label class="campo-rotulo" for={para}>
            {conteudo}
          </label>
        ) : (
          <span class="campo-rotulo">{conteudo}</span>
        )}
        {falta ? (
          <span class="campo-falta" role="img" aria-label={falta} title={falta}>
            !
          </span>
        ) : null}
      </div>
      <div class="campo-controle">{children}</div>
      {dica ? <p class="campo-dica">{dica}</p> : null}
    </div>
  );
}
