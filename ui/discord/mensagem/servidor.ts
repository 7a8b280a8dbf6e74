/**
 * Records of the shop's Discord server as the pickers use them: channels, roles
 * and emoji, read tolerantly from the service.
 */
import type { ComAviso } from '../../core';

export interface Canal {
  id: string;
  nome: string;
  tipo: string;
}

export interface Cargo {
  id: string;
  nome: string;
  posicao: number;
  managed: boolean;
  /** The role's colour when it has one worth showing. */
  cor: string | null;
}

export interface EmojiServidor {
  origem: 'bot' | 'servidor';
  nome: string;
  id: string;
  animado: boolean;
}

export interface ListaEmojis {
  emojis: EmojiServidor[];
  /** The service's note shown instead of the empty-list text. */
  aviso: string | null;
}

function objeto(v: unknown): Record<string, unknown> | null {
  return typeof v === 'object' && v !== null && !Array.isArray(v)
    ? (v as Record<string, unknown>)
    : null;
}

function id(v: unknown): string {
  return typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '';
}

/** The array itself, or the named member of an object holding it. */
function lista(v: unknown, membro: string): unknown[] {
  if (Array.isArray(v)) return v;
  const m = objeto(v)?.[membro];
  return Array.isArray(m) ? m : [];
}

/** Channel kinds that take messages ("texto", "text", "news", "0", "5"), string or number. */
export function canalDeTexto(tipo: unknown): boolean {
  const t = typeof tipo === 'number' ? String(tipo) : typeof tipo === 'string' ? tipo : '';
  return ['texto', 'text', 'news', '0', '5'].includes(t);
}

export function ehCategoria(tipo: unknown): boolean {
  return tipo === 'categoria';
}

export function lerCanais(v: unknown): Canal[] {
  return lista(v, 'canais').flatMap((e) => {
    const o = objeto(e);
    const i = id(o?.id);
    if (!o || i === '') return [];
    return [{ id: i, nome: typeof o.nome === 'string' ? o.nome : i, tipo: id(o.tipo) }];
  });
}

/** A role colour is used only as "#rrggbb" and not "#000000" (Discord's "no colour"). */
export function corDoCargo(cor: unknown): string | null {
  return typeof cor === 'string' && /^#[0-9a-f]{6}$/i.test(cor) && cor !== '#000000' ? cor : null;
}

export function lerCargos(v: unknown): Cargo[] {
  return lista(v, 'cargos').flatMap((e) => {
    const o = objeto(e);
    const i = id(o?.id);
    if (!o || i === '') return [];
    return [
      {
        id: i,
        nome: typeof o.nome === 'string' ? o.nome : i,
        posicao: typeof o.posicao === 'number' ? o.posicao : 0,
        managed: o.managed === true,
        cor: corDoCargo(o.cor),
      },
    ];
  });
}

/** Roles a picker offers: no managed roles, no @everyone, highest position first. */
export function cargosEscolhiveis(cargos: readonly Cargo[]): Cargo[] {
  return cargos
    .filter((c) => !c.managed && c.nome !== '@everyone')
    .sort((a, b) => b.posicao - a.posicao);
}

export function lerEmojis(r: ComAviso<unknown>): ListaEmojis {
  const emojis = lista(r.data, 'emojis').flatMap((e): EmojiServidor[] => {
    const o = objeto(e);
    if (!o || (o.origem !== 'bot' && o.origem !== 'servidor')) return [];
    const i = id(o.id);
    const nome = typeof o.nome === 'string' ? o.nome : '';
    // Only what forms a valid token is offered.
    if (!/^\d{15,25}$/.test(i) || !/^[\w~]{1,32}$/.test(nome)) return [];
    return [{ origem: o.origem, nome, id: i, animado: o.animado === true }];
  });
  return { emojis, aviso: r.aviso && r.aviso.trim() !== '' ? r.aviso : null };
}
