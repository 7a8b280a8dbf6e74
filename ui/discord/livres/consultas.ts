/**
 * The free-message library of a bot, declared once per source (each with its
 * path and key; the bot's systems choose one), always revalidated. Ids go
 * through encodeURIComponent.
 */
import { api, chaves, consulta, type Consulta } from '../../core';
import { lerBiblioteca, type Biblioteca, type Fonte } from './livres';

/** The library's path for a source. */
export function baseDe(fonte: Fonte, assinatura: string): string {
  const a = encodeURIComponent(assinatura);
  switch (fonte) {
    case 'robux':
      return `/dashboard/${a}/kd/mensagens-personalizadas`;
    case 'loja':
      return `/dashboard/${a}/kora-store/embeds`;
    case 'outro':
      return `/dashboard/assinaturas/${a}/mensagens-livres`;
  }
}

const ler =
  (fonte: Fonte) =>
  async (assinatura: string): Promise<Biblioteca> =>
    lerBiblioteca(fonte, await api<unknown>('GET', baseDe(fonte, assinatura)));

export const consultaMensagensRobux = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.kdMensagens(assinatura),
  carregar: ler('robux'),
  opcoes: { fresco: 0 },
});

export const consultaEmbedsLoja = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.ksEmbeds(assinatura),
  carregar: ler('loja'),
  opcoes: { fresco: 0 },
});

export const consultaMensagensLivres = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.tkMensagens(assinatura),
  carregar: ler('outro'),
  opcoes: { fresco: 0 },
});

export const CONSULTA_DA_FONTE: Record<Fonte, Consulta<[string], Biblioteca>> = {
  robux: consultaMensagensRobux,
  loja: consultaEmbedsLoja,
  outro: consultaMensagensLivres,
};
