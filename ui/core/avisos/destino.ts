import type { Rota } from '../tipos';
import type { Destino } from './avisos';

/** Where a notice's click leads; old page names are mapped by the bot frame's registry. */
export function rotaDoDestino(destino: Destino): Rota {
  if (destino.abrir === 'ia-planos') {
    return { tela: 'ia', planos: destino.bot };
  }
  const rota: Rota = { tela: 'bot', id: destino.bot, voltar: 'dozi' };
  if (destino.abrir) rota.abrir = destino.abrir;
  return rota;
}
