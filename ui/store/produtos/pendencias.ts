/**
 * The product window's pending-change registry: each tab holding unsaved edits
 * registers one entry (name, order, check, transform, after-step) and takes it
 * back when its edits are gone. "Salvar tudo" composes them in order. Other
 * folders plug their tab in through `usePendencia` (the card tab is "Mensagem",
 * order 3).
 */
import { createContext } from 'preact';
import { useContext, useEffect, useRef } from 'preact/hooks';
import type { EntradaPendente } from '../catalogo/salvar';

export const ORDEM_GERAL = 0;
export const ORDEM_ENTREGA = 1;
export const ORDEM_DESCONTOS = 2;
export const ORDEM_MENSAGEM = 3;

export interface RegistroPendencias {
  /** Registers (or, with null, takes back) the entry under a key unique in the window. */
  registrar(chave: string, entrada: { readonly current: EntradaPendente | null } | null): void;
}

export const ContextoPendencias = createContext<RegistroPendencias | null>(null);

/**
 * Keeps a tab's entry registered while `entrada` is not null. The registry calls
 * the latest check, transform and after-step, so callers need not memoise them.
 */
export function usePendencia(chave: string, entrada: EntradaPendente | null): void {
  const registro = useContext(ContextoPendencias);
  const atual = useRef(entrada);
  atual.current = entrada;
  const ativa = entrada !== null;
  useEffect(() => {
    if (!registro || !ativa) return undefined;
    registro.registrar(chave, atual);
    return () => registro.registrar(chave, null);
  }, [registro, chave, ativa]);
}
