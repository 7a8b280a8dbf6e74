import { useState } from 'preact/hooks';
import { useTemporizador } from '../../kit';

/** Copies a text; `copiado` stays true for `ms`. */
export function useCopiar(ms: number) {
  const [copiado, setCopiado] = useState(false);
  const temporizador = useTemporizador();
  const copiar = async (texto: string) => {
    temporizador.cancelar();
    try {
      await navigator.clipboard.writeText(texto);
      setCopiado(true);
      temporizador.agendar(() => setCopiado(false), ms);
    } catch {
      setCopiado(false);
    }
  };
  return { copiado, copiar };
}
