/** Coupon reads of both selling bots, declared once. */
import { api, chaves, consulta } from '../../core';
import { lerCuponsLoja, lerDescontosRobux } from './cupons';

export const caminhoCupons = (assinatura: string): string =>
  `/dashboard/${encodeURIComponent(assinatura)}/kora-store/cupons`;
export const caminhoDescontos = (assinatura: string): string =>
  `/dashboard/${encodeURIComponent(assinatura)}/kd/promocoes/descontos`;

/** GET …/kora-store/cupons: the store's coupons (re-read on opening). */
export const consultaCuponsLoja = consulta({
  chave: (assinatura: string) => chaves.ksCupons(assinatura),
  carregar: async (assinatura: string) =>
    lerCuponsLoja(await api<unknown>('GET', caminhoCupons(assinatura))),
  opcoes: { fresco: 0 },
});

/** GET …/kd/promocoes/descontos: coupons and automatic discounts of the Robux bot. */
export const consultaDescontosRobux = consulta({
  chave: (assinatura: string) => chaves.kdDescontos(assinatura),
  carregar: async (assinatura: string) =>
    lerDescontosRobux(await api<unknown>('GET', caminhoDescontos(assinatura))),
  opcoes: { fresco: 0 },
});

/** GET …/kd/catalogo: the Robux bot's games (names only matter here). */
export const consultaJogosRobux = consulta({
  chave: (assinatura: string) => chaves.kdCatalogo(assinatura),
  carregar: async (assinatura: string): Promise<string[]> => {
    const v = await api<unknown>('GET', `/dashboard/${encodeURIComponent(assinatura)}/kd/catalogo`);
    const jogos = typeof v === 'object' && v !== null && 'jogos' in v ? v.jogos : null;
    return Array.isArray(jogos)
      ? jogos.flatMap((j: unknown) =>
          typeof j === 'object' && j !== null && 'jogo' in j && typeof j.jogo === 'string'
            ? [j.jogo]
            : [],
        )
      : [];
  },
});
