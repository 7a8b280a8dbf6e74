/** The sales-recovery records of both selling bots, declared once (results: each bot's own reads). */
import { api, chaves, consulta } from '../../core';

/** GET …/kora-store/recuperar: the store's record. */
export const consultaRecuperarLoja = consulta({
  chave: (assinatura: string) => chaves.ksRecuperar(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `/dashboard/${encodeURIComponent(assinatura)}/kora-store/recuperar`),
  opcoes: { fresco: 0 },
});

/** GET …/kd/recuperar: the Robux bot's record. */
export const consultaRecuperarRobux = consulta({
  chave: (assinatura: string) => chaves.kdRecuperar(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `/dashboard/${encodeURIComponent(assinatura)}/kd/recuperar`),
  opcoes: { fresco: 0 },
});
