/**
 * The store AI's reads, declared once, and the ready answers' write. Every id
 * reaches the path through encodeURIComponent.
 */
import { api, chaves, consulta } from '../../core';
import { faqParaEnviar, lerFaq, type RespostaPronta } from './regras';

const base = (assinatura: string) => `/dashboard/assinaturas/${encodeURIComponent(assinatura)}`;

export const consultaFaq = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.iaFaq(assinatura),
  carregar: async (assinatura: string): Promise<RespostaPronta[]> =>
    lerFaq(await api<unknown>('GET', `${base(assinatura)}/ia/faq`)),
  opcoes: { fresco: 0 },
});

export const consultaRegrasFixas = /* @__PURE__ */ consulta({
  chave: () => chaves.iaRegrasFixas,
  carregar: async (): Promise<string[]> => {
    const v = await api<unknown>('GET', '/catalogo/regras-ia-fixas');
    return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];
  },
  opcoes: { fresco: 600_000 },
});

export function salvarFaq(assinatura: string, lista: readonly RespostaPronta[]): Promise<unknown> {
  return api<unknown>('PUT', `${base(assinatura)}/ia/faq`, faqParaEnviar(lista));
}
