/** The store bot's cart list, by the "Abertos"/"Todos" choice. */
import { api, chaves, consulta } from '../../core';

export type EscolhaCarrinhos = 'ativos' | 'todos';

/** GET …/tickets?ativos=…&limit=300: the carts, as served. Each screen sets its own poll. */
export const consultaCarrinhos = consulta({
  chave: (assinatura: string, escolha: EscolhaCarrinhos) => chaves.ksCarrinhos(assinatura, escolha),
  carregar: (assinatura: string, escolha: EscolhaCarrinhos) =>
    api<unknown>(
      'GET',
      `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/tickets?ativos=${escolha === 'ativos' ? 'true' : 'false'}&limit=300`,
    ),
});
