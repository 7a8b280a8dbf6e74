/** The logs page's reads, one per bot. */
import { api, chaves, consulta } from '../../core';
import { desdeDoPeriodo, type PeriodoLogs } from './logs';

/** Fresh for 15 s, read again every 30 s. */
const OPCOES = { fresco: 15_000, intervalo: 30_000 };

export const consultaLogsRobux = consulta({
  chave: (assinatura: string, p: PeriodoLogs) => chaves.kdLogs(assinatura, p),
  carregar: (assinatura: string, p: PeriodoLogs) =>
    api<unknown>('GET', `/dashboard/${encodeURIComponent(assinatura)}/kd/logs?periodo=${p}`),
  opcoes: OPCOES,
});

export const consultaLogsLoja = consulta({
  chave: (assinatura: string, p: PeriodoLogs) => chaves.ksLogs(assinatura, p),
  carregar: (assinatura: string, p: PeriodoLogs) =>
    api<unknown>(
      'GET',
      `/dashboard/${encodeURIComponent(assinatura)}/kora-store/logs?limit=200&desde=${encodeURIComponent(desdeDoPeriodo(p))}`,
    ),
  opcoes: OPCOES,
});
