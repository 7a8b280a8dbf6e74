/**
 * The product's own Discord card: adding blocks to its ordered list, how the
 * preview groups the list, the posting watch's verdict and the card save.
 */
import { api, ErroApi } from '../../core';
import {
  ehParte,
  LIMITES_CARTAO_PRODUTO,
  novoBloco,
  semPartes,
  type ItemCartao,
  type TipoBloco,
} from '../../discord';
import { mesmoJson } from '../../kit/json';
import type { Postagem, Produto } from '../catalogo/modelo';

export const COR_CARTAO = '#A5A5A5';

/** Whether one more block of this type fits (10 blocks, 2 button blocks). */
export function podeAdicionar(itens: readonly ItemCartao[], tipo: TipoBloco): boolean {
  const blocos = semPartes(itens);
  if (blocos.length >= LIMITES_CARTAO_PRODUTO.blocos) return false;
  return (
    tipo !== 'botoes' ||
    blocos.filter((b) => b.tipo === 'botoes').length < LIMITES_CARTAO_PRODUTO.botoes
  );
}

/** A new block goes just before the price (at the end without one); null at the limits. */
export function inserirBloco(itens: readonly ItemCartao[], tipo: TipoBloco): ItemCartao[] | null {
  if (!podeAdicionar(itens, tipo)) return null;
  const i = itens.findIndex((x) => x.tipo === 'preco');
  const novo = novoBloco(tipo);
  return i < 0 ? [...itens, novo] : [...itens.slice(0, i), novo, ...itens.slice(i)];
}

/**
 * The block editor appends new blocks; the card wants them before the price. A
 * list that grew by one block at its end gets that block moved.
 */
export function novoAntesDoPreco(antes: readonly ItemCartao[], depois: ItemCartao[]): ItemCartao[] {
  if (depois.length !== antes.length + 1 || !antes.every((x, i) => x === depois[i])) return depois;
  const novo = depois[depois.length - 1];
  const i = antes.findIndex((x) => x.tipo === 'preco');
  if (!novo || ehParte(novo) || i < 0) return depois;
  return [...antes.slice(0, i), novo, ...antes.slice(i)];
}

export type GrupoPrevia =
  | { tipo: 'cabecalho'; itens: ItemCartao[] }
  | { tipo: 'botoes'; itens: ItemCartao[] }
  | { tipo: 'item'; item: ItemCartao };

const ehBotao = (x: ItemCartao) =>
  x.tipo === 'comprar' || x.tipo === 'estoque' || x.tipo === 'botoes';

/**
 * The preview's pieces in order: consecutive buttons (buy, stock, button blocks)
 * share a row; `titulo` directly followed by `descricao` is one header (beside
 * the corner image). Hidden items are left out first.
 */
export function agruparPrevia(
  itens: readonly ItemCartao[],
  mostrar: (x: ItemCartao) => boolean,
): GrupoPrevia[] {
  const grupos: GrupoPrevia[] = [];
  const visiveis = itens.filter(mostrar);
  for (let i = 0; i < visiveis.length; i++) {
    const x = visiveis[i] as ItemCartao;
    const ultimo = grupos[grupos.length - 1];
    if (ehBotao(x)) {
      if (ultimo?.tipo === 'botoes') ultimo.itens.push(x);
      else grupos.push({ tipo: 'botoes', itens: [x] });
    } else if (x.tipo === 'titulo') {
      const seguinte = visiveis[i + 1];
      if (seguinte?.tipo === 'descricao') {
        grupos.push({ tipo: 'cabecalho', itens: [x, seguinte] });
        i++;
      } else grupos.push({ tipo: 'cabecalho', itens: [x] });
    } else {
      grupos.push({ tipo: 'item', item: x });
    }
  }
  return grupos;
}

/**
 * One read of the posting watch against the posting read just before the action:
 * it ends when the message id changed (even to null after `tirar`) or when an
 * error is set that differs from the one before (a stale error must not end it).
 */
export function respostaDoBot(antes: Postagem, agora: Postagem): boolean {
  if (agora.mensagemId !== antes.mensagemId) return true;
  return agora.erro !== null && agora.erro !== antes.erro;
}

