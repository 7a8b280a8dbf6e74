/** Short unique names (`apelido`) of products, versions and panels, made from their names. */

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

/** Four random base-36 characters. */
export function sufixoAleatorio(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(4));
  return Array.from(bytes, (b) => BASE36[b % 36] ?? '0').join('');
}

export interface OpcoesApelido {
  /** Characters kept from the name before the suffix. */
  maximo: number;
  /** Used when nothing of the name is left. */
  vazio: string;
}

/** Products and versions: 24 characters, "produto" when the name has no usable letter. */
export const APELIDO_PRODUTO: OpcoesApelido = { maximo: 24, vazio: 'produto' };
/** Panels: 40 characters, "painel" when empty. */
export const APELIDO_PAINEL: OpcoesApelido = { maximo: 40, vazio: 'painel' };

/**
 * Accents dropped, every run of other characters than A-Z, a-z, 0-9 turned into
 * "-", outer "-" removed, lower case, cut, then "-" and four random base-36
 * characters so two equal names still get different short names.
 */
export function apelidoDe(
  nome: string,
  opcoes: OpcoesApelido = APELIDO_PRODUTO,
  sufixo: () => string = sufixoAleatorio,
): string {
  const base =
    nome
      .normalize('NFD')
      .replace(/[\u0300-\u036f]/g, '')
      .replace(/[^A-Za-z0-9]+/g, '-')
      .replace(/^-+|-+$/g, '')
      .toLowerCase() || opcoes.vazio;
  return `${base.slice(0, opcoes.maximo)}-${sufixo()}`;
}
