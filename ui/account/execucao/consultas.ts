/** Reads of a bot's run state: the server status and the support team's visits. */
import { api, chaves, consulta } from '../../core';

/** Freshness and poll period of the status record. */
export const FRESCO_STATUS_MS = 10_000;
export const PERIODO_STATUS_MS = 30_000;

/** The status path; the power actions are its siblings (`…/servidor/iniciar`). */
export function caminhoServidor(id: string, resto: string): string {
  return `/dashboard/assinaturas/${encodeURIComponent(id)}/servidor/${resto}`;
}

/** Loader of the status record: a failed read counts as no record (null). */
export function lerStatusServidor(id: string): Promise<unknown> {
  return api<unknown>('GET', caminhoServidor(id, 'status')).catch(() => null);
}

export const consultaStatusServidor = consulta({
  chave: (assinatura: string) => chaves.servidor(assinatura),
  carregar: lerStatusServidor,
  opcoes: { fresco: FRESCO_STATUS_MS, intervalo: PERIODO_STATUS_MS },
});

/**
 * GET …/suporte: the support team's visits. Read again each time a bot is shown
 * (the cached list shows meanwhile).
 */
export const consultaSuporte = consulta({
  chave: (assinatura: string) => chaves.suporte(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/suporte`),
  opcoes: { fresco: 0 },
});
