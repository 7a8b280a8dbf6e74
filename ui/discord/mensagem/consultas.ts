/**
 * The editor's service reads, declared once: key, path and freshness. Every id
 * reaches the path through encodeURIComponent.
 */
import { api, apiComAviso, chaves, consulta, invalidar, TEXTO_PADRAO } from '../../core';
import {
  lerCanais,
  lerCargos,
  lerEmojis,
  type Canal,
  type Cargo,
  type ListaEmojis,
} from './servidor';

const base = (assinatura: string) => `/dashboard/assinaturas/${encodeURIComponent(assinatura)}`;

/** Bot and server emoji; read only while a picker is open. */
export const consultaEmojis = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.emojis(assinatura),
  carregar: async (assinatura: string): Promise<ListaEmojis> =>
    lerEmojis(await apiComAviso<unknown>('GET', `${base(assinatura)}/emojis`)),
  opcoes: { fresco: 5 * 60_000 },
});

export const consultaCanais = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.canaisServidor(assinatura),
  carregar: async (assinatura: string): Promise<Canal[]> =>
    lerCanais(await api<unknown>('GET', `${base(assinatura)}/canais`)),
  opcoes: { fresco: 60_000 },
});

export const consultaCargos = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.cargosServidor(assinatura),
  carregar: async (assinatura: string): Promise<Cargo[]> =>
    lerCargos(await api<unknown>('GET', `${base(assinatura)}/cargos`)),
  opcoes: { fresco: 60_000 },
});

/** Uploads an image; the hosted address comes back and the image list is marked stale. */
export async function enviarImagem(
  assinatura: string,
  nome: string,
  base64: string,
): Promise<string> {
  const r = await api<unknown>('POST', `${base(assinatura)}/imagens`, { nome, base64 });
  invalidar(chaves.imagens(assinatura));
  const url = typeof r === 'object' && r !== null ? (r as { url?: unknown }).url : undefined;
  if (typeof url !== 'string' || url === '') throw new Error(TEXTO_PADRAO);
  return url;
}
