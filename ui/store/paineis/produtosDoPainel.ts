/**
 * The one writer of a panel's product list, used by the product's "Painéis" tab,
 * the panel's "Produtos" tab and product creation: the whole ordered list at once,
 * under the catalogue version last read.
 */
import { api, ErroApi } from '../../core';

export const TEXTO_CATALOGO_MUDOU =
  'O catálogo mudou desde que você abriu. Já recarreguei — tente de novo.';

export async function gravarProdutosDoPainel(
  assinatura: string,
  painelId: string,
  version: number,
  produtoIds: readonly string[],
): Promise<void> {
  const caminho = `/dashboard/${encodeURIComponent(assinatura)}/kora-store/paineis/${encodeURIComponent(painelId)}/produtos`;
  try {
    await api('PUT', caminho, { version, produtoIds });
  } catch (e) {
    if (e instanceof ErroApi && e.status === 409)
      throw new Error(TEXTO_CATALOGO_MUDOU, { cause: e });
    throw e;
  }
}
