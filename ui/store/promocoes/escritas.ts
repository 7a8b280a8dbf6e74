/**
 * Coupon writes. Each sends the version last read; refused ones show the
 * service's message. Every attempt re-reads the list (after a refusal too: a
 * stale version would refuse every later save).
 */
import { api, chaves, invalidar, invalidarConsulta, lerConsulta } from '../../core';
import { consultaConfigLoja } from '../consultas';
import {
  caminhoCupons,
  caminhoDescontos,
  consultaCuponsLoja,
  consultaDescontosRobux,
} from './consultas';
import { corpoDesconto, type CupomLoja, type DescontoRobux } from './cupons';

async function depoisLoja(assinatura: string): Promise<void> {
  invalidarConsulta(consultaConfigLoja, assinatura);
  invalidarConsulta(consultaCuponsLoja, assinatura);
  await lerConsulta(consultaCuponsLoja, assinatura).catch(() => undefined);
}

async function escreverLoja(assinatura: string, fazer: () => Promise<unknown>): Promise<void> {
  try {
    await fazer();
  } finally {
    await depoisLoja(assinatura);
  }
}

export function criarCupomLoja(
  assinatura: string,
  version: number,
  campos: Omit<CupomLoja, 'id' | 'usos' | 'ativo'>,
): Promise<void> {
  return escreverLoja(assinatura, () =>
    api('POST', caminhoCupons(assinatura), { version, ...campos }),
  );
}

/** PUT the whole coupon with `ativo` flipped. */
export function alternarCupomLoja(
  assinatura: string,
  version: number,
  c: CupomLoja,
): Promise<void> {
  const { id, usos: _usos, ...campos } = c;
  return escreverLoja(assinatura, () =>
    api('PUT', `${caminhoCupons(assinatura)}/${encodeURIComponent(id)}`, {
      version,
      ...campos,
      ativo: !c.ativo,
    }),
  );
}

export function apagarCupomLoja(assinatura: string, version: number, id: string): Promise<void> {
  return escreverLoja(assinatura, () =>
    api(
      'DELETE',
      `${caminhoCupons(assinatura)}/${encodeURIComponent(id)}?version=${encodeURIComponent(String(version))}`,
    ),
  );
}

/** PUT the whole Robux list (automatic entries included, unchanged). */
export async function salvarDescontosRobux(
  assinatura: string,
  version: number,
  descontos: readonly DescontoRobux[],
): Promise<void> {
  try {
    await api('PUT', caminhoDescontos(assinatura), {
      version,
      descontos: descontos.map(corpoDesconto),
    });
  } finally {
    invalidar(chaves.kdPrecos(assinatura));
    invalidarConsulta(consultaDescontosRobux, assinatura);
    await lerConsulta(consultaDescontosRobux, assinatura).catch(() => undefined);
  }
}
