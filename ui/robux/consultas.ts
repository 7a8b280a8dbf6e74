/** Robux store reads. */
import { api, chaves, consulta } from '../core';

/** While a Robux bot is open its health report is read again this often. */
export const PERIODO_SAUDE_MS = 60_000;

/** GET …/kd/saude: the Robux delivery's health report (`cookieValido` among others). */
export const consultaSaudeRobux = consulta({
  chave: (assinatura: string) => chaves.kdSaude(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `/dashboard/${encodeURIComponent(assinatura)}/kd/saude`),
  opcoes: { intervalo: PERIODO_SAUDE_MS },
});
