import type { PropsPagina } from './tela';

interface Props {
  /** Slot name, as the page table registers it. */
  nome: string;
  /** The host page's own props, passed on unchanged. */
  pagina: PropsPagina;
}

/** Renders the section another feature registered for this slot, or nothing. */
export function Encaixe({ nome, pagina }: Props) {
  const Secao = pagina.encaixes[nome];
  return Secao ? <Secao {...pagina} /> : null;
}
