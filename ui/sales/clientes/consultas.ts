/** The customers page's reads: recent buyers and the block list. */
import { api, chaves, consulta } from '../../core';
import { baseDoBot, type BotVendas } from '../base';

const chave = (bot: BotVendas) => (bot === 'robux' ? chaves.kdClientes : chaves.ksClientes);

/** GET {base}/clientes/recentes?limit=20. */
export const consultaClientesRecentes = consulta({
  chave: (assinatura: string, bot: BotVendas) => chave(bot)(assinatura, 'recentes'),
  carregar: (assinatura: string, bot: BotVendas) =>
    api<unknown>('GET', `${baseDoBot(assinatura, bot)}/clientes/recentes?limit=20`),
});

/** Re-read of the block list. */
export const PERIODO_BLOQUEADOS_MS = 30_000;

/** GET {base}/blacklist. */
export const consultaBloqueados = consulta({
  chave: (assinatura: string, bot: BotVendas) => chave(bot)(assinatura, 'blacklist'),
  carregar: (assinatura: string, bot: BotVendas) =>
    api<unknown>('GET', `${baseDoBot(assinatura, bot)}/blacklist`),
  opcoes: { intervalo: PERIODO_BLOQUEADOS_MS },
});

/** GET {base}/clientes?q=: one customer or nothing (not cached: every Enter asks). */
export function buscarCliente(assinatura: string, bot: BotVendas, q: string): Promise<unknown> {
  return api<unknown>('GET', `${baseDoBot(assinatura, bot)}/clientes?q=${encodeURIComponent(q)}`);
}
