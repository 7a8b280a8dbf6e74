/** Reads of the purchase texts and of the terms records. */
import { api, chaves, consulta } from '../../core';

const base = (assinatura: string, area: string): string =>
  `/dashboard/${encodeURIComponent(assinatura)}/${area}`;

/** GET …/kora-store/mensagens: the store's purchase texts (`version`, `mensagens`). */
export const consultaTextosLoja = consulta({
  chave: (assinatura: string) => chaves.mensagensFluxo(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `${base(assinatura, 'kora-store')}/mensagens`),
});

/**
 * GET …/kd/mensagens: the Robux bot's purchase texts. Its own key, so a bot that
 * is both never shows one area's texts on the other's screen.
 */
export const consultaTextosRobux = consulta({
  chave: (assinatura: string) => chaves.mensagensFluxo(assinatura, 'robux'),
  carregar: (assinatura: string) => api<unknown>('GET', `${base(assinatura, 'kd')}/mensagens`),
});

/** GET …/kd/termos: the Robux terms (`version`, `ativo`, `texto`). */
export const consultaTermosRobux = consulta({
  chave: (assinatura: string) => chaves.kdTermos(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', `${base(assinatura, 'kd')}/termos`),
});

/** GET …/termos-ticket: a ticket bot's terms (`ativo`, `mensagem`, `texto`), always fresh. */
export const consultaTermosTicket = consulta({
  chave: (assinatura: string) => chaves.tkTermos(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/termos-ticket`),
  opcoes: { fresco: 0 },
});
