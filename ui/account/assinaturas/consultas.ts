import { api, chaves, consulta, listaDeAssinaturas, type RegistroAssinatura } from '../../core';

/** Polling of the screens that show the bots (home, bots list). */
export const PERIODO_ASSINATURAS_MS = 60_000;

/** The account's subscriptions, in the service's order, malformed rows dropped. */
export const consultaAssinaturas = consulta({
  chave: () => chaves.assinaturas,
  carregar: async (): Promise<RegistroAssinatura[]> =>
    listaDeAssinaturas(await api<unknown>('GET', '/dashboard/assinaturas')),
});
