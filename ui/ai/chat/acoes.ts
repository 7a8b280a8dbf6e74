/**
 * Action cards: what confirming one sends, where, and the checks before it. The
 * confirmation text is built here from the card's command fields, because the
 * model's own summary can be steered by customer messages.
 */
import { nomeDoBot, type RegistroAssinatura } from '../../core';
import { objeto } from '../../kit/json';
import type { CartaoAcao } from './conversas';
import { TODOS, type Escopo } from './escopo';

export const VALIDADE_MS = 15 * 60 * 1000;
export const TEXTO_VENCEU = 'Esse cartão venceu. Peça de novo pra IA.';
export const TEXTO_SEM_BOT = 'Esse cartão não diz de qual bot é. Peça de novo pra IA.';
export const TEXTO_BOTAO_PADRAO = 'Confirmar';

export type EstadoAcao =
  | { estado: 'confirmando' }
  | { estado: 'enviando' }
  | { estado: 'feito' }
  | { estado: 'erro'; mensagem: string };

export interface Envio {
  assinatura: string;
  caminho: string;
  corpo: Record<string, unknown>;
  /** Step-up context of a refund. */
  contexto?: string;
  /** Whether this is a refund (shares the per-order guard and key). */
  reembolso?: string;
}

export function textoBotao(c: CartaoAcao): string {
  const t = typeof c.texto_botao === 'string' ? c.texto_botao.trim() : '';
  return t === '' ? TEXTO_BOTAO_PADRAO : t;
}

/** An order number as text: strings as they are, whole numbers in decimal. */
export function numeroDoPedido(v: unknown): string | null {
  if (typeof v === 'string' && v.trim() !== '') return v;
  if (typeof v === 'number' && Number.isSafeInteger(v)) return String(v);
  return null;
}

/**
 * What confirming the card sends, or the error text that stops it: expired after
 * 15 minutes, no bot named, or a bot that is not one of the owner's.
 */
export function envioDaAcao(
  c: CartaoAcao,
  escopo: Escopo,
  bots: readonly RegistroAssinatura[],
  criadoEm: number | undefined,
  agora: number,
): Envio | { erro: string } {
  if (criadoEm === undefined || agora - criadoEm > VALIDADE_MS) return { erro: TEXTO_VENCEU };
  const alvo =
    typeof c.assinatura_id === 'string' && c.assinatura_id !== ''
      ? c.assinatura_id
      : escopo !== TODOS
        ? escopo
        : null;
  if (alvo === null || !bots.some((b) => b.assinatura.id === alvo)) return { erro: TEXTO_SEM_BOT };
  const corpo = { ...(objeto(c.corpo) ?? {}) };
  const a = encodeURIComponent(alvo);
  if (c.fila === 'ia') {
    delete corpo.acao;
    return { assinatura: alvo, caminho: `/dashboard/assinaturas/${a}/ia/vigias`, corpo };
  }
  if (c.fila === 'tickets') {
    return {
      assinatura: alvo,
      caminho: `/dashboard/assinaturas/${a}/tickets/comandos`,
      corpo: { ...corpo, origem: 'ia' },
    };
  }
  const envio: Envio = {
    assinatura: alvo,
    caminho: `/dashboard/${a}/kd/comandos`,
    corpo: { ...corpo, origem: 'ia' },
  };
  const numero = numeroDoPedido(corpo.numero);
  if (corpo.acao === 'reembolsar_pedido' && numero !== null) {
    envio.contexto = `reembolso:${numero}`;
    envio.reembolso = numero;
  }
  return envio;
}

const NOMES_ACAO: Readonly<Record<string, string>> = {
  reembolsar_pedido: 'reembolsar o pedido',
};

/** What will actually be sent, in the app's words: the command, its order and the bot. */
export function descricaoDoEnvio(
  c: CartaoAcao,
  envio: Envio,
  bots: readonly RegistroAssinatura[],
): string {
  const corpo = objeto(c.corpo) ?? {};
  const bot = nomeDoBot(bots.find((b) => b.assinatura.id === envio.assinatura));
  if (c.fila === 'ia') return `Vai criar um vigia da IA na ${bot}.`;
  const acao = typeof corpo.acao === 'string' && corpo.acao !== '' ? corpo.acao : 'comando';
  const nome = NOMES_ACAO[acao] ?? `rodar "${acao}"`;
  const numero = numeroDoPedido(corpo.numero);
  const alvo =
    numero !== null && !nome.endsWith('pedido')
      ? ` no pedido ${numero}`
      : numero !== null
        ? ` ${numero}`
        : '';
  const fila = c.fila === 'tickets' ? ' (tickets)' : '';
  return `Vai ${nome}${alvo} na ${bot}${fila}.`;
}