export const VIGIA_LEITURAS = 10;
export const VIGIA_INTERVALO_MS = 2000;

/** What the card editor holds besides the shared name, emoji and description. */
export interface CartaoEditado {
  imagemUrl: string;
  thumbnailUrl: string;
  embedCor: string;
  itens: ItemCartao[];
}

export function cartaoDoProduto(p: Produto, itens: ItemCartao[]): CartaoEditado {
  return {
    imagemUrl: p.imagemUrl ?? '',
    thumbnailUrl: p.thumbnailUrl ?? '',
    embedCor: p.embedCor ?? COR_CARTAO,
    itens,
  };
}

/** The card members as stored, for comparing two reads. */
function cardGuardado(p: Produto): unknown {
  return [p.imagemUrl ?? null, p.thumbnailUrl ?? null, p.embedCor ?? null, p.blocos];
}

/** The stored card did not change since `inicio` was read (the shared fields aside). */
export function mesmoCard(inicio: Produto, agora: Produto): boolean {
  return mesmoJson(cardGuardado(inicio), cardGuardado(agora));
}

/**
 * The editor's card over a fresher stored one: members the owner left as they
 * were take the fresh value, edited ones keep the edit (so a retry after another
 * device's save neither drops the edits nor undoes that device's other changes).
 */
export function sobreCartaoNovo(
  base: CartaoEditado,
  editado: CartaoEditado,
  novo: CartaoEditado,
): CartaoEditado {
  const r = { ...editado };
  for (const k of ['imagemUrl', 'thumbnailUrl', 'embedCor', 'itens'] as const) {
    if (mesmoJson(base[k], editado[k])) (r as Record<typeof k, unknown>)[k] = novo[k];
  }
  return r;
}

const vazioNulo = (t: string): string | null => (t.trim() === '' ? null : t.trim());

/** PATCH …/produtos/{id}/card: names and texts trimmed, empty emoji and images as null. */
export async function salvarCard(
  assinatura: string,
  produto: string,
  version: number,
  c: CartaoEditado,
  comp: { nome: string; emoji: string; descricao: string },
  textoConflito: string,
): Promise<void> {
  try {
    await api(
      'PATCH',
      `/dashboard/${encodeURIComponent(assinatura)}/kora-store/produtos/${encodeURIComponent(produto)}/card`,
      {
        version,
        nome: comp.nome.trim(),
        emoji: comp.emoji === '' ? null : comp.emoji,
        descricao: comp.descricao.trim(),
        imagemUrl: vazioNulo(c.imagemUrl),
        thumbnailUrl: vazioNulo(c.thumbnailUrl),
        embedCor: c.embedCor,
        blocos: c.itens,
      },
    );
  } catch (e) {
    if (e instanceof ErroApi && e.status === 409) throw new Error(textoConflito, { cause: e });
    throw e;
  }
}

export type AcaoPostagem = 'postar' | 'atualizar' | 'tirar';

export const SUCESSO_POSTAGEM: Record<AcaoPostagem, string> = {
  postar: 'Pedido enviado: o bot posta o cartão em segundos.',
  atualizar: 'Pedido enviado: o bot atualiza o cartão.',
  tirar: 'Pedido enviado: o bot tira o cartão do Discord.',
};

/** POST …/produtos/{id}/postagem. */
export async function pedirPostagem(
  assinatura: string,
  produto: string,
  acao: AcaoPostagem,
  canalId?: string,
): Promise<void> {
  try {
    await api(
      'POST',
      `/dashboard/${encodeURIComponent(assinatura)}/kora-store/produtos/${encodeURIComponent(produto)}/postagem`,
      acao === 'postar' ? { acao, canalId } : { acao },
    );
  } catch (e) {
    if (e instanceof ErroApi && e.codigo === 'COMANDO_JA_PENDENTE')
      throw new Error('Já tem um pedido desse produto na fila. O bot executa em segundos.', {
        cause: e,
      });
    throw e;
  }
}
