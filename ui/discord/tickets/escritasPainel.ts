/**
 * Ticket panel writes: create, the two halves, and the bot's command queue.
 * Each write is followed by a fresh read of the panels (the ticket list's panel
 * names go stale too). A publish stops at the first failed step.
 */
import { api, chaves, invalidar, lerConsulta } from '../../core';
import { caminhoAssinatura, consultaPaineisTicket } from './consultas';
import {
  corpoInterno,
  corpoNovoPainel,
  corpoPublico,
  type FormInterno,
  type FormPublico,
  type PainelTicket,
} from './paineis';

export const SEM_CATEGORIA = 'Falta a categoria onde os tickets abrem. Clique no lápis, passo 3.';

const doPainel = (assinatura: string, painel: string): string =>
  caminhoAssinatura(assinatura, `/paineis/${encodeURIComponent(painel)}`);

export async function relerPaineis(assinatura: string): Promise<void> {
  invalidar(chaves.tkPaineisTodos(assinatura));
  await lerConsulta(consultaPaineisTicket, assinatura).catch(() => undefined);
}

/** POST a new ticket panel with the usual texts; resolves with its id. */
export async function criarPainelTicket(assinatura: string, nome: string): Promise<string> {
  const novo = await api<unknown>(
    'POST',
    caminhoAssinatura(assinatura, '/paineis'),
    corpoNovoPainel(nome),
  );
  await relerPaineis(assinatura);
  const id = typeof novo === 'object' && novo !== null && 'id' in novo ? novo.id : null;
  return typeof id === 'string' || typeof id === 'number' ? String(id) : '';
}

export async function salvarPublico(assinatura: string, p: PainelTicket, f: FormPublico) {
  try {
    await api('PATCH', doPainel(assinatura, p.id), corpoPublico(f, p.nome));
  } finally {
    await relerPaineis(assinatura);
  }
}

export async function salvarInterno(assinatura: string, p: PainelTicket, f: FormInterno) {
  try {
    await api('PATCH', doPainel(assinatura, p.id), corpoInterno(f));
  } finally {
    await relerPaineis(assinatura);
  }
}

type Publicavel = Pick<
  PainelTicket,
  'id' | 'mensagem_id' | 'canal_destino_id' | 'categoria_ticket_id'
>;

/**
 * Posts (or updates) the panel in `canal`: refused without a category; a channel
 * other than the saved one is saved first; a failed step stops the rest.
 */
export async function publicarPainel(assinatura: string, p: Publicavel, canal: string) {
  if (!p.categoria_ticket_id) throw new Error(SEM_CATEGORIA);
  try {
    if (canal !== p.canal_destino_id)
      await api('PATCH', doPainel(assinatura, p.id), { canal_destino_id: canal });
    await api(
      'POST',
      `${doPainel(assinatura, p.id)}/comandos`,
      p.mensagem_id
        ? { acao: 'atualizar', parametro: null }
        : { acao: 'publicar', parametro: { canal_id: canal } },
    );
  } finally {
    await relerPaineis(assinatura);
  }
}

export async function despublicarPainel(assinatura: string, p: Pick<PainelTicket, 'id'>) {
  try {
    await api('POST', `${doPainel(assinatura, p.id)}/comandos`, {
      acao: 'despublicar',
      parametro: null,
    });
  } finally {
    await relerPaineis(assinatura);
  }
}
