/** Verification (OAuth2) reads. */
import { api, chaves, consulta } from '../../core';

/** GET …/oauth: the verification settings the set-up steps are read from. */
export const consultaAjustesOauth = consulta({
  chave: (assinatura: string) => chaves.oauth(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/oauth`),
});

const oauth = (assinatura: string, resto: string): string =>
  `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/oauth${resto}`;

/** GET …/oauth/atividade?dias=30: verifications over time (`ultimos_7` among them). */
export const consultaAtividadeOauth = consulta({
  chave: (assinatura: string) => chaves.oauthAtividade(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', oauth(assinatura, '/atividade?dias=30')),
});

/** The query of the members list's first page, every member whatever their state. */
export const PRIMEIRA_PAGINA_MEMBROS = 'situacao=todos&pagina=1';

/** GET …/oauth/membros?situacao=todos&pagina=1: the newest verified members. */
export const consultaPrimeirosMembros = consulta({
  chave: (assinatura: string) => chaves.oauthMembros(assinatura, PRIMEIRA_PAGINA_MEMBROS),
  carregar: (assinatura: string) =>
    api<unknown>('GET', oauth(assinatura, `/membros?${PRIMEIRA_PAGINA_MEMBROS}`)),
});
