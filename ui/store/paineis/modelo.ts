/**
 * Store panels: the `carrinho` records of the subscription's panel collection
 * (ticket panels share it and are left out here).
 */
import { membros, texto } from '../../kit/json';
import type { Catalogo, Produto } from '../catalogo/modelo';

export interface PainelLoja {
  id: string;
  nome: string;
  embed_titulo: string;
  embed_emoji: string | null;
  embed_descricao: string;
  embed_cor: string;
  embed_imagem: string | null;
  thumbnail_url: string | null;
  embed_rodape: string | null;
  blocos: unknown[];
  botao_texto: string;
  botao_estilo: string;
  botao_emoji: string | null;
  canal_destino_id: string | null;
  publicado_canal_id: string | null;
  mensagem_id: string | null;
  updated_at: string | null;
}

const textoOuNulo = (v: unknown): string | null => texto(v) ?? null;

function lerPainel(v: unknown): PainelLoja {
  const m = membros(v);
  return {
    id: texto(m.id) ?? '',
    nome: texto(m.nome) ?? '',
    embed_titulo: texto(m.embed_titulo) ?? '',
    embed_emoji: textoOuNulo(m.embed_emoji),
    embed_descricao: texto(m.embed_descricao) ?? '',
    embed_cor: texto(m.embed_cor) ?? '',
    embed_imagem: textoOuNulo(m.embed_imagem),
    thumbnail_url: textoOuNulo(m.thumbnail_url),
    embed_rodape: textoOuNulo(m.embed_rodape),
    blocos: Array.isArray(m.blocos) ? m.blocos : [],
    botao_texto: texto(m.botao_texto) ?? '',
    botao_estilo: texto(m.botao_estilo) ?? 'success',
    botao_emoji: textoOuNulo(m.botao_emoji),
    canal_destino_id: textoOuNulo(m.canal_destino_id),
    publicado_canal_id: textoOuNulo(m.publicado_canal_id),
    mensagem_id: textoOuNulo(m.mensagem_id),
    updated_at: textoOuNulo(m.updated_at),
  };
}

/** The store panels of a panel-collection answer, in the order served. */
export function lerPaineisLoja(v: unknown): PainelLoja[] {
  const lista = Array.isArray(v) ? v : [];
  return lista.filter((p) => membros(p).tipo === 'carrinho').map(lerPainel);
}

/** The name shown for a panel: its title trimmed, else its short name. */
export function nomeDoPainel(p: Pick<PainelLoja, 'embed_titulo' | 'nome'>): string {
  return p.embed_titulo.trim() || p.nome;
}

/** A panel's products in its own order (`painelOrdem`, missing = 0; ties keep catalogue order). */
export function produtosDoPainel(catalogo: Catalogo, painelId: string): Produto[] {
  return catalogo.produtos
    .map((p, i) => ({ p, i }))
    .filter(({ p }) => p.painelIds.includes(painelId))
    .sort(
      (a, b) => (a.p.painelOrdem[painelId] ?? 0) - (b.p.painelOrdem[painelId] ?? 0) || a.i - b.i,
    )
    .map(({ p }) => p);
}
