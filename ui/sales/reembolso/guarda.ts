/**
 * The per-order refund guard. A refund is money leaving the shop, and the bot
 * carries it out later: once one is queued for an order, no second one may be
 * sent for it until the order leaves its refundable status or the bot reports the
 * command `falhou`. The guard lives for the session (not per dialog), keyed per
 * subscription and order, so the orders page and the AI chat's action cards see
 * the same state. Every queue POST of one order's refund carries the same
 * `Idempotency-Key` until a send succeeds or the command failed, so a retry after
 * a lost answer cannot queue a second refund.
 */
import { signal } from '@preact/signals';
import {
  chaves,
  geracao,
  invalidar,
  lerConsulta,
  rodarComando,
  vigente,
  type ComandoBot,
} from '../../core';
import { consultaPedidosGamepass, consultaPedidosRobux } from '../pedidos/consultas';
import { consultaCarrinhos } from '../carrinhos/consultas';

export const CABECALHO_IDEMPOTENCIA = 'Idempotency-Key';
/** Refunds wait longer for the bot than other commands. */
export const SEGUNDOS_REEMBOLSO = 20;
/** Shown beside a disabled "Reembolsar" while the refund is queued. */
export const TEXTO_REEMBOLSO_NA_FILA = 'Reembolso na fila do bot — espere ele terminar.';

export type TipoReembolso = 'robux' | 'loja';

/** What is refunded: a Robux order (`numero`) or a store cart (its number). */
export interface AlvoReembolso {
  assinatura: string;
  tipo: TipoReembolso;
  numero: string;
}

/** The guard's key of one order: subscription, kind and number. */
export function chaveReembolso(a: AlvoReembolso): string {
  return JSON.stringify([a.assinatura, a.tipo, a.numero]);
}

/** Step-up context bound to the e-mailed code. */
export function contextoReembolso(a: AlvoReembolso): string {
  return a.tipo === 'robux' ? `reembolso:${a.numero}` : `reembolso-carrinho:${a.numero}`;
}

const naFila = signal<ReadonlySet<string>>(new Set());
const idempotencia = new Map<string, string>();
/** The order's status when its refund was queued. */
const statusNoEnvio = new Map<string, string>();
const FALHOU = 'reembolso_falhou';
let geracaoDoEstado = geracao();

// A new session starts with nothing queued.
function doEstado(): void {
  if (vigente(geracaoDoEstado)) return;
  geracaoDoEstado = geracao();
  idempotencia.clear();
  statusNoEnvio.clear();
  naFila.value = new Set();
}

function mudar(chave: string, dentro: boolean): void {
  const atual = naFila.peek();
  if (atual.has(chave) === dentro) return;
  const novo = new Set(atual);
  if (dentro) novo.add(chave);
  else novo.delete(chave);
  naFila.value = novo;
}

/** Whether a refund of this order is queued (reading it subscribes a component). */
export function reembolsoNaFila(a: AlvoReembolso): boolean {
  doEstado();
  return naFila.value.has(chaveReembolso(a));
}

function soltar(chave: string): void {
  idempotencia.delete(chave);
  statusNoEnvio.delete(chave);
  mudar(chave, false);
}

/**
 * Tells the guard the order's current status. The queued mark (and the key) go
 * once the order is no longer refundable (refunded, cancelled…) or has turned
 * `reembolso_falhou` since the refund was queued (the bot tried and failed).
 */
export function acompanharReembolso(a: AlvoReembolso, status: string, reembolsavel: boolean): void {
  doEstado();
  const chave = chaveReembolso(a);
  if (!reembolsavel) {
    soltar(chave);
    return;
  }
  if (naFila.peek().has(chave) && status === FALHOU && statusNoEnvio.get(chave) !== FALHOU) {
    soltar(chave);
  }
}

/** The `Idempotency-Key` of the order's refund, made on its first attempt. */
export function chaveIdempotenciaReembolso(a: AlvoReembolso): string {
  doEstado();
  const chave = chaveReembolso(a);
  let k = idempotencia.get(chave);
  if (k === undefined) {
    k = crypto.randomUUID();
    idempotencia.set(chave, k);
  }
  return k;
}

function caminhoComandos(a: AlvoReembolso): string {
  const base = encodeURIComponent(a.assinatura);
  return a.tipo === 'robux'
    ? `/dashboard/${base}/kd/comandos`
    : `/dashboard/${base}/kora-store/comandos`;
}

/** Command body; an empty reason is left out. */
export function corpoReembolso(a: AlvoReembolso, motivo: string): Record<string, unknown> {
  const corpo: Record<string, unknown> = { acao: 'reembolsar_pedido' };
  if (a.tipo === 'robux') corpo.numero = a.numero;
  else corpo.carrinhoId = /^\d+$/.test(a.numero) ? Number(a.numero) : a.numero;
  const m = motivo.trim();
  if (m !== '') corpo.motivo = m;
  return corpo;
}

/**
 * After a Robux command, whatever its outcome: the bot summary goes stale and both
 * order lists are read again.
 */
export async function releituraRobux(assinatura: string): Promise<void> {
  invalidar(
    chaves.kdResumo(assinatura),
    chaves.kdPedidosRobux(assinatura),
    chaves.kdPedidosGp(assinatura),
  );
  await Promise.allSettled([
    lerConsulta(consultaPedidosRobux, assinatura),
    lerConsulta(consultaPedidosGamepass, assinatura),
  ]);
}

/** After a store command: both cart lists are read again. */
export async function releituraLoja(assinatura: string): Promise<void> {
  invalidar(chaves.ksCarrinhos(assinatura, 'ativos'), chaves.ksCarrinhos(assinatura, 'todos'));
  await Promise.allSettled([
    lerConsulta(consultaCarrinhos, assinatura, 'ativos'),
    lerConsulta(consultaCarrinhos, assinatura, 'todos'),
  ]);
}

/** Whether a refund of the order may be sent now. */
export function podeReembolsar(a: AlvoReembolso): boolean {
  return !reembolsoNaFila(a);
}

/**
 * Runs the refund through the bot command runner (20 s, step-up context), under
 * the guard: refuses while one is queued; marks the order once the queue took the
 * command; clears the mark when the bot reports `falhou`. A send that failed
 * (including a cancelled step-up) keeps the key for the retry. The lists are read
 * again whatever the outcome.
 */
export async function reembolsar(
  a: AlvoReembolso,
  motivo: string,
  statusAtual: string,
): Promise<ComandoBot> {
  doEstado();
  const chave = chaveReembolso(a);
  if (naFila.peek().has(chave)) throw new Error(TEXTO_REEMBOLSO_NA_FILA);
  const g = geracao();
  const idem = chaveIdempotenciaReembolso(a);
  try {
    const feito = await rodarComando(caminhoComandos(a), corpoReembolso(a, motivo), {
      segundos: SEGUNDOS_REEMBOLSO,
      contextoStepUp: contextoReembolso(a),
      cabecalhos: { [CABECALHO_IDEMPOTENCIA]: idem },
      aoEnfileirar: () => {
        if (!vigente(g)) return;
        statusNoEnvio.set(chave, statusAtual);
        mudar(chave, true);
      },
      aoFalhar: () => {
        if (vigente(g)) soltar(chave);
      },
    });
    // Done: a later refund of the same order (it cannot be, but) would be a new one.
    if (vigente(g)) idempotencia.delete(chave);
    return feito;
  } finally {
    if (vigente(g)) {
      await (a.tipo === 'robux' ? releituraRobux(a.assinatura) : releituraLoja(a.assinatura));
    }
  }
}
