/**
 * Writes of the terms records. The Robux terms are read again before every
 * write (for their version, and so a text someone else changed is not
 * overwritten); the ticket terms have no version and take one member per PUT.
 */
import { api, ErroApi, invalidarConsulta, lerConsulta } from '../../core';
import { membros, numeroFinito } from '../../kit/json';
import { consultaTermosRobux, consultaTermosTicket } from '../mensagens/consultas';

export const TEXTO_TERMOS_ROBUX_CONFLITO =
  'Alguém salvou antes de você. Recarreguei — tente de novo.';

export interface TermosRobux {
  version: number;
  ativo: boolean;
  texto: string;
}

export function lerTermosRobux(v: unknown): TermosRobux {
  const m = membros(v);
  return {
    version: Math.trunc(numeroFinito(m.version) ?? 0),
    ativo: m.ativo === true,
    texto: typeof m.texto === 'string' ? m.texto : '',
  };
}

export interface TermosTicket {
  ativo: boolean;
  mensagem: Record<string, string>;
  texto: string;
}

export function lerTermosTicket(v: unknown): TermosTicket {
  const m = membros(v);
  const mensagem: Record<string, string> = {};
  for (const [k, x] of Object.entries(membros(m.mensagem)))
    if (typeof x === 'string') mensagem[k] = x;
  return { ativo: m.ativo === true, mensagem, texto: typeof m.texto === 'string' ? m.texto : '' };
}

const caminhoRobux = (a: string) => `/dashboard/${encodeURIComponent(a)}/kd/termos`;

/**
 * PUT one change of the Robux terms under a freshly read version. With
 * `textoInicial`, a stored text that differs from it stops with the 409 sentence.
 */
export async function gravarTermosRobux(
  assinatura: string,
  mudanca: { ativo: boolean } | { texto: string },
  textoInicial?: string,
): Promise<void> {
  try {
    invalidarConsulta(consultaTermosRobux, assinatura);
    const r = lerTermosRobux(await lerConsulta(consultaTermosRobux, assinatura));
    if (textoInicial !== undefined && r.texto !== textoInicial)
      throw new Error(TEXTO_TERMOS_ROBUX_CONFLITO);
    await api('PUT', caminhoRobux(assinatura), { version: r.version, ...mudanca });
  } catch (e) {
    if (e instanceof ErroApi && e.status === 409)
      throw new Error(TEXTO_TERMOS_ROBUX_CONFLITO, { cause: e });
    throw e;
  } finally {
    invalidarConsulta(consultaTermosRobux, assinatura);
    await lerConsulta(consultaTermosRobux, assinatura).catch(() => undefined);
  }
}

/** PUT one member of the ticket terms; the record is read again after every attempt. */
export async function gravarTermosTicket(
  assinatura: string,
  mudanca: { ativo: boolean } | { mensagem: Record<string, string> } | { texto: string },
): Promise<void> {
  try {
    await api(
      'PUT',
      `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/termos-ticket`,
      mudanca,
    );
  } finally {
    invalidarConsulta(consultaTermosTicket, assinatura);
    await lerConsulta(consultaTermosTicket, assinatura).catch(() => undefined);
  }
}
