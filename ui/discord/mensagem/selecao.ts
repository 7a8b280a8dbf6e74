/**
 * The caret of a text field the editor writes into: remembered on every move (a
 * toolbar or emoji button takes the focus away), and placed again after the
 * owner's new value has been rendered.
 */
import { useLayoutEffect, useRef } from 'preact/hooks';
import type { Selecao } from './ferramentas';

export function useSelecao<E extends HTMLInputElement | HTMLTextAreaElement>(valor: string) {
  const ref = useRef<E>(null);
  const ultima = useRef<Selecao>({ inicio: valor.length, fim: valor.length });
  const pendente = useRef<Selecao | null>(null);

  const por = (el: E, s: Selecao) => {
    el.focus();
    el.setSelectionRange(s.inicio, s.fim);
    ultima.current = s;
  };

  useLayoutEffect(() => {
    const s = pendente.current;
    if (!s || !ref.current) return;
    pendente.current = null;
    por(ref.current, s);
  });

  const lembrar = () => {
    const el = ref.current;
    if (el) ultima.current = { inicio: el.selectionStart ?? 0, fim: el.selectionEnd ?? 0 };
  };

  /** Puts the caret at `s`: after the next render when the text changes, else now. */
  const colocar = (s: Selecao, textoMudou: boolean) => {
    if (textoMudou) pendente.current = s;
    else if (ref.current) por(ref.current, s);
  };

  return {
    ref,
    ultima,
    lembrar,
    colocar,
    eventos: { onSelect: lembrar, onKeyUp: lembrar, onMouseUp: lembrar, onBlur: lembrar },
  };
}
