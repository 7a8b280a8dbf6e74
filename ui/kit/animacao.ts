import { useEffect, useRef, useState } from 'preact/hooks';
import { movimentoReduzido } from './movimento';

/** Figures count up from 0 over this time the first time they are shown. */
export const DURACAO_CONTAGEM_MS = 900;
/** Money totals in checkouts move to a new value over this time. */
export const DURACAO_DINHEIRO_MS = 520;

/** Ease-out cubic: fast start, gentle stop. */
export function suavizar(t: number): number {
  const p = Math.min(1, Math.max(0, t));
  return 1 - (1 - p) ** 3;
}

/**
 * Moves the shown number towards `valor` over `duracao` ms on animation frames.
 * `deZero` counts the first known value up from 0; later values move from the
 * shown one only when `seguir` is set, else they land at once. Nothing moves under
 * reduced motion. Frames stop on unmount.
 */
function useNumeroAnimado(
  valor: number | null,
  duracao: number,
  deZero: boolean,
  seguir: boolean,
): number | null {
  const [mostrado, setMostrado] = useState<number | null>(
    valor === null || (deZero && !movimentoReduzido.value) ? (valor === null ? null : 0) : valor,
  );
  const atual = useRef(mostrado);
  const jaMostrou = useRef(false);
  const reduzido = movimentoReduzido.value;

  useEffect(() => {
    if (valor === null) {
      atual.current = null;
      setMostrado(null);
      return undefined;
    }
    const primeira = !jaMostrou.current;
    jaMostrou.current = true;
    const de = primeira ? (deZero ? 0 : valor) : (atual.current ?? valor);
    const anima = !reduzido && de !== valor && (primeira ? deZero : seguir);
    if (!anima) {
      atual.current = valor;
      setMostrado(valor);
      return undefined;
    }
    let inicio: number | null = null;
    let quadro = requestAnimationFrame(function passo(agora) {
      inicio ??= agora;
      const t = (agora - inicio) / duracao;
      const n = t >= 1 ? valor : de + (valor - de) * suavizar(t);
      atual.current = n;
      setMostrado(n);
      if (t < 1) quadro = requestAnimationFrame(passo);
    });
    return () => cancelAnimationFrame(quadro);
  }, [valor, duracao, deZero, seguir, reduzido]);

  return mostrado;
}

/** A figure that counts up from 0 in 0.9 s the first time it is known. */
export function useContagem(valor: number | null): number | null {
  return useNumeroAnimado(valor, DURACAO_CONTAGEM_MS, true, false);
}

/** A money total that slides to each new value in 0.52 s. */
export function useDinheiroAnimado(valor: number | null): number | null {
  return useNumeroAnimado(valor, DURACAO_DINHEIRO_MS, false, true);
}
