import type { ComponentChildren } from 'preact';
import { Info } from 'lucide-preact';
import { Icone, type TipoIcone } from './Icone';

export type TomFaixa = 'info' | 'atencao' | 'alerta' | 'ok';

interface Props {
  titulo: ComponentChildren;
  children?: ComponentChildren;
  icone?: TipoIcone;
  tom?: TomFaixa;
  /** Buttons or links at the right/bottom. */
  acoes?: ComponentChildren;
  guia?: string;
}

/** Information banner: icon, bold title, text and actions. */
export function Faixa({ titulo, children, icone = Info, tom = 'info', acoes, guia }: Props) {
  return (
    <div class={`faixa faixa-${tom}`} data-guia={guia}>
      <Icone icone={icone} tamanho={20} classe="faixa-icone" />
      <div class="faixa-texto">
        <p class="faixa-titulo">{titulo}</p>
        {children ? <div class="faixa-corpo">{children}</div> : null}
      </div>
      {acoes ? <div class="faixa-acoes">{acoes}</div> : null}
    </div>
  );
}
