/** The bot versions read, shared by the chip and the dialog. */
import { api, chaves, consulta } from '../../core';

/** Versions are cached for 5 minutes. */
export const FRESCO_VERSOES_MS = 5 * 60_000;

/** GET …/bot/versoes of a subscription, kept as served (read by `lerVersoes`). */
export const consultaVersoes = consulta({
  chave: (assinatura: string) => chaves.versoes(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/bot/versoes`),
  opcoes: { fresco: FRESCO_VERSOES_MS },
});
