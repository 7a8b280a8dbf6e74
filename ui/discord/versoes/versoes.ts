/**
 * The bot's version list (GET …/bot/versoes) and what the version chip and the
 * "Versões do bot" dialog say about it. Pure functions only.
 */
import { membros } from '../../kit/json';

export const TEXTO_ATUALIZACAO_ENVIADA =
  'Atualização enviada. O bot reinicia com o código novo em instantes.';
export const TEXTO_SO_DONO = 'Só o dono do bot pode atualizar.';

export interface VersaoBot {
  versao: string;
  data: string | null;
  titulo: string;
  novidades: string[];
  instalada: boolean;
  mais_nova: boolean;
}

export interface ListaVersoes {
  versoes: VersaoBot[];
  mais_nova: string | null;
  instalada: string | null;
  atualizado: boolean;
  correcoes_novas: boolean;
  provisionado: boolean;
  pode_atualizar: boolean;
}

/**
 * `nunca-ligado`: never started (it gets the newest when it first starts);
 * `em-dia`: on the newest; `correcoes`: on the newest, but fixes came out after;
 * `antiga`: on an older known version; `desconhecida`: installed version unknown.
 */
export type EstadoVersao = 'nunca-ligado' | 'em-dia' | 'correcoes' | 'antiga' | 'desconhecida';

export function caminhoAtualizar(assinatura: string): string {
  return `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/servidor/atualizar`;
}

function texto(v: unknown): string | null {
  if (typeof v === 'number' && Number.isFinite(v)) return String(v);
  return typeof v === 'string' && v.trim() !== '' ? v.trim() : null;
}

function umaVersao(v: unknown): VersaoBot | null {
  if (typeof v !== 'object' || v === null) return null;
  const r = v as Record<string, unknown>;
  const versao = texto(r.versao);
  if (versao === null) return null;
  return {
    versao,
    data: typeof r.data === 'string' ? r.data : null,
    titulo: typeof r.titulo === 'string' ? r.titulo : '',
    novidades: Array.isArray(r.novidades)
      ? r.novidades.filter((n): n is string => typeof n === 'string')
      : [],
    instalada: r.instalada === true,
    mais_nova: r.mais_nova === true,
  };
}

/**
 * The service answer as a list, dropping malformed entries. The record-level
 * `mais_nova` / `instalada` win; the per-entry flags fill in when they are absent.
 * `correcoes_novas` may come as a flag or as a count.
 */
export function lerVersoes(valor: unknown): ListaVersoes {
  const r = membros(valor);
  const versoes = Array.isArray(r.versoes)
    ? r.versoes.map(umaVersao).filter((v): v is VersaoBot => v !== null)
    : [];
  const correcoes = r.correcoes_novas;
  return {
    versoes,
    mais_nova: texto(r.mais_nova) ?? versoes.find((v) => v.mais_nova)?.versao ?? null,
    instalada: texto(r.instalada) ?? versoes.find((v) => v.instalada)?.versao ?? null,
    atualizado: r.atualizado === true,
    correcoes_novas: correcoes === true || (typeof correcoes === 'number' && correcoes > 0),
    // Only an explicit false means the bot never started.
    provisionado: r.provisionado !== false,
    pode_atualizar: r.pode_atualizar === true,
  };
}

export function estadoDaVersao(l: ListaVersoes): EstadoVersao {
  if (!l.provisionado) return 'nunca-ligado';
  const naMaisNova = l.atualizado || (l.instalada !== null && l.instalada === l.mais_nova);
  if (naMaisNova) return l.correcoes_novas ? 'correcoes' : 'em-dia';
  return l.instalada === null ? 'desconhecida' : 'antiga';
}

/** Whether the owner can move the bot to something newer. */
export function temAtualizacao(estado: EstadoVersao): boolean {
  return estado === 'correcoes' || estado === 'antiga' || estado === 'desconhecida';
}

/**
 * The version the chip shows: the newest for a never-started bot, else the
 * installed one (or "anterior"). Null, and the chip hidden, without any history.
 */
export function versaoMostrada(l: ListaVersoes): string | null {
  if (l.mais_nova === null) return null;
  if (!l.provisionado) return l.mais_nova;
  return l.instalada ?? 'anterior';
}

export interface TextosChip {
  /** "v3.2.0"; a version from before the history reads "anterior", not "vanterior". */
  texto: string;
  /** Tooltip. */
  dica: string;
  /** Accessible name. */
  rotulo: string;
  /** Dot drawn when an update is available. */
  ponto: boolean;
}

export function textosDoChip(l: ListaVersoes): TextosChip | null {
  const v = versaoMostrada(l);
  if (v === null) return null;
  const estado = estadoDaVersao(l);
  const novo = l.mais_nova ?? '';
  const ponto = temAtualizacao(estado);
  let dica: string;
  if (estado === 'correcoes') dica = `Saíram correções pra ${novo}. Clique pra atualizar.`;
  else if (ponto) dica = `Bot na ${v}; a ${novo} já saiu. Clique pra atualizar.`;
  else dica = `Bot na versão ${v}. Clique pra ver o que mudou.`;
  const rotulo = ponto ? `Bot versão ${v}, nova ${novo} disponível` : `Bot versão ${v}`;
  const texto = l.provisionado && l.instalada === null ? v : `v${v}`;
  return { texto, dica, rotulo, ponto };
}

