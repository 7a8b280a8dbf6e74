/** The reads of AI plans and usage, declared once. */
import { api, chaves, consulta } from '../../core';
import {
  lerPedidosPlano,
  lerPlanoConta,
  lerPlanosIa,
  lerUso,
  type PedidoPlano,
  type PlanoConta,
  type UsoBot,
} from './planos';

/** A bot's usage is read again after 30 s. */
export const FRESCO_USO_MS = 30_000;

/** The AI plans of the shared catalogue read. */
export function planosDoCatalogo(f: { motores_ia: unknown[] } | undefined) {
  return lerPlanosIa(f?.motores_ia ?? []);
}

export const consultaPlanoConta = consulta({
  chave: () => chaves.iaPlanoConta,
  carregar: async (): Promise<PlanoConta> =>
    lerPlanoConta(await api<unknown>('GET', '/dashboard/ia/plano-conta')),
});

export const consultaPedidosPlano = consulta({
  chave: () => chaves.iaPedidosPlano,
  carregar: async (): Promise<PedidoPlano[]> =>
    lerPedidosPlano(await api<unknown>('GET', '/dashboard/ia/planos/pedidos')),
  opcoes: { fresco: 0 },
});

/** One bot's usage. */
export function lerUmUso(assinatura: string): Promise<UsoBot> {
  return api<unknown>(
    'GET',
    `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/ia/uso`,
  ).then(lerUso);
}

export const consultaUso = consulta({
  chave: (assinatura: string) => chaves.iaUso(assinatura),
  carregar: lerUmUso,
  opcoes: { fresco: FRESCO_USO_MS },
});
