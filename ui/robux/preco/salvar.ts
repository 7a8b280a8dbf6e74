/**
 * The "Preço e limites" save: the settings record first, then the group limits
 * when a group box changed. A group write that fails after the settings were
 * saved says so instead of reporting that nothing happened.
 */
import { api, CODIGO_CONFLITO, ErroApi, geracao, guardar, textoDoErro, vigente } from '../../core';
import { membros } from '../../kit/json';
import { caminhoKd, consultaGrupoRobux, consultaPrecosRobux } from '../consultas';
import { CAMPOS_GRUPO, lerCampos, lerSettings, mudancasGrupo } from './campos';

export const TEXTO_CONFLITO_PRECOS =
  'Alguém salvou antes de você. Os valores novos já estão na tela — confira e salve de novo.';
export const TEXTO_SALVO = 'Preço e limites salvos. O bot aplica em alguns segundos.';
export const CONTEXTO_LIMITES = 'grupo:limites';

export type Desfecho =
  | { tipo: 'salvo' }
  /** Nothing was written: a box or the settings write failed. */
  | { tipo: 'erro'; texto: string; conflito?: boolean }
  /** The settings were saved but the group limits were not. */
  | { tipo: 'parcial'; texto: string };

const conflito = (e: unknown): boolean =>
  e instanceof ErroApi && (e.status === 409 || e.codigo === CODIGO_CONFLITO);

async function reler<T>(ler: () => Promise<T>, chave: string, g: number): Promise<T | undefined> {
  try {
    const novo = await ler();
    if (vigente(g)) guardar(chave, novo);
    return novo;
  } catch {
    return undefined;
  }
}

export async function salvarPrecos(
  assinatura: string,
  settings: unknown,
  grupo: unknown,
  textos: Readonly<Record<string, string>>,
  textosGrupo: Readonly<Record<string, string>> | null,
): Promise<Desfecho> {
  const lidos = lerSettings(textos);
  if (!lidos.ok) return { tipo: 'erro', texto: lidos.erro };
  // The group boxes are read before anything is written: a typo there must not
  // leave the settings saved and the limits not.
  let mudancas: Record<string, number | null> = {};
  if (textosGrupo !== null && grupo !== undefined) {
    const g = lerCampos(CAMPOS_GRUPO, textosGrupo);
    if (!g.ok) return { tipo: 'erro', texto: g.erro };
    mudancas = mudancasGrupo(g.valores, membros(grupo).config);
  }

  const g = geracao();
  const chaveSettings = consultaPrecosRobux.chave(assinatura);
  const lerSettingsFresco = () => consultaPrecosRobux.carregar(assinatura);
  try {
    await api('PATCH', caminhoKd(assinatura, '/settings'), {
      ...membros(settings),
      ...lidos.valores,
    });
  } catch (e) {
    if (conflito(e)) {
      await reler(lerSettingsFresco, chaveSettings, g);
      return { tipo: 'erro', texto: TEXTO_CONFLITO_PRECOS, conflito: true };
    }
    return { tipo: 'erro', texto: textoDoErro(e) };
  }
  const fresco = await reler(lerSettingsFresco, chaveSettings, g);
  if (Object.keys(mudancas).length === 0) return { tipo: 'salvo' };

  try {
    // The version is the settings'; the config is re-read so that a group chosen
    // meanwhile is not put back.
    const version = membros(fresco ?? (await lerSettingsFresco())).version;
    const config = membros(await consultaGrupoRobux.carregar(assinatura)).config;
    await api(
      'PATCH',
      caminhoKd(assinatura, '/grupo'),
      { ...membros(config), ...mudancas, version },
      undefined,
      CONTEXTO_LIMITES,
    );
  } catch (e) {
    return {
      tipo: 'parcial',
      texto: `Preço e limites salvos, mas os limites do grupo não: ${conflito(e) ? TEXTO_CONFLITO_PRECOS : textoDoErro(e)}`,
    };
  }
  await reler(lerSettingsFresco, chaveSettings, g);
  await reler(
    () => consultaGrupoRobux.carregar(assinatura),
    consultaGrupoRobux.chave(assinatura),
    g,
  );
  return { tipo: 'salvo' };
}
