/** Which bot's paths and keys a sales page uses: the store bot's, else the Robux bot's. */
import { tiposDoBot, type RegistroAssinatura } from '../core';

export type BotVendas = 'robux' | 'loja';

/** A store bot (also one combined with others) uses the store's records, as the page registry does. */
export function botDeVendas(a: RegistroAssinatura): BotVendas {
  return tiposDoBot(a).market ? 'loja' : 'robux';
}

/** `/dashboard/{id}/kd` or `/dashboard/{id}/kora-store`. */
export function baseDoBot(assinatura: string, bot: BotVendas): string {
  return `/dashboard/${encodeURIComponent(assinatura)}/${bot === 'robux' ? 'kd' : 'kora-store'}`;
}
