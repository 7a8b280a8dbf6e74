/**
 * States of action cards for the whole session, keyed by conversation, answer
 * time and card index: a card sent or done stays so after another conversation
 * was opened, so one refund can never be confirmed twice.
 */
import { signal } from '@preact/signals';
import { cabecalhoIdempotencia } from '../../account';
import { api, textoDoErro, type RegistroAssinatura } from '../../core';
import {
  chaveIdempotenciaReembolso,
  contextoReembolso,
  reembolsoNaFila,
  TEXTO_REEMBOLSO_NA_FILA,
  type AlvoReembolso,
} from '../../sales';
import { envioDaAcao, type EstadoAcao } from './acoes';
import type { CartaoAcao } from './conversas';
import type { Escopo } from './escopo';
import { aoTrocarConta } from './loja';

export const estadosAcao = signal<ReadonlyMap<string, EstadoAcao>>(new Map());
aoTrocarConta(() => {
  estadosAcao.value = new Map();
});

export function chaveDoCartao(
  conversa: string,
  criadoEm: number | undefined,
  indice: number,
): string {
  return `${conversa}|${criadoEm ?? 0}|${indice}`;
}

export function mudarEstado(chave: string, estado: EstadoAcao | undefined): void {
  const m = new Map(estadosAcao.value);
  if (estado === undefined) m.delete(chave);
  else m.set(chave, estado);
  estadosAcao.value = m;
}

/**
 * Sends the confirmed card. A card already sending or done ignores the call; an
 * expired card or one without a bot of the owner's fails without sending.
 */
export async function confirmarAcao(
  chave: string,
  cartao: CartaoAcao,
  escopo: Escopo,
  bots: readonly RegistroAssinatura[],
  criadoEm: number | undefined,
  agora = Date.now(),
): Promise<void> {
  const atual = estadosAcao.value.get(chave)?.estado;
  if (atual === 'enviando' || atual === 'feito') return;
  const envio = envioDaAcao(cartao, escopo, bots, criadoEm, agora);
  if ('erro' in envio) {
    mudarEstado(chave, { estado: 'erro', mensagem: envio.erro });
    return;
  }
  let cabecalhos: Record<string, string> | undefined;
  let contexto = envio.contexto;
  if (envio.reembolso !== undefined) {
    // The orders page's guard: one refund per order, one Idempotency-Key per order's refund.
    const alvo: AlvoReembolso = {
      assinatura: envio.assinatura,
      tipo: 'robux',
      numero: envio.reembolso,
    };
    if (reembolsoNaFila(alvo)) {
      mudarEstado(chave, { estado: 'erro', mensagem: TEXTO_REEMBOLSO_NA_FILA });
      return;
    }
    cabecalhos = cabecalhoIdempotencia(chaveIdempotenciaReembolso(alvo));
    contexto = contextoReembolso(alvo);
  }
  mudarEstado(chave, { estado: 'enviando' });
  try {
    await api('POST', envio.caminho, envio.corpo, cabecalhos, contexto);
    mudarEstado(chave, { estado: 'feito' });
  } catch (e) {
    mudarEstado(chave, { estado: 'erro', mensagem: textoDoErro(e) });
  }
}
