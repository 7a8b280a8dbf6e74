/** Texts of the sale alerts. */
import { dinheiro, lerData, numero } from '../../kit/formato';

/** "{a}", "{a} e {b}", "{a}, {b} e mais {n}"; empty names left out. */
export function juntarNomes(nomes: readonly string[]): string {
  const lista = nomes.filter((n) => n.trim() !== '');
  if (lista.length <= 2) return lista.join(' e ');
  return `${lista[0] ?? ''}, ${lista[1] ?? ''} e mais ${lista.length - 2}`;
}

/** A Robux or Game Pass order, as the lists answer it. */
export interface PedidoRobux {
  numero?: unknown;
  tipo?: 'robux' | 'gamepass';
  clienteDiscord?: unknown;
  nickRoblox?: unknown;
  robux?: unknown;
  itens?: unknown;
  valor?: unknown;
  status?: unknown;
  quando?: unknown;
}

function textoOuVazio(v: unknown): string {
  return typeof v === 'string' ? v : '';
}

/** What was bought: "1.000 Robux" for Robux orders, `itens` for Game Pass orders. */
export function itemDoPedido(p: PedidoRobux): string {
  if (p.tipo === 'robux' || (p.tipo === undefined && typeof p.robux === 'number')) {
    return typeof p.robux === 'number' ? `${numero(p.robux)} Robux` : '';
  }
  return textoOuVazio(p.itens);
}

function valorDe(p: PedidoRobux): number {
  return typeof p.valor === 'number' && Number.isFinite(p.valor) ? p.valor : 0;
}

/** Milliseconds of an order's `quando` (zone-less = UTC); unreadable ones sort last. */
function instanteDe(p: PedidoRobux): number {
  const d = typeof p.quando === 'string' ? lerData(p.quando) : null;
  return d ? d.getTime() : Number.NEGATIVE_INFINITY;
}

/**
 * Both lists merged newest first. `quando` is compared as a moment, since the
 * service mixes zone forms ("…Z", "-03:00", none) that text order gets wrong;
 * equal moments keep text order.
 */
export function juntarPedidos(robux: unknown, gamepass: unknown): PedidoRobux[] {
  const marcar = (lista: unknown, tipo: 'robux' | 'gamepass'): PedidoRobux[] =>
    Array.isArray(lista)
      ? lista
          .filter((x): x is Record<string, unknown> => typeof x === 'object' && x !== null)
          .map((x) => ({ ...x, tipo }))
      : [];
  return [...marcar(robux, 'robux'), ...marcar(gamepass, 'gamepass')].sort((a, b) => {
    const ta = instanteDe(a);
    const tb = instanteDe(b);
    if (ta !== tb) return ta < tb ? 1 : -1;
    const qa = textoOuVazio(a.quando);
    const qb = textoOuVazio(b.quando);
    return qa < qb ? 1 : qa > qb ? -1 : 0;
  });
}

export interface TextoAlerta {
  titulo: string;
  corpo: string;
}

/** The alert of `delta` new Robux orders, from the newest orders first. */
export function alertaRobux(bot: string, novos: readonly PedidoRobux[]): TextoAlerta {
  const aguardando = (p: PedidoRobux) => p.status === 'aguardando_pagamento';
  const titulo = novos.length > 0 && novos.every(aguardando) ? 'Pedido novo' : 'Venda nova';
  if (novos.length === 0) return { titulo, corpo: `${bot}: pedido novo` };
  if (novos.length === 1) {
    const p = novos[0] as PedidoRobux;
    const item = itemDoPedido(p) || 'pedido';
    let corpo = `${bot}: ${item} por ${dinheiro(valorDe(p))}`;
    const cliente = textoOuVazio(p.clienteDiscord) || textoOuVazio(p.nickRoblox);
    if (cliente) corpo += ` · ${cliente}`;
    if (aguardando(p)) corpo += ' · esperando o PIX';
    return { titulo, corpo };
  }
  const total = novos.reduce((s, p) => s + valorDe(p), 0);
  const itens = juntarNomes(novos.map(itemDoPedido));
  return {
    titulo,
    corpo: `${bot}: ${novos.length} pedidos · ${dinheiro(total)} · ${itens}`,
  };
}

/** Per-product counts sold today. */
export type Contagens = Record<string, number>;

/** Adds up `quantidade` per `nome` (or `produto` when there is no name). */
export function contagensMaisVendidos(lista: unknown): Contagens {
  const tabela: Contagens = {};
  if (!Array.isArray(lista)) return tabela;
  for (const x of lista) {
    if (typeof x !== 'object' || x === null) continue;
    const r = x as Record<string, unknown>;
    const nome = textoOuVazio(r.nome) || textoOuVazio(r.produto);
    const q = typeof r.quantidade === 'number' && Number.isFinite(r.quantidade) ? r.quantidade : 0;
    tabela[nome] = (tabela[nome] ?? 0) + q;
  }
  return tabela;
}

/** The store alert: products whose count grew since the previous table. */
export function alertaLoja(
  bot: string,
  delta: number,
  valor: number,
  antes: Contagens,
  agora: Contagens,
): TextoAlerta {
  const cresceram: string[] = [];
  for (const [nome, n] of Object.entries(agora)) {
    const k = n - (antes[nome] ?? 0);
    if (k > 0 && nome.trim() !== '') cresceram.push(k > 1 ? `${k}x ${nome}` : nome);
  }
  const lista =
    cresceram.length > 0 ? juntarNomes(cresceram) : delta === 1 ? '1 venda' : `${delta} vendas`;
  return { titulo: 'Venda nova', corpo: `${bot}: ${lista} por ${dinheiro(valor)}` };
}

/** When the details could not be read. */
export function alertaSimples(bot: string, delta: number): TextoAlerta {
  return {
    titulo: 'Venda nova',
    corpo: delta === 1 ? `${bot}: pedido novo` : `${bot}: ${delta} pedidos novos`,
  };
}
