/**
 * An order as every purchase answers it, its status, the QR image and the PIX
 * countdown. Pure; the watch and the PIX step build on these.
 */
import { TEXTO_PADRAO, ErroApi } from '../../core';
import { lerData } from '../../kit';

/** A new PIX is valid for this long. */
export const VALIDADE_PIX_MS = 60 * 60_000;

/** `pendente`, `pago`, `expirado`, `falhou` (invoices also `reembolsado`); other values pass through. */
export type StatusPedido = string;

export interface Pedido {
  order_id: string;
  /** Amount in reais. */
  valor: number | null;
  /** PIX copy-and-paste code; empty only when the answer already said `pago`. */
  pix_qr_code: string;
  pix_qr_code_base64?: string;
  /** Sign-up only: the new subscription. */
  subscription_id?: string;
  /** Status the purchase answer itself carried, if any. */
  status?: StatusPedido;
}

function texto(v: unknown): string | undefined {
  return typeof v === 'string' && v !== '' ? v : undefined;
}

/**
 * Reads a purchase answer. Only a `pago` answer may come without a PIX code; any
 * other answer without `order_id` or code is a failure (the caller keeps its key,
 * so the retry is the same request).
 */
export function lerPedido(valor: unknown): Pedido {
  const o = typeof valor === 'object' && valor !== null ? (valor as Record<string, unknown>) : {};
  const id = texto(o.order_id);
  const codigo = texto(o.pix_qr_code);
  const status = texto(o.status);
  if (!id || (!codigo && status !== 'pago')) {
    throw new ErroApi(TEXTO_PADRAO, 0, 'SEM_RESPOSTA');
  }
  const pedido: Pedido = {
    order_id: id,
    valor: typeof o.valor === 'number' && Number.isFinite(o.valor) ? o.valor : null,
    pix_qr_code: codigo ?? '',
  };
  const base64 = texto(o.pix_qr_code_base64);
  if (base64) pedido.pix_qr_code_base64 = base64;
  const sub = texto(o.subscription_id);
  if (sub) pedido.subscription_id = sub;
  if (status) pedido.status = status;
  return pedido;
}

const PNG = '\x89PNG\r\n\x1a\n';
const PREFIXO = 'data:image/png;base64,';
const BASE64 = /^[A-Za-z0-9+/]+={0,2}$/;

/**
 * The QR image as a `data:` URL, only from valid Base64 of a PNG (with or without
 * the data-URL prefix); anything else gives null and the step falls back to the
 * copy-and-paste code.
 */
export function urlQr(base64: string | null | undefined): string | null {
  if (!base64) return null;
  let corpo = base64.trim();
  if (corpo.startsWith(PREFIXO)) corpo = corpo.slice(PREFIXO.length);
  corpo = corpo.replace(/\s+/g, '');
  if (corpo.length % 4 !== 0 || !BASE64.test(corpo)) return null;
  try {
    if (!atob(corpo.slice(0, 12)).startsWith(PNG)) return null;
  } catch {
    return null;
  }
  return PREFIXO + corpo;
}

/** Remaining time of a PIX, never below 0. */
export function restante(validade: number, agora: number): number {
  return Math.max(0, validade - agora);
}

/** "Vence em {m}:{ss}", seconds rounded up. */
export function textoContagem(restanteMs: number): string {
  const s = Math.ceil(Math.max(0, restanteMs) / 1000);
  return `Vence em ${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
}

/** Expiry of an invoice's PIX: an hour after the invoice was created; null when unreadable. */
export function validadeDaFatura(createdAt: string | null | undefined): number | null {
  const d = lerData(createdAt);
  return d ? d.getTime() + VALIDADE_PIX_MS : null;
}
