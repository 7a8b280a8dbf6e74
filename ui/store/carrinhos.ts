/** Store carts as the ticket collection serves them, and the counts the overview shows. */
import { membros, numeroFinito, texto } from '../kit/json';

export interface ItemCarrinho {
  nome: string;
  quantidade: number;
}

export interface Carrinho {
  id: string;
  status: string;
  /** Cart total in cents; null when the service leaves it out. */
  valorCentavos: number | null;
  itens: ItemCarrinho[];
  autorNome: string;
  autorAvatarUrl: string | null;
  abertoEm: string | null;
}

/** Statuses of a cart that is over: none of these counts as open. */
export const STATUS_ENCERRADOS: readonly string[] = [
  'fechado',
  'cancelado',
  'entregue',
  'expirado',
  'reembolsado',
];

/** A cart that sold: paid, or paid and delivered. */
export const STATUS_VENDIDOS: readonly string[] = ['pago', 'entregue'];

function lerItem(v: unknown): ItemCarrinho | null {
  const i = membros(v);
  const nome = texto(i.nome);
  if (nome === undefined) return null;
  const q = numeroFinito(i.quantidade);
  return { nome, quantidade: q === null ? 1 : q };
}

/** The answer (an array of carts) read member by member; records without an id are dropped. */
export function lerCarrinhos(valor: unknown): Carrinho[] {
  if (!Array.isArray(valor)) return [];
  const lista: Carrinho[] = [];
  for (const v of valor) {
    const c = membros(v);
    const id = texto(c.id);
    if (id === undefined) continue;
    lista.push({
      id,
      status: texto(c.status) ?? '',
      valorCentavos: numeroFinito(c.valor_centavos),
      itens: Array.isArray(c.itens)
        ? c.itens.map(lerItem).filter((i): i is ItemCarrinho => i !== null)
        : [],
      autorNome: texto(c.autor_nome) ?? '',
      autorAvatarUrl: texto(c.autor_avatar_url) ?? null,
      abertoEm: texto(c.aberto_em) ?? null,
    });
  }
  return lista;
}

export interface ContagemCarrinhos {
  /** Carts not over yet. */
  abertos: number;
  /** Carts waiting for the PIX (`aguardando_pagamento`). */
  esperandoPix: number;
  /** Refunds the bot could not make (`reembolso_falhou`). */
  reembolsosFalhos: number;
}

export function contarCarrinhos(lista: readonly Carrinho[]): ContagemCarrinhos {
  let abertos = 0;
  let esperandoPix = 0;
  let reembolsosFalhos = 0;
  for (const c of lista) {
    if (!STATUS_ENCERRADOS.includes(c.status)) abertos++;
    if (c.status === 'aguardando_pagamento') esperandoPix++;
    if (c.status === 'reembolso_falhou') reembolsosFalhos++;
  }
  return { abertos, esperandoPix, reembolsosFalhos };
}

/** "2x Conta, Chave" ("{q}x " only above one); "Carrinho" for an empty cart. */
export function textoDosItens(c: Carrinho): string {
  if (c.itens.length === 0) return 'Carrinho';
  return c.itens.map((i) => (i.quantidade > 1 ? `${i.quantidade}x ${i.nome}` : i.nome)).join(', ');
}

/** The carts that sold, in the order served. */
export function carrinhosVendidos(lista: readonly Carrinho[]): Carrinho[] {
  return lista.filter((c) => STATUS_VENDIDOS.includes(c.status));
}
