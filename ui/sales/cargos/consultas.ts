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
