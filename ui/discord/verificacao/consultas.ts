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

/** The members list query: `situacao`, `pagina` and the search when there is one. */
export function consultaDeMembros(situacao: string, pagina: string, busca: string): string {
  const q = `situacao=${encodeURIComponent(situacao)}&pagina=${encodeURIComponent(pagina)}`;
  return busca.trim() === '' ? q : `${q}&busca=${encodeURIComponent(busca.trim())}`;
}

/** GET …/oauth/membros?situacao=&pagina=[&busca=]. */
export const consultaMembros = consulta({
  chave: (assinatura: string, situacao: string, pagina: string, busca: string) =>
    chaves.oauthMembros(assinatura, consultaDeMembros(situacao, pagina, busca)),
  carregar: (assinatura: string, situacao: string, pagina: string, busca: string) =>
    api<unknown>(
      'GET',
      oauth(assinatura, `/membros?${consultaDeMembros(situacao, pagina, busca)}`),
    ),
});

/** GET …/oauth/membros/{id}: one member, live data included; read fresh. */
export const consultaMembro = consulta({
  chave: (assinatura: string, id: string) => chaves.oauthMembro(assinatura, id),
  carregar: (assinatura: string, id: string) =>
    api<unknown>('GET', oauth(assinatura, `/membros/${encodeURIComponent(id)}`)),
  opcoes: { fresco: 0 },
});

/** GET …/oauth/servidores-do-bot; read fresh. */
export const consultaServidoresBot = consulta({
  chave: (assinatura: string) => chaves.oauthServidoresBot(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', oauth(assinatura, '/servidores-do-bot')),
  opcoes: { fresco: 0 },
});
