/** Verification (OAuth2) reads. */
import { api, chaves, consulta } from '../../core';

/** GET …/oauth: the verification settings the set-up steps are read from. */
export const consultaAjustesOauth = consulta({
  chave: (assinatura: string) => chaves.oauth(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/oauth`),
});
