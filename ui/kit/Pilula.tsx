import type { ComponentChildren } from 'preact';
import './controles.css';

export type TomPilula = 'ok' | 'atencao' | 'alerta' | 'neutro';

/** A small rounded status word, coloured by its tone. */
export function Pilula({
  tom = 'neutro',
  children,
}: {
  tom?: TomPilula;
  children: ComponentChildren;
}) {
  return <span class={`pilula pilula-${tom}`}>{children}</span>;
}
