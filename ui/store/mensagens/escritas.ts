/**
 * Writes of the purchase texts: one step at a time, under the version read. A
 * save after another write reads the texts again and stops when the step changed
 * meanwhile, so nobody's edit is overwritten silently.
 */
import { api, ErroApi, invalidarConsulta, lerConsulta } from '../../core';
import { consultaTextosLoja, consultaTextosRobux } from './consultas';
import type { Passo } from './passos';
import { guardadosDoPasso, lerTextosCompra, mesmosTextos, type TextosCompra } from './regras';

export type AreaTextos = 'loja' | 'robux';

export const TEXTO_PASSO_CONFLITO =
  'Alguém salvou antes de você. Recarreguei — abra o passo e salve de novo.';

const consultaDe = (area: AreaTextos) =>
  area === 'loja' ? consultaTextosLoja : consultaTextosRobux;

function caminho(assinatura: string, area: AreaTextos, p: Passo): string {
  const rota = p.rota.split('/').map(encodeURIComponent).join('/');
  return `/dashboard/${encodeURIComponent(assinatura)}/${area === 'loja' ? 'kora-store' : 'kd'}/mensagens/${rota}`;
}

/** Reads the texts again, skipping the cache. */
export async function lerTextosFrescos(
  assinatura: string,
  area: AreaTextos,
): Promise<TextosCompra> {
  invalidarConsulta(consultaDe(area), assinatura);
  return lerTextosCompra(await lerConsulta(consultaDe(area), assinatura));
}

/**
 * PATCH the step's whole object. With `fresco`, the texts are read again first
 * for their version, and a step that differs from `inicio` stops with the 409
 * sentence. The texts are read again after every attempt.
 */
export async function salvarPasso(
  assinatura: string,
  area: AreaTextos,
  p: Passo,
  lido: TextosCompra | null,
  inicio: Record<string, string>,
  campos: Record<string, string>,
  fresco: boolean,
): Promise<void> {
  try {
    let version = lido?.version ?? 0;
    if (fresco || !lido) {
      const t = await lerTextosFrescos(assinatura, area);
      if (!mesmosTextos(guardadosDoPasso(t, p), inicio)) throw new Error(TEXTO_PASSO_CONFLITO);
      version = t.version;
    }
    await api('PATCH', caminho(assinatura, area, p), { version, campos });
  } catch (e) {
    if (e instanceof ErroApi && e.status === 409)
      throw new Error(TEXTO_PASSO_CONFLITO, { cause: e });
    throw e;
  } finally {
    await lerTextosFrescos(assinatura, area).catch(() => undefined);
  }
}
