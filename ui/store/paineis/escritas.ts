/**
 * The panel writes: the collection record (create, message, posting channel,
 * delete), the bot's command queue, the per-panel look of a product and the
 * panel rules. Each carries its own failure sentence; none re-reads by itself
 * except the rules writer, whose re-reads follow every attempt.
 */
import { api, chaves, ErroApi, invalidar, invalidarConsulta, lerConsulta } from '../../core';
import { consultaConfigLoja } from '../consultas';
import { caminhoRegras, consultaRegrasPainel } from './consultas';
import type { PainelLoja } from './modelo';
import { TEXTO_CATALOGO_MUDOU } from './produtosDoPainel';
import type { RegrasPainel } from './regras';

export const TEXTO_LOJA_MUDOU = 'Alguém salvou a loja antes. Recarreguei — tente de novo.';

const colecao = (assinatura: string): string =>
  `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/paineis`;
const doPainel = (assinatura: string, painel: string): string =>
  `${colecao(assinatura)}/${encodeURIComponent(painel)}`;

const conflito = (e: unknown): boolean => e instanceof ErroApi && e.status === 409;

/** POST a new store panel; resolves with its id. */
export async function criarPainel(
  assinatura: string,
  campos: { nome: string; titulo: string; emoji: string | null },
): Promise<string> {
  const novo = await api<unknown>('POST', colecao(assinatura), {
    tipo: 'carrinho',
    nome: campos.nome,
    embed_titulo: campos.titulo,
    embed_emoji: campos.emoji,
    embed_descricao: 'Escolha o produto abaixo.',
    botao_texto: '🛒 Comprar',
  });
  const id = typeof novo === 'object' && novo !== null && 'id' in novo ? novo.id : null;
  return typeof id === 'string' || typeof id === 'number' ? String(id) : '';
}

/** The message fields a panel's "Mensagem" tab edits. */
export type MensagemPainel = Pick<
  PainelLoja,
  | 'embed_titulo'
  | 'embed_emoji'
  | 'embed_descricao'
  | 'embed_cor'
  | 'embed_imagem'
  | 'thumbnail_url'
  | 'embed_rodape'
  | 'blocos'
  | 'botao_texto'
  | 'botao_estilo'
  | 'botao_emoji'
  | 'canal_destino_id'
>;

const vazioNulo = (v: string | null): string | null => (v === null || v.trim() === '' ? null : v);

/** PATCH the message; emoji, images and footer go as null when empty. Last save wins. */
export function salvarMensagem(
  assinatura: string,
  painel: string,
  m: MensagemPainel,
): Promise<unknown> {
  return api('PATCH', doPainel(assinatura, painel), {
    ...m,
    embed_emoji: vazioNulo(m.embed_emoji),
    embed_imagem: vazioNulo(m.embed_imagem),
    thumbnail_url: vazioNulo(m.thumbnail_url),
    embed_rodape: vazioNulo(m.embed_rodape),
    botao_emoji: vazioNulo(m.botao_emoji),
    canal_destino_id: vazioNulo(m.canal_destino_id),
  });
}

export type ComandoPainel = 'publicar' | 'atualizar' | 'despublicar';

/**
 * Queues a command for the bot and resolves on the queue's answer (the bot
 * carries it out on its own). Posting to a channel other than the saved one
 * saves it first.
 */
export async function comandarPainel(
  assinatura: string,
  painel: Pick<PainelLoja, 'id' | 'canal_destino_id'>,
  acao: ComandoPainel,
  canal?: string,
): Promise<void> {
  if (acao === 'publicar' && canal && canal !== painel.canal_destino_id)
    await api('PATCH', doPainel(assinatura, painel.id), { canal_destino_id: canal });
  await api('POST', `${doPainel(assinatura, painel.id)}/comandos`, {
    acao,
    parametro: acao === 'publicar' ? { canal_id: canal ?? null } : null,
  });
}

/** Deletes a panel, taking its message off Discord first when posted (that failure is ignored). */
export async function apagarPainel(
  assinatura: string,
  painel: Pick<PainelLoja, 'id' | 'mensagem_id' | 'canal_destino_id'>,
): Promise<void> {
  if (painel.mensagem_id)
    await comandarPainel(assinatura, painel, 'despublicar').catch(() => undefined);
  await api('DELETE', doPainel(assinatura, painel.id));
  invalidar(chaves.ksPaineis(assinatura));
}

/** A product's look inside one panel; all three null = the product's own. */
export async function gravarVisual(
  assinatura: string,
  painel: string,
  produto: string,
  version: number,
  visual: { nome: string | null; emoji: string | null; descricao: string | null },
): Promise<void> {
  const caminho = `/dashboard/${encodeURIComponent(assinatura)}/kora-store/paineis/${encodeURIComponent(painel)}/produtos/${encodeURIComponent(produto)}/visual`;
  try {
    await api('PUT', caminho, { version, ...visual });
  } catch (e) {
    if (conflito(e)) throw new Error(TEXTO_CATALOGO_MUDOU, { cause: e });
    throw e;
  }
}

/**
 * PATCHes the changed rules under the rules version. After every attempt the
 * store settings and this panel's rules go stale, the rules are read again and
 * the all-panels entry goes stale.
 */
export async function mudarRegras(
  assinatura: string,
  painel: string,
  version: number,
  mudancas: Partial<RegrasPainel>,
): Promise<void> {
  try {
    await api('PATCH', caminhoRegras(assinatura, painel), { version, ...mudancas });
  } catch (e) {
    if (conflito(e)) throw new Error(TEXTO_LOJA_MUDOU, { cause: e });
    throw e;
  } finally {
    invalidarConsulta(consultaConfigLoja, assinatura);
    invalidarConsulta(consultaRegrasPainel, assinatura, painel);
    await lerConsulta(consultaRegrasPainel, assinatura, painel).catch(() => undefined);
    invalidar(chaves.ksRegrasTodos(assinatura));
  }
}
