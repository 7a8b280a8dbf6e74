/** The Robux orders page's rules: the merged list, kinds, tabs, actions and the spreadsheet. */
import { itemDoPedido, juntarPedidos } from '../../core';
import { diaEHora, lerData } from '../../kit/formato';
import { numeroFinito, texto } from '../../kit/json';
import type { Celula } from '../../kit/planilha';
import { camposDeBusca, casaNormalizada, normalizarBusca } from '../busca';
import { palavrasDoStatus, statusNoGrupo } from './status';

export type TipoPedido = 'grupo' | 'gamepass' | 'loja';

export const TIPOS: Readonly<Record<TipoPedido, { nome: string; etiqueta: string }>> = {
  grupo: { nome: 'Robux pelo grupo', etiqueta: 'Grupo' },
  gamepass: { nome: 'Robux por Game Pass', etiqueta: 'Game Pass' },
  loja: { nome: 'Game Pass da loja', etiqueta: 'Loja' },
};

export interface Pedido {
  lista: 'robux' | 'gamepass';
  numero: string;
  cliente: string;
  clienteId: string;
  avatarUrl: string | null;
  nick: string;
  oQue: string;
  valor: number | null;
  status: string;
  quando: string | null;
  entregueEm: string | null;
  grupo: boolean;
  passUrl: string | null;
  perfilUrl: string | null;
}

/** Both lists merged newest first (the sale alerts use the same order). */
export function lerPedidos(robux: unknown, gamepass: unknown): Pedido[] {
  return juntarPedidos(robux, gamepass).map((p) => {
    const r = p as Record<string, unknown>;
    const lista = p.tipo === 'gamepass' ? 'gamepass' : 'robux';
    const n = r.numero;
    return {
      lista,
      numero: typeof n === 'number' ? String(n) : (texto(n) ?? ''),
      cliente: texto(r.clienteDiscord) ?? '',
      clienteId: texto(r.clienteDiscordId) ?? '',
      avatarUrl: texto(r.avatarUrl) ?? null,
      nick: texto(r.nickRoblox) ?? '',
      oQue: itemDoPedido(p),
      valor: numeroFinito(r.valor),
      status: texto(r.status) ?? '',
      quando: texto(r.quando) ?? null,
      entregueEm: texto(r.entregueEm) ?? null,
      grupo: lista === 'robux' && r.metodoEntrega === 'grupo',
      passUrl: texto(r.passUrl) ?? null,
      perfilUrl: texto(r.perfilUrl) ?? null,
    };
  });
}

export function tipoDoPedido(p: Pedido): TipoPedido {
  if (p.lista === 'gamepass') return 'loja';
  return p.grupo ? 'grupo' : 'gamepass';
}

export type AbaPedidos = 'todos' | 'abertos' | 'entregues' | 'cancelados';

export const ABAS: readonly { id: AbaPedidos; rotulo: string }[] = [
  { id: 'todos', rotulo: 'Todos' },
  { id: 'abertos', rotulo: 'Em aberto' },
  { id: 'entregues', rotulo: 'Entregues' },
  { id: 'cancelados', rotulo: 'Cancelados' },
];

/** Whether the order is shown under the tab; open carts are never listed. */
export function naAba(p: Pedido, aba: AbaPedidos): boolean {
  if (statusNoGrupo(p.status, 'nunca')) return false;
  const entregue = statusNoGrupo(p.status, 'entregue');
  const cancelado = statusNoGrupo(p.status, 'cancelado');
  if (aba === 'abertos') return !entregue && !cancelado;
  if (aba === 'entregues') return entregue;
  if (aba === 'cancelados') return cancelado;
  return true;
}

// Each order's searchable fields, normalised once per order object: the page keeps
// the same objects between keystrokes, so a search over 10,000 orders only compares.
const camposNormalizados = /* @__PURE__ */ new WeakMap<Pedido, readonly string[]>();

function camposDoPedido(p: Pedido): readonly string[] {
  let c = camposNormalizados.get(p);
  if (!c) {
    c = camposDeBusca([p.numero, p.cliente, p.nick, p.oQue]);
    camposNormalizados.set(p, c);
  }
  return c;
}

