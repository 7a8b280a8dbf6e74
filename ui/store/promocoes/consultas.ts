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
