/**
 * Catalogue writes of the product window and the products screen. Every one
 * carries the catalogue `version` last read; the caller re-reads afterwards.
 * Stock items are the goods themselves: the listing is returned to the caller's
 * component state and never stored in the data cache.
 */
import { api, ErroApi } from '../../core';
import { membros, numeroFinito, texto } from '../../kit/json';
import { TEXTO_CATALOGO_MUDOU } from '../paineis/produtosDoPainel';

export const TEXTO_ESTOQUE_AGUARDANDO =
  'O bot ainda não aplicou a última mudança de estoque. Com ele ligado leva segundos: tente de novo daqui a pouco.';

const base = (assinatura: string) => `/dashboard/${encodeURIComponent(assinatura)}/kora-store`;
const doProduto = (assinatura: string, produto: string) =>
  `${base(assinatura)}/produtos/${encodeURIComponent(produto)}`;

/** A stale version becomes the catalogue sentence; the service error stays as the cause. */
async function escrever<T>(fazer: () => Promise<T>): Promise<T> {
  try {
    return await fazer();
  } catch (e) {
    if (e instanceof ErroApi && e.status === 409)
      throw new Error(TEXTO_CATALOGO_MUDOU, { cause: e });
    if (e instanceof ErroApi && e.codigo === 'ESTOQUE_AGUARDANDO_BOT')
      throw new Error(TEXTO_ESTOQUE_AGUARDANDO, { cause: e });
    throw e;
  }
}

function consulta(pares: Record<string, string | number | null>): string {
  const q = new URLSearchParams();
  for (const [k, v] of Object.entries(pares)) if (v !== null) q.set(k, String(v));
  return `?${q.toString()}`;
}

/** POST …/produtos: answers the new catalogue version and the product id. */
export async function criarProduto(
  assinatura: string,
  registro: Record<string, unknown>,
): Promise<{ version: number; id: string }> {
  const r = membros(
    await escrever(() => api<unknown>('POST', `${base(assinatura)}/produtos`, registro)),
  );
  return {
    version: numeroFinito(r.version) ?? numeroFinito(registro.version) ?? 0,
    id: texto(membros(r.produto).id) ?? '',
  };
}

/** PUT …/produtos/{produto}: the full record with `version`. */
export function salvarProduto(
  assinatura: string,
  produto: string,
  corpo: Record<string, unknown>,
): Promise<unknown> {
  return escrever(() => api('PUT', doProduto(assinatura, produto), corpo));
}

export function apagarProduto(
  assinatura: string,
  produto: string,
  version: number,
): Promise<unknown> {
  return escrever(() => api('DELETE', `${doProduto(assinatura, produto)}${consulta({ version })}`));
}

export interface ItemEstoque {
  id: string;
  conteudo: string;
  usado: boolean;
  usadoEm: string | null;
}

export interface ListagemEstoque {
  itens: ItemEstoque[];
  mascarado: boolean;
  truncado: boolean;
  usados: number;
  version: number;
}

export function lerListagem(v: unknown): ListagemEstoque {
  const m = membros(v);
  const itens = Array.isArray(m.itens) ? m.itens : [];
  return {
    itens: itens.map((i) => {
      const x = membros(i);
      return {
        id: texto(x.id) ?? '',
        conteudo: texto(x.conteudo) ?? '',
        usado: x.usado === true,
        usadoEm: texto(x.usadoEm) ?? null,
      };
    }),
    mascarado: m.mascarado === true,
    truncado: m.truncado === true,
    usados: numeroFinito(m.usados) ?? 0,
    version: numeroFinito(m.version) ?? 0,
  };
}

/** GET …/estoque (with `variacao_id` for a version). */
export async function lerEstoque(
  assinatura: string,
  produto: string,
  variacao: string | null,
): Promise<ListagemEstoque> {
  const q = variacao ? consulta({ variacao_id: variacao }) : '';
  return lerListagem(await api<unknown>('GET', `${doProduto(assinatura, produto)}/estoque${q}`));
}

export function adicionarItens(
  assinatura: string,
  produto: string,
  variacao: string | null,
  version: number,
  itens: readonly string[],
): Promise<unknown> {
  const corpo: Record<string, unknown> = { version, itens };
  if (variacao) corpo.variacaoId = variacao;
  return escrever(() => api('POST', `${doProduto(assinatura, produto)}/estoque/itens`, corpo));
}

export function removerItem(
  assinatura: string,
  produto: string,
  variacao: string | null,
  version: number,
  item: string,
): Promise<unknown> {
  const q = consulta({ version, variacao_id: variacao });
  return escrever(() =>
    api(
      'DELETE',
      `${doProduto(assinatura, produto)}/estoque/itens/${encodeURIComponent(item)}${q}`,
    ),
  );
}

export function limparEntregues(
  assinatura: string,
  produto: string,
  variacao: string | null,
  version: number,
): Promise<unknown> {
  const q = consulta({ version, usados: 'true', variacao_id: variacao });
  return escrever(() => api('DELETE', `${doProduto(assinatura, produto)}/estoque/itens${q}`));
}
