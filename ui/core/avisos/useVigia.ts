import { useEffect } from 'preact/hooks';
import { Vigia } from './vigia';

/** Runs the notices watcher while `ativo` (the root phase is `dentro`). */
export function useVigiaAvisos(ativo: boolean): void {
  useEffect(() => {
    if (!ativo) return undefined;
    const vigia = new Vigia();
    vigia.iniciar();
    return () => vigia.parar();
  }, [ativo]);
}
