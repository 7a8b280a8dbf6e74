import { api, chaves, consulta } from '../../core';
import { listaDeFaturas, type Fatura } from './faturas';

/** The account's invoices straight from the service (the renewal's pending PIX reads it uncached). */
export async function lerFaturas(): Promise<Fatura[]> {
  return listaDeFaturas(await api<unknown>('GET', '/dashboard/faturas'));
}

/** Invoices tab: always read again when it opens. */
export const consultaFaturas = consulta({
  chave: () => chaves.faturas,
  carregar: lerFaturas,
  opcoes: { fresco: 0 },
});

/** Status of an order (`pendente`, `pago`, …); null when the answer has none. */
export async function lerStatusPedido(orderId: string): Promise<string | null> {
  const r = await api<unknown>('GET', `/checkout/${encodeURIComponent(orderId)}`);
  const status = typeof r === 'object' && r !== null ? (r as { status?: unknown }).status : null;
  return typeof status === 'string' && status !== '' ? status : null;
}
