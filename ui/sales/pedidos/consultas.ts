/** The Robux bot's order lists, one read per kind. */
import { api, chaves, consulta } from '../../core';

const pedidos = (assinatura: string, tipo: 'robux' | 'gamepass'): string =>
  `/dashboard/${encodeURIComponent(assinatura)}/kd/pedidos?tipo=${tipo}`;

/** GET …/kd/pedidos?tipo=robux: Robux orders, as served. Each screen sets its own poll. */
export const consultaPedidosRobux = consulta({
  chave: (assinatura: string) => chaves.kdPedidosRobux(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', pedidos(assinatura, 'robux')),
});

/** GET …/kd/pedidos?tipo=gamepass: Game Pass orders, as served. */
export const consultaPedidosGamepass = consulta({
  chave: (assinatura: string) => chaves.kdPedidosGp(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', pedidos(assinatura, 'gamepass')),
});
