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

const kd = (assinatura: string, resto: string): string =>
  `/dashboard/${encodeURIComponent(assinatura)}/kd${resto}`;

/** GET …/kd/resumo: today's figures (`valorHoje` in reais, counts, `percentualAuto`). */
export const consultaResumoRobux = consulta({
  chave: (assinatura: string) => chaves.kdResumo(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', kd(assinatura, '/resumo')),
});

/** GET …/kd/settings: prices, limits and the two pauses. The pricing page reads it with `fresco` 0. */
export const consultaPrecosRobux = consulta({
  chave: (assinatura: string) => chaves.kdPrecos(assinatura),
  carregar: (assinatura: string) =>
    api<Record<string, unknown>>('GET', kd(assinatura, '/settings')),
});

/**
 * GET …/kd/pagamento: the banks and the one receiving (`bancoAtivo`). Store bots
 * keep theirs here too. Always read fresh: it says whether anyone can pay.
 */
export const consultaPagamento = consulta({
  chave: (assinatura: string) => chaves.kdPagamento(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', kd(assinatura, '/pagamento')),
  opcoes: { fresco: 0 },
});

/** GET …/kd/recuperar/resultados: sales brought back in the last 30 days. */
export const consultaRecuperadasRobux = consulta({
  chave: (assinatura: string) => chaves.kdRecuperarRes(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', kd(assinatura, '/recuperar/resultados')),
});

/** GET …/kd/grupo: the payout group (`config`: chosen group and limits; `status`: what the bot found). */
export const consultaGrupoRobux = consulta({
  chave: (assinatura: string) => chaves.kdGrupo(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', kd(assinatura, '/grupo')),
});

/** GET …/kd/estoque: the connected stock account and how long its balance lasts. */
export const consultaEstoqueRobux = consulta({
  chave: (assinatura: string) => chaves.kdEstoque(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', kd(assinatura, '/estoque')),
});

/**
 * GET …/kd/loja/jogos: the Game Pass catalogue, also read by the coupons for
 * game names (`/kd/catalogo`): both answers carry `jogos` with `jogo`.
 */
export const consultaJogosRobux = consulta({
  chave: (assinatura: string) => chaves.kdCatalogo(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', kd(assinatura, '/loja/jogos')),
});

/** The Robux bot's base path, for writes (ids encoded). */
export function caminhoKd(assinatura: string, resto: string): string {
  return kd(assinatura, resto);
}