export function casaPedido(p: Pedido, busca: string): boolean {
  return casaNormalizada(normalizarBusca(busca), camposDoPedido(p));
}

export function filtrarPedidos(lista: readonly Pedido[], aba: AbaPedidos, busca: string): Pedido[] {
  const b = normalizarBusca(busca);
  return lista.filter((p) => naAba(p, aba) && casaNormalizada(b, camposDoPedido(p)));
}

export function reembolsavel(status: string): boolean {
  return statusNoGrupo(status, 'reembolsavel');
}

export type IdAcao = 'pix' | 'aprovar' | 'recusar' | 'tentar' | 'entreguei' | 'reembolsar';

export interface AcaoPedido {
  id: IdAcao;
  rotulo: string;
  /** The bot command; the refund runs through the refund guard instead. */
  comando: string;
  sucesso: string;
}

/** Every action whose rule holds for the order, in the page's order. */
export function acoesDoPedido(p: Pedido, dono: boolean): AcaoPedido[] {
  const s = p.status;
  const robux = p.lista === 'robux';
  const acoes: AcaoPedido[] = [];
  if (s === 'aguardando_pagamento')
    acoes.push({
      id: 'pix',
      rotulo: 'PIX caiu',
      comando: 'confirmar_pagamento',
      sucesso: 'Pagamento confirmado.',
    });
  if (robux && s === 'aguarda_aprovacao') {
    acoes.push({
      id: 'aprovar',
      rotulo: 'Aprovar',
      comando: 'aprovar_pedido',
      sucesso: 'Pedido aprovado.',
    });
    acoes.push({
      id: 'recusar',
      rotulo: 'Recusar',
      comando: 'recusar_pedido',
      sucesso: 'Pedido recusado.',
    });
  }
  if (robux && !p.grupo && (s === 'problema' || s === 'criando_gamepass'))
    acoes.push({
      id: 'tentar',
      rotulo: 'Tentar de novo',
      comando: 'reprocessar_entrega',
      sucesso: 'Tentando entregar de novo.',
    });
  const entreguei =
    (robux && !p.grupo && ['criando_gamepass', 'aguarda_aprovacao', 'problema'].includes(s)) ||
    (!robux && s === 'na_fila') ||
    (dono &&
      robux &&
      p.grupo &&
      ['aguardando_grupo', 'falha_grupo', 'criando_gamepass'].includes(s));
  if (entreguei)
    acoes.push({
      id: 'entreguei',
      rotulo: 'Entreguei',
      comando: p.grupo ? 'grupo_entregar_manual' : robux ? 'entregar_robux' : 'entregar_gamepass',
      sucesso: 'Pedido baixado como entregue.',
    });
  if (dono && reembolsavel(s))
    acoes.push({
      id: 'reembolsar',
      rotulo: 'Reembolsar',
      comando: 'reembolsar_pedido',
      sucesso: `Pedido #${p.numero.replace(/^#+/, '')} reembolsado.`,
    });
  return acoes;
}

/** pt-BR date and time for spreadsheets: "dd/mm/yyyy hh:mm". */
export function dataHoraPlanilha(valor: string | null): string {
  const d = lerData(valor);
  if (!d) return '';
  const dd = String(d.getDate()).padStart(2, '0');
  const mm = String(d.getMonth() + 1).padStart(2, '0');
  return `${dd}/${mm}/${d.getFullYear()} ${diaEHora(d).split(', ')[1] ?? ''}`;
}

export const NOME_PLANILHA_PEDIDOS = 'pedidos';
export const COLUNAS_PEDIDOS = [
  'número',
  'tipo',
  'cliente',
  'nick Roblox',
  'o quê',
  'valor (R$)',
  'situação',
  'quando',
] as const;

export function linhaPlanilhaPedido(p: Pedido): Celula[] {
  return [
    p.numero.replace(/^#+/, ''),
    TIPOS[tipoDoPedido(p)].nome,
    p.cliente,
    p.nick,
    p.oQue,
    p.valor,
    palavrasDoStatus(p.status).rotulo,
    dataHoraPlanilha(p.quando),
  ];
}
