/**
 * The AI settings panel's reads, declared once, and its writes. Every id reaches
 * the path through encodeURIComponent.
 */
import { api, chaves, consulta } from '../../core';
import {
  lerChaves,
  lerGrade,
  lerMemorias,
  type Grade,
  type ListaChaves,
  type Memorias,
} from './regras';

const base = (assinatura: string) => `/dashboard/assinaturas/${encodeURIComponent(assinatura)}`;

export const consultaChavesIa = /* @__PURE__ */ consulta({
  chave: () => chaves.iaChavesConta,
  carregar: async (): Promise<ListaChaves> =>
    lerChaves(await api<unknown>('GET', '/dashboard/ia/chaves')),
  opcoes: { fresco: 30_000 },
});

export const consultaMemorias = /* @__PURE__ */ consulta({
  chave: () => chaves.iaMemorias,
  carregar: async (): Promise<Memorias> =>
    lerMemorias(await api<unknown>('GET', '/dashboard/ia/memorias')),
  opcoes: { fresco: 0 },
});

export const consultaGrade = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.iaGrade(assinatura),
  carregar: async (assinatura: string): Promise<Grade> =>
    lerGrade(await api<unknown>('GET', `${base(assinatura)}/ia/ferramentas`)),
  opcoes: { fresco: 0 },
});

/** Writes AI members of a bot; answers the updated fields. */
export function personalizar(
  assinatura: string,
  campos: Record<string, unknown>,
): Promise<unknown> {
  return api<unknown>('PATCH', `${base(assinatura)}/personalizar`, campos);
}

export function guardarChave(corpo: {
  chave: string;
  rotulo: string | null;
  provedor: 'gemini' | 'anthropic';
}): Promise<unknown> {
  return api<unknown>('POST', '/dashboard/ia/chaves', corpo);
}

export function tirarChave(id: string): Promise<unknown> {
  return api<unknown>('DELETE', `/dashboard/ia/chaves/${encodeURIComponent(id)}`);
}

export function anotarMemoria(texto: string): Promise<unknown> {
  return api<unknown>('POST', '/dashboard/ia/memorias', { texto });
}

export function esquecerMemoria(id: string): Promise<unknown> {
  return api<unknown>('DELETE', `/dashboard/ia/memorias/${encodeURIComponent(id)}`);
}
