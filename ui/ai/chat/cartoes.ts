/**
 * Data cards of an answer: pill tones, the spreadsheet rows of list cards, the
 * page "Abrir ↗" leads to, and which pictures may be shown.
 */
import { nomeDoBot, tiposDoBot, type RegistroAssinatura } from '../../core';
import { objeto } from '../../kit/json';
import type { Cartao } from './conversas';
import { TODOS, type Escopo } from './escopo';

export type Tom = 'verde' | 'vermelho' | 'neutro';

const VERDES = ['entregue', 'pago', 'fechado', 'resolvido'];
const VERMELHOS = ['problema', 'cancel', 'reembols', 'falh'];

export function tomDoStatus(status: string): Tom {
  const s = status.toLowerCase();
  if (VERDES.some((p) => s.includes(p))) return 'verde';
  if (VERMELHOS.some((p) => s.includes(p))) return 'vermelho';
  return 'neutro';
}

/** A member as display text: strings as they are, finite numbers in decimal, else empty. */
export function textoDe(v: unknown): string {
  if (typeof v === 'string') return v;
  if (typeof v === 'number' && Number.isFinite(v)) return String(v);
  return '';
}

export function numeroDe(v: unknown): number | null {
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
}

/** The card's rows, only objects. */
export function itensDe(c: Cartao): Record<string, unknown>[] {
  const i = c.itens;
  return Array.isArray(i)
    ? i.map(objeto).filter((x): x is Record<string, unknown> => x !== null)
    : [];
}

/** The row count, followed by " de {total}" only when the total is larger. */
export function contagem(n: number, total: unknown): string {
  const t = numeroDe(total);
  return t !== null && t > n ? `${n} de ${t}` : String(n);
}

/** A picture address that may be shown: https only. */
export function fotoSegura(v: unknown): string | null {
  if (typeof v !== 'string') return null;
  try {
    const u = new URL(v);
    return u.protocol === 'https:' ? u.href : null;
  } catch {
    return null;
  }
}

export type TabelaCsv = { colunas: string[]; linhas: (string | number)[][] };

const valorCsv = (v: unknown): string | number => numeroDe(v) ?? textoDe(v);

/** The spreadsheet of a list card (`pedidos`, `clientes`, `tickets`); null for others. */
export function planilhaDoCartao(c: Cartao): TabelaCsv | null {
  const itens = itensDe(c);
  switch (c.tipo) {
    case 'pedidos':
      return {
        colunas: ['Pedido', 'Cliente', 'Situação', 'Robux', 'Valor (R$)', 'Quando'],
        linhas: itens.map((i) => [
          textoDe(i.numero),
          textoDe(i.cliente) || 'cliente',
          textoDe(i.situacao) || textoDe(i.status),
          valorCsv(i.robux),
          valorCsv(i.valor_brl),
          textoDe(i.quando),
        ]),
      };
    case 'clientes':
      return {
        colunas: ['Posição', 'Cliente', 'ID Discord', 'Pedidos', 'Gasto (R$)'],
        linhas: itens.map((i, n) => [
          numeroDe(i.posicao) ?? n + 1,
          textoDe(i.nome) || 'cliente',
          textoDe(i.discord_id),
          valorCsv(i.pedidos),
          valorCsv(i.gasto_brl),
        ]),
      };
    case 'tickets':
      return {
        colunas: ['Ticket', 'Cliente', 'Situação', 'Prioridade', 'Atendente', 'Quando'],
        linhas: itens.map((i) => [
          textoDe(i.numero),
          textoDe(i.autor) || 'cliente',
          textoDe(i.status),
          textoDe(i.prioridade),
          textoDe(i.assumido_por),
          textoDe(i.quando),
        ]),
      };
    default:
      return null;
  }
}

/** The bot a card belongs to: the conversation's bot, else the one named by `loja`. */
export function botDoCartao(
  c: Cartao,
  escopo: Escopo,
  bots: readonly RegistroAssinatura[],
): RegistroAssinatura | null {
  if (escopo !== TODOS) {
    const b = bots.find((a) => a.assinatura.id === escopo);
    if (b) return b;
  }
  const loja = textoDe(c.loja);
  if (loja === '') return null;
  return bots.find((a) => nomeDoBot(a) === loja) ?? null;
}

/** The page "Abrir ↗" opens for a card kind on a bot (old page names, resolved by the registry). */
export function paginaDoCartao(tipo: unknown, bot: RegistroAssinatura): string {
  const robux = tiposDoBot(bot).robux;
  switch (tipo) {
    case 'pedido':
    case 'pedidos':
      return robux ? 'delivery:pedidos' : 'carrinhos';
    case 'cliente':
    case 'clientes':
      return robux ? 'delivery:clientes' : 'clientes';
    case 'ticket':
    case 'tickets':
      return 'tickets';
    default:
      return 'inicio';
  }
}
