/** Invoice records, their status words and the figures of the payments tab. */
import { lerData } from '../../kit';

export interface Fatura {
  id: string;
  subscription_id?: string | null;
  nome_bot?: string | null;
  descricao?: string | null;
  valor?: number | null;
  status?: string | null;
  created_at?: string | null;
  paid_at?: string | null;
  pix_qr_code?: string | null;
  [membro: string]: unknown;
}

/** The list answer as invoices with an id, dropping anything malformed. */
export function listaDeFaturas(valor: unknown): Fatura[] {
  if (!Array.isArray(valor)) return [];
  return valor.filter(
    (f): f is Fatura => typeof f === 'object' && f !== null && typeof (f as Fatura).id === 'string',
  );
}

export type TomFatura = 'ok' | 'atencao' | 'simples' | 'alerta';

const STATUS: Readonly<Record<string, { texto: string; tom: TomFatura }>> = {
  pago: { texto: 'pago', tom: 'ok' },
  pendente: { texto: 'esperando PIX', tom: 'atencao' },
  expirado: { texto: 'PIX venceu', tom: 'simples' },
  falhou: { texto: 'falhou', tom: 'alerta' },
  reembolsado: { texto: 'reembolsado', tom: 'simples' },
};

/** Status word and tone; an unknown status is shown as it comes, plain. */
export function statusFatura(status: string | null | undefined): { texto: string; tom: TomFatura } {
  const s = status ?? '';
  return Object.hasOwn(STATUS, s) ? STATUS[s]! : { texto: s, tom: 'simples' };
}

/** A pending invoice that can still be paid: it has a PIX code. */
export function pagavel(f: Fatura): boolean {
  return f.status === 'pendente' && typeof f.pix_qr_code === 'string' && f.pix_qr_code !== '';
}

export interface FigurasFaturas {
  /** Calendar year (local) of `agora`. */
  ano: number;
  /** Sum of paid invoices whose payment (else creation) falls in that year. */
  pagoNoAno: number;
  pagos: number;
  abertos: number;
}

export function figurasFaturas(faturas: readonly Fatura[], agora: Date): FigurasFaturas {
  const ano = agora.getFullYear();
  let centavos = 0;
  let pagos = 0;
  let abertos = 0;
  for (const f of faturas) {
    if (pagavel(f)) abertos += 1;
    if (f.status !== 'pago') continue;
    pagos += 1;
    const quando = lerData(f.paid_at) ?? lerData(f.created_at);
    if (quando?.getFullYear() === ano && typeof f.valor === 'number' && Number.isFinite(f.valor)) {
      centavos += Math.round(f.valor * 100);
    }
  }
  return { ano, pagoNoAno: centavos / 100, pagos, abertos };
}

/** The first payable invoice of a subscription, as the renewal's "Mostrar o PIX" needs. */
export function faturaEmAberto(faturas: readonly Fatura[], assinatura: string): Fatura | null {
  return faturas.find((f) => f.subscription_id === assinatura && pagavel(f)) ?? null;
}
