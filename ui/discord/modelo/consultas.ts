/** The server template read. */
import { api, chaves, consulta } from '../../core';

export function caminhoModelo(assinatura: string, resto = ''): string {
  return `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/oauth/servidor${resto}`;
}

/** GET …/oauth/servidor → {modelo}, null when there is none. */
export const consultaModelo = consulta({
  chave: (assinatura: string) => chaves.oauthServidor(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', caminhoModelo(assinatura)),
});