/** The dialog's status line. */
export function linhaDoStatus(l: ListaVersoes): string {
  const novo = l.mais_nova ?? '';
  switch (estadoDaVersao(l)) {
    case 'nunca-ligado':
      return `Seu bot ainda não foi ligado pela primeira vez. Quando ligar, já entra na ${novo}.`;
    case 'em-dia':
      return `Seu bot está na versão mais nova (${novo}).`;
    case 'correcoes':
      return `Seu bot está na ${novo}, mas saíram correções depois que ele atualizou. Atualize quando quiser.`;
    case 'antiga':
      return `Seu bot está na versão ${l.instalada ?? ''}. A ${novo} já saiu — atualize quando quiser.`;
    case 'desconhecida':
      return `Seu bot está numa versão antiga, de antes deste histórico. A ${novo} já saiu — atualize quando quiser.`;
  }
}

export type MarcaVersao = 'no seu bot' | 'vai entrar' | 'nova';

/**
 * Marks of one list entry: "no seu bot" on the installed one, "vai entrar" on the
 * newest of a never-started bot, "nova" on the newest when it is not installed.
 */
export function marcasDaVersao(l: ListaVersoes, v: VersaoBot): MarcaVersao[] {
  const eMaisNova = l.mais_nova !== null ? v.versao === l.mais_nova : v.mais_nova;
  if (!l.provisionado) return eMaisNova ? ['vai entrar'] : [];
  const eInstalada = l.instalada !== null ? v.versao === l.instalada : v.instalada;
  const marcas: MarcaVersao[] = [];
  if (eInstalada) marcas.push('no seu bot');
  if (eMaisNova && !eInstalada) marcas.push('nova');
  return marcas;
}

/** The entry selected when the dialog opens: the newest, else the first. */
export function versaoInicial(l: ListaVersoes): string | null {
  const maisNova = l.versoes.find((v) => v.versao === l.mais_nova);
  return (maisNova ?? l.versoes[0])?.versao ?? null;
}

/** What the newest entry's detail offers: the update button, the owner-only note, or nothing. */
export type OfertaAtualizar = { tipo: 'botao'; texto: string } | { tipo: 'so-dono' } | null;

export function ofertaDeAtualizar(
  l: ListaVersoes,
  selecionada: string | null,
  dono: boolean,
): OfertaAtualizar {
  const estado = estadoDaVersao(l);
  if (!temAtualizacao(estado) || selecionada === null || selecionada !== l.mais_nova) return null;
  if (!dono || !l.pode_atualizar) return { tipo: 'so-dono' };
  return {
    tipo: 'botao',
    texto: estado === 'correcoes' ? 'Atualizar com as correções' : `Atualizar pra ${selecionada}`,
  };
}

/** The "Versão e risco" page's status line (its own wording, pointing to the side-bar chip). */
export function linhaDaPagina(l: ListaVersoes): string {
  if (l.mais_nova === null && l.versoes.length === 0)
    return 'Este bot ainda não tem histórico de versões.';
  const novo = l.mais_nova ?? '';
  switch (estadoDaVersao(l)) {
    case 'nunca-ligado':
      return `Quando ligar pela primeira vez, ele já entra na ${novo}.`;
    case 'em-dia':
      return `Seu bot está na versão mais nova (${novo}).`;
    case 'correcoes':
      return `Seu bot está na ${novo}, mas saíram correções depois. Atualize no pé da lateral.`;
    case 'antiga':
    case 'desconhecida':
      return `Seu bot está na ${l.instalada ?? 'versão anterior'}. A ${novo} já saiu — atualize no pé da lateral.`;
  }
}

export interface ItemSistema {
  slug: string;
  nome: string;
  descricao: string;
  tipo: 'sistema' | 'add-on';
}

interface Catalogo {
  sistemas_principais: readonly { slug: string; nome?: string; descricao: string }[];
  adicionais: readonly { slug: string; nome: string; descricao: string }[];
}

function slugs(v: unknown): string[] {
  return Array.isArray(v) ? v.filter((s): s is string => typeof s === 'string') : [];
}

/**
 * The bot's systems, then its add-ons, named and described by the catalogue; a
 * slug the catalogue does not know shows as itself.
 */
export function sistemasDoBot(
  features: { sistemas?: unknown; adicionais?: unknown } | null | undefined,
  catalogo: Catalogo | undefined,
): ItemSistema[] {
  const item = (
    slug: string,
    tipo: ItemSistema['tipo'],
    achado: { nome?: string; descricao: string } | undefined,
  ): ItemSistema => ({
    slug,
    tipo,
    nome: achado?.nome?.trim() || slug,
    descricao: achado?.descricao ?? '',
  });
  return [
    ...slugs(features?.sistemas).map((s) =>
      item(
        s,
        'sistema',
        catalogo?.sistemas_principais.find((c) => c.slug === s),
      ),
    ),
    ...slugs(features?.adicionais).map((s) =>
      item(
        s,
        'add-on',
        catalogo?.adicionais.find((c) => c.slug === s),
      ),
    ),
  ];
}
