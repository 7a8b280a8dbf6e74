import { useContagem, useDinheiroAnimado } from './animacao';
import { dinheiro, numero } from './formato';

interface FiguraProps {
  valor: number | null | undefined;
  /** How to write the number; whole numbers with pt-BR digits by default. */
  formatar?: (n: number) => string;
}

/** A figure that counts up the first time it is shown; "—" while unknown. */
export function Figura({ valor, formatar = (n) => numero(Math.round(n)) }: FiguraProps) {
  const mostrado = useContagem(valor ?? null);
  return <span class="figura">{mostrado === null ? '—' : formatar(mostrado)}</span>;
}

interface TotalProps {
  /** Reais. */
  valor: number | null | undefined;
}

/** A checkout total in reais that slides between values. */
export function TotalDinheiro({ valor }: TotalProps) {
  const mostrado = useDinheiroAnimado(valor ?? null);
  return <span class="total-dinheiro">{mostrado === null ? '…' : dinheiro(mostrado)}</span>;
}
