import { useEffect, useRef, useState } from 'preact/hooks';
import { mesmoJson } from '../../kit/json';
import { textosDoRegistro, type CampoNumero } from './campos';

/**
 * The texts of a record's boxes, filled again whenever the record is (re)read
 * with other values; a read that brings the same record keeps what is typed.
 */
export function useCaixas(campos: readonly CampoNumero[], registro: unknown) {
  const [textos, setTextos] = useState<Record<string, string>>(() =>
    textosDoRegistro(campos, registro),
  );
  const aplicado = useRef<unknown>(registro);
  useEffect(() => {
    if (registro === undefined || mesmoJson(registro, aplicado.current)) return;
    aplicado.current = registro;
    setTextos(textosDoRegistro(campos, registro));
  }, [campos, registro]);
  const mudar = (campo: string, valor: string) => setTextos((t) => ({ ...t, [campo]: valor }));
  return { textos, mudar };
}
