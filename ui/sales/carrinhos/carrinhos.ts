/** The store orders page's rules: carts as listed, statuses, filters and the spreadsheet. */
import { membros, numeroFinito, texto } from '../../kit/json';
import type { Celula } from '../../kit/planilha';
import type { TomStatus } from '../pedidos/status';
import { casaBusca } from '../busca';
import { dataHoraPlanilha } from '../pedidos/pedidos';

export interface ItemCarrinho {
  quantidade: number;
  nome: string;
  variacao: string | null;
  valorCentavos: number | null;
}

export interface EventoCarrinho {
  tipo: string;
  extra: string | null;
  em: string | null;
}

export interface CarrinhoPedido {
  id: string;
  numero: number | null;
  autorNome: string;
  autorId: string;
  autorAvatarUrl: string | null;
  assumidoPor: string | null;
  itens: ItemCarrinho[];
  valorCentavos: number | null;
  status: string;
  abertoEm: string | null;
  atualizadoEm: string | null;
  canalNome: string | null;
  eventos: EventoCarrinho[];
}

type Grupo = 'encerrado' | 'reembolsavel';

const STATUS: Readonly<Record<string, { rotulo: string; tom: TomStatus | null; grupos: Grupo[] }>> =
  {
    aberto: { rotulo: 'aberto', tom: null, grupos: [] },
    assumido: { rotulo: 'com a equipe', tom: null, grupos: [] },
    aguardando_pagamento: { rotulo: 'Aguardando PIX', tom: 'atencao', grupos: [] },
    aguardando_aprovacao: { rotulo: 'esperando aprovação', tom: 'atencao', grupos: [] },
    pago: { rotulo: 'pago', tom: 'ok', grupos: ['reembolsavel'] },
    entregue: { rotulo: 'entregue', tom: 'ok', grupos: ['encerrado', 'reembolsavel'] },
    fechado: { rotulo: 'fechado', tom: null, grupos: ['encerrado', 'reembolsavel'] },
    cancelado: { rotulo: 'cancelado', tom: null, grupos: ['encerrado'] },
    expirado: { rotulo: 'expirou', tom: null, grupos: ['encerrado'] },
    reembolsado: { rotulo: 'reembolsado', tom: null, grupos: ['encerrado'] },
    reembolso_falhou: { rotulo: 'reembolso falhou', tom: 'alerta', grupos: ['reembolsavel'] },
  };

function linha(status: string) {
  return Object.hasOwn(STATUS, status) ? STATUS[status] : undefined;
}

/** Label and tone; an unknown status reads with its underscores as spaces, no tone. */
export function palavrasDoCarrinho(status: string): { rotulo: string; tom: TomStatus | null } {
  const l = linha(status);
  return l ? { rotulo: l.rotulo, tom: l.tom } : { rotulo: status.replaceAll('_', ' '), tom: null };
}

export function carrinhoEncerrado(status: string): boolean {
  return linha(status)?.grupos.includes('encerrado') ?? false;
}

export function carrinhoReembolsavel(status: string): boolean {
  return linha(status)?.grupos.includes('reembolsavel') ?? false;
}

function lerItem(v: unknown): ItemCarrinho | null {
  const i = membros(v);
  const nome = texto(i.nome);
  if (nome === undefined) return null;
  return {
    quantidade: numeroFinito(i.quantidade) ?? 1,
    nome,
    variacao: texto(i.variacao) || null,
    valorCentavos: numeroFinito(i.valorCentavos),
  };
}

function lerEvento(v: unknown): EventoCarrinho {
  const e = membros(v);
  return { tipo: texto(e.tipo) ?? '', extra: texto(e.extra) || null, em: texto(e.em) ?? null };
}

/** The ticket collection's cart records, member by member; records without an id dropped. */
export function lerCarrinhosPedidos(valor: unknown): CarrinhoPedido[] {
  const lista = Array.isArray(valor)
    ? valor
    : Array.isArray(membros(valor).tickets)
      ? (membros(valor).tickets as unknown[])
      : [];
  const out: CarrinhoPedido[] = [];
  for (const v of lista) {
    const c = membros(v);
    const id = texto(c.id);
    if (id === undefined) continue;
    out.push({
      id,
      numero: numeroFinito(c.ticket_local_id),
      autorNome: texto(c.autor_nome) ?? '',
      autorId: texto(c.autor_discord_id) ?? '',
      autorAvatarUrl: texto(c.autor_avatar_url) ?? null,
      assumidoPor: texto(c.assumido_por_nome) || null,
      itens: Array.isArray(c.itens)
        ? c.itens.map(lerItem).filter((i): i is ItemCarrinho => i !== null)
        : [],
      valorCentavos: numeroFinito(c.valor_centavos),
      status: texto(c.status) ?? '',
      abertoEm: texto(c.aberto_em) ?? null,
      atualizadoEm: texto(c.atualizado_em) ?? null,
      canalNome: texto(c.canal_nome) || null,
      eventos: Array.isArray(c.eventos) ? c.eventos.map(lerEvento) : [],
    });
  }
  return out;
}

/** "2× Conta (30 dias), 1× Chave". */
export function itensDoCarrinho(c: CarrinhoPedido): string {
  return c.itens
    .map((i) => `${i.quantidade}× ${i.nome}${i.variacao ? ` (${i.variacao})` : ''}`)
    .join(', ');
}

export function numeroDoCarrinho(c: CarrinhoPedido): string {
  return c.numero === null ? '' : String(c.numero);
}

/** "Abertos" also hides closed statuses; the search matches number, buyer, buyer id, items. */
export function filtrarCarrinhos(
  lista: readonly CarrinhoPedido[],
  abertos: boolean,
  busca: string,
): CarrinhoPedido[] {
  return lista.filter(
    (c) =>
      (!abertos || !carrinhoEncerrado(c.status)) &&
      casaBusca(busca, [numeroDoCarrinho(c), c.autorNome, c.autorId, itensDoCarrinho(c)]),
  );
}

/** The last 8 events, newest first. */
export function ultimosEventos(c: CarrinhoPedido): EventoCarrinho[] {
  return c.eventos.slice(-8).reverse();
}

export const COLUNAS_CARRINHOS = [
  'nº',
  'cliente',
  'itens',
  'valor (R$)',
  'situação',
  'aberto em',
] as const;

export function nomePlanilhaCarrinhos(abertos: boolean): string {
  return `carrinhos-${abertos ? 'abertos' : 'todos'}`;
}

export function linhaPlanilhaCarrinho(c: CarrinhoPedido): Celula[] {
  return [
    c.numero,
    c.autorNome,
    itensDoCarrinho(c),
    c.valorCentavos === null ? null : c.valorCentavos / 100,
    palavrasDoCarrinho(c.status).rotulo,
    dataHoraPlanilha(c.abertoEm),
  ];
}
