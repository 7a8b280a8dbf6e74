/**
 * Short internal names: accents dropped, every other run of non-alphanumerics
 * turned into "-", lower case, cut, then "-" and 4 random base-36 characters.
 */
const ALFABETO = '0123456789abcdefghijklmnopqrstuvwxyz';

function sufixo(): string {
  const b = new Uint8Array(4);
  crypto.getRandomValues(b);
  return [...b].map((x) => ALFABETO[x % 36]).join('');
}

export function apelido(nome: string, maximo: number, reserva: string, aleatorio = sufixo): string {
  const base = nome
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .toLowerCase();
  return `${(base || reserva).slice(0, maximo)}-${aleatorio()}`;
}

/** A panel's internal `nome`, made from its title. */
export function nomeInternoPainel(titulo: string, aleatorio = sufixo): string {
  return apelido(titulo, 40, 'painel', aleatorio);
}
