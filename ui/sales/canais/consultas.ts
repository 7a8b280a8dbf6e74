/** Reads of the "Canais" page: the log channels of each selling bot and the Robux order space. */
import { api, chaves, consulta } from '../../core';

// The key carries the events path as the service spells it (raw id, so it stays readable).
const caminho = (assinatura: string, area: string) =>
  `/dashboard/${assinatura}/${area}/canais/eventos`;

/** GET …/kd/canais/eventos: the Robux bot's log channels. */
export const consultaEventosRobux = consulta({
  chave: (assinatura: string) => chaves.eventos(caminho(assinatura, 'kd')),
  carregar: (assinatura: string) =>
    api<unknown>('GET', caminho(encodeURIComponent(assinatura), 'kd')),
});

/** GET …/kora-store/canais/eventos: the store bot's log channels. */
export const consultaEventosLoja = consulta({
  chave: (assinatura: string) => chaves.eventos(caminho(assinatura, 'kora-store')),
  carregar: (assinatura: string) =>
    api<unknown>('GET', caminho(encodeURIComponent(assinatura), 'kora-store')),
});

/** GET …/kd/canais/estrutura-pedidos: where each Robux order lives (no version). */
export const consultaEstrutura = consulta({
  chave: (assinatura: string) => chaves.kdEstruturaPedidos(assinatura),
  carregar: (assinatura: string) =>
    api<unknown>('GET', `/dashboard/${encodeURIComponent(assinatura)}/kd/canais/estrutura-pedidos`),
});
