/** The roles page's read of the staff roles. */
import { api, chaves, consulta } from '../../core';
import { baseDoBot, type BotVendas } from '../base';

export function caminhoEquipe(assinatura: string, bot: BotVendas): string {
  return `${baseDoBot(assinatura, bot)}/equipe/cargos`;
}

/** GET {base}/equipe/cargos, read again on opening. */
export const consultaEquipe = consulta({
  // The key names the path with the raw id (a key, not a request).
  chave: (assinatura: string, bot: BotVendas) =>
    chaves.equipe(
      `/dashboard/${assinatura}/${bot === 'robux' ? 'kd' : 'kora-store'}/equipe/cargos`,
    ),
  carregar: (assinatura: string, bot: BotVendas) =>
    api<unknown>('GET', caminhoEquipe(assinatura, bot)),
  opcoes: { fresco: 0 },
});

export function caminhoCargosGastoRobux(assinatura: string): string {
  return `${baseDoBot(assinatura, 'robux')}/promocoes/cargos`;
}

export function caminhoCargosGastoLoja(assinatura: string): string {
  return `${baseDoBot(assinatura, 'loja')}/cargos-gasto`;
}

/** GET /dashboard/{a}/kd/promocoes/cargos, read again on opening. */
export const consultaCargosGastoRobux = consulta({
  chave: (assinatura: string) => chaves.kdCargosGasto(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', caminhoCargosGastoRobux(assinatura)),
  opcoes: { fresco: 0 },
});

/** GET /dashboard/{a}/kora-store/cargos-gasto, read again on opening. */
export const consultaCargosGastoLoja = consulta({
  chave: (assinatura: string) => chaves.ksCargosGasto(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', caminhoCargosGastoLoja(assinatura)),
  opcoes: { fresco: 0 },
});
