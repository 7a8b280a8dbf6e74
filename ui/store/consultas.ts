/**
 * Store reads, declared once. The catalogue is parsed here; the other answers are
 * read by the rules of the screens that show them.
 */
import { api, chaves, consulta } from '../core';
import { lerCatalogo, type Catalogo } from './catalogo/modelo';
import { lerPaineisLoja, type PainelLoja } from './paineis/modelo';

/** Today's figures, the recent carts and the sales switch are polled this often where shown. */
export const PERIODO_VENDAS_MS = 30_000;

const loja = (assinatura: string, resto: string): string =>
  `/dashboard/${encodeURIComponent(assinatura)}/kora-store${resto}`;
const daAssinatura = (assinatura: string, resto: string): string =>
  `/dashboard/assinaturas/${encodeURIComponent(assinatura)}${resto}`;

/** GET …/kora-store/catalogo: products, versions, stock and panel membership. */
export const consultaCatalogo = consulta({
  chave: (assinatura: string) => chaves.ksCatalogo(assinatura),
  carregar: async (assinatura: string): Promise<Catalogo> =>
    lerCatalogo(await api<unknown>('GET', loja(assinatura, '/catalogo'))),
});

/** GET …/kora-store/config: the store settings (`version`, `config.*`). */
export const consultaConfigLoja = consulta({
  chave: (assinatura: string) => chaves.ksConfig(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', loja(assinatura, '/config')),
});

/** GET …/metricas?dias=1&metric_type=venda: today's paid sales (`total_periodo` in reais, `eventos_periodo`). */
export const consultaHojeLoja = consulta({
  chave: (assinatura: string) => chaves.ksHoje(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', daAssinatura(assinatura, '/metricas?dias=1&metric_type=venda')),
  opcoes: { intervalo: PERIODO_VENDAS_MS },
});

/**
 * GET …/tickets?limit=50: the newest carts. Its own key: the orders page keeps a
 * longer list under `:todos`, which this short one must not replace.
 */
export const consultaCarrinhosRecentes = consulta({
  chave: (assinatura: string) => chaves.ksCarrinhos(assinatura, 'recentes'),
  carregar: (assinatura: string) =>
    api<unknown>('GET', daAssinatura(assinatura, '/tickets?limit=50')),
  opcoes: { intervalo: PERIODO_VENDAS_MS },
});

/** GET …/kora-store/recuperar/resultados: sales brought back in the last 30 days. */
export const consultaRecuperadasLoja = consulta({
  chave: (assinatura: string) => chaves.ksRecuperarRes(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', loja(assinatura, '/recuperar/resultados')),
});

/** GET …/paineis: the store panels (`tipo` `carrinho`) of the panel collection. */
export const consultaPaineisLoja = consulta({
  chave: (assinatura: string) => chaves.ksPaineis(assinatura),
  carregar: async (assinatura: string): Promise<PainelLoja[]> =>
    lerPaineisLoja(await api<unknown>('GET', daAssinatura(assinatura, '/paineis'))),
});

import { lerMaisVendidos } from './catalogo/vendidos';

/** GET …/kora-store/mais-vendidos?dias=365: units sold per product or version id. */
export const consultaMaisVendidos = consulta({
  chave: (assinatura: string) => chaves.ksTop(assinatura, 365),
  carregar: async (assinatura: string): Promise<Record<string, number>> =>
    lerMaisVendidos(await api<unknown>('GET', loja(assinatura, '/mais-vendidos?dias=365'))),
});
