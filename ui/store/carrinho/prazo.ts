/** Store-wide deadlines (idle cart, PIX charge): the box's rules, on top of the panel box's. */
import {
  lerPrazo,
  PRAZO_CARRINHO_PADRAO,
  PRAZO_PIX_PADRAO,
  TEXTO_PRAZO_INVALIDO,
} from '../paineis/regras';

export const TEXTO_PRAZO_SALVO =
  'Prazo salvo. Vale pra todos os painéis que não têm um prazo próprio.';

export type CampoPrazo = 'carrinho_expira_min_padrao' | 'pagamento_expira_min_padrao';

export interface DefinicaoPrazo {
  campo: CampoPrazo;
  secao: string;
  rotulo: string;
  depois: string;
  padrao: number;
}

export const PRAZOS: Record<'carrinho' | 'pix', DefinicaoPrazo> = {
  carrinho: {
    campo: 'carrinho_expira_min_padrao',
    secao: 'Prazo do carrinho',
    rotulo: 'Carrinho parado fecha depois de',
    depois: 'minutos sem confirmar a compra. Fechou, o estoque volta pra loja.',
    padrao: PRAZO_CARRINHO_PADRAO,
  },
  pix: {
    campo: 'pagamento_expira_min_padrao',
    secao: 'Prazo do PIX',
    rotulo: 'PIX vence depois de',
    depois: 'minutos depois de gerar a cobrança.',
    padrao: PRAZO_PIX_PADRAO,
  },
};

/** The stored deadline, or null when unset (anything but a whole number from 1). */
export function prazoGuardado(config: Record<string, unknown>, campo: CampoPrazo): number | null {
  const v = config[campo];
  return typeof v === 'number' && Number.isInteger(v) && v >= 1 ? v : null;
}

/**
 * The typed store deadline as minutes, or the refusal. Unlike a panel's box, an
 * empty one is refused: the store value never goes back to unset from here.
 */
export function conferirPrazo(texto: string): { minutos: number } | { erro: string } {
  const r = lerPrazo(texto);
  if ('erro' in r) return r;
  return r.valor === null ? { erro: TEXTO_PRAZO_INVALIDO } : { minutos: r.valor };
}
