/** The reports page's reads: Robux statistics and series, store metrics and best sellers. */
import { api, chaves, consulta } from '../../core';

export type PeriodoRobux = '1d' | '7d' | '30d' | '90d';

const kd = (a: string) => `/dashboard/${encodeURIComponent(a)}/kd`;

/** Robux figures and series are read again every 60 s. */
export const PERIODO_RELATORIO_MS = 60_000;

export const consultaEstatisticas = consulta({
  chave: (assinatura: string, p: PeriodoRobux) => chaves.kdEstat(assinatura, p),
  carregar: (assinatura: string, p: PeriodoRobux) =>
    api<unknown>('GET', `${kd(assinatura)}/estatisticas?periodo=${p}`),
  opcoes: { intervalo: PERIODO_RELATORIO_MS },
});

export const consultaSerie = consulta({
  chave: (assinatura: string, p: PeriodoRobux) => chaves.kdSerie(assinatura, p),
  carregar: (assinatura: string, p: PeriodoRobux) =>
    api<unknown>('GET', `${kd(assinatura)}/estatisticas/serie?periodo=${p}`),
  opcoes: { intervalo: PERIODO_RELATORIO_MS },
});

export const consultaMetricas = consulta({
  chave: (assinatura: string, dias: number) => chaves.ksMetricas(assinatura, dias),
  carregar: (assinatura: string, dias: number) =>
    api<unknown>(
      'GET',
      `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/metricas?dias=${dias}&metric_type=venda`,
    ),
});

export const consultaMaisVendidos = consulta({
  chave: (assinatura: string, dias: number) => chaves.ksTop(assinatura, dias),
  carregar: (assinatura: string, dias: number) =>
    api<unknown>(
      'GET',
      `/dashboard/${encodeURIComponent(assinatura)}/kora-store/mais-vendidos?dias=${dias}`,
    ),
});
