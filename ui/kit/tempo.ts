import { useEffect, useMemo, useRef } from 'preact/hooks';

/**
 * Calls `fn` every `ms` milliseconds while mounted; `null` pauses. The latest `fn`
 * is always the one called, so callers need not memoise it. Cleared on unmount.
 */
export function useIntervalo(fn: () => void, ms: number | null): void {
  const atual = useRef(fn);
  atual.current = fn;
  useEffect(() => {
    if (ms === null) return undefined;
    const id = setInterval(() => atual.current(), ms);
    return () => clearInterval(id);
  }, [ms]);
}

/** One-shot timers owned by a component. */
export interface Temporizador {
  /** Runs `fn` once after `ms`; the returned function cancels it. */
  agendar(fn: () => void, ms: number): () => void;
  /** Cancels every pending timer of this component. */
  cancelar(): void;
}

/** One-shot timers that are all cleared when the component unmounts. */
export function useTemporizador(): Temporizador {
  const pendentes = useRef(new Set<ReturnType<typeof setTimeout>>());
  const temporizador = useMemo<Temporizador>(
    () => ({
      agendar(fn, ms) {
        const id = setTimeout(() => {
          pendentes.current.delete(id);
          fn();
        }, ms);
        pendentes.current.add(id);
        return () => {
          clearTimeout(id);
          pendentes.current.delete(id);
        };
      },
      cancelar() {
        for (const id of pendentes.current) clearTimeout(id);
        pendentes.current.clear();
      },
    }),
    [],
  );
  useEffect(() => () => temporizador.cancelar(), [temporizador]);
  return temporizador;
}

/**
 * Calls `fn` once `ms` after the last change of `chave` (or mount); `null` cancels.
 * Cleared on unmount.
 */
export function useAtraso(fn: () => void, ms: number | null, chave?: unknown): void {
  const atual = useRef(fn);
  atual.current = fn;
  useEffect(() => {
    if (ms === null) return undefined;
    const id = setTimeout(() => atual.current(), ms);
    return () => clearTimeout(id);
  }, [ms, chave]);
}
