/** Rules of the "Game Pass" page: games and passes as read, the checks and the save body. */
import { membros, numeroFinito, texto } from '../../kit/json';

export interface Passe {
  nome: string;
  robux: number;
  precoBrl: number | null;
  emoji: string;
  ativo: boolean;
}

export interface Jogo {
  id: string;
  jogo: string;
  tom: unknown;
  nomesSelects: unknown;
  ativo: boolean;
  /** Undefined when the game has no picture field (the picture is not offered). */
  imagemUrl?: string;
  passes: Passe[];
  vendas30d: number;
}

export interface CatalogoJogos {
  version: unknown;
  jogos: Jogo[];
}

function lerPasse(v: unknown): Passe {
  const m = membros(v);
  return {
    nome: texto(m.nome) ?? '',
    robux: numeroFinito(m.robux) ?? 1,
    precoBrl: numeroFinito(m.precoBrl),
    emoji: texto(m.emoji) ?? '',
    ativo: m.ativo !== false,
  };
}

export function lerCatalogoJogos(valor: unknown): CatalogoJogos {
  const v = membros(valor);
  const jogos: Jogo[] = [];
  for (const j of Array.isArray(v.jogos) ? v.jogos : []) {
    const m = membros(j);
    const id = texto(m.id);
    if (!id) continue;
    const jogo: Jogo = {
      id,
      jogo: texto(m.jogo) ?? texto(m.nome) ?? '',
      tom: m.tom,
      nomesSelects: m.nomesSelects,
      ativo: m.ativo !== false,
      passes: Array.isArray(m.passes) ? m.passes.map(lerPasse) : [],
      vendas30d: numeroFinito(m.vendas30d) ?? 0,
    };
    if ('imagemUrl' in m) jogo.imagemUrl = texto(m.imagemUrl) ?? '';
    jogos.push(jogo);
  }
  return { version: v.version, jogos };
}

/** The cover's colour: one of eight, by the sum of the name's character codes. */
export function corDaCapa(nome: string): number {
  let soma = 0;
  for (let i = 0; i < nome.length; i++) soma += nome.charCodeAt(i);
  return soma % 8;
}

/** The Robux box: below 1 or not a number becomes 1. */
export function lerRobuxPasse(textoDigitado: string): number {
  const n = Math.floor(Number(textoDigitado.trim()));
  return Number.isFinite(n) && textoDigitado.trim() !== '' && n >= 1 ? n : 1;
}

/** The price box keeps digits, "." and ","; the first "," is read as "."; empty is null. */
export function filtrarPreco(textoDigitado: string): string {
  return textoDigitado.replace(/[^\d.,]/g, '');
}

export function lerPrecoPasse(textoDigitado: string): number | null {
  const t = filtrarPreco(textoDigitado).replace(',', '.');
  if (t === '') return null;
  const n = Number(t);
  return Number.isFinite(n) ? n : Number.NaN;
}

const passesComNome = (j: Jogo): Passe[] => j.passes.filter((p) => p.nome.trim() !== '');

/** The checks before a save, in order; null when the game may be saved. */
export function problemaDoJogo(j: Jogo): string | null {
  if (j.jogo.trim() === '') return 'O jogo precisa de um nome.';
  const passes = passesComNome(j);
  const vistos = new Set<string>();
  for (const p of passes) {
    const chave = p.nome.trim().toLocaleLowerCase('pt-BR');
    if (vistos.has(chave)) {
      return `Tem dois passes chamados “${p.nome.trim()}”. Troque o nome de um deles.`;
    }
    vistos.add(chave);
  }
  for (const p of passes) {
    if (!(p.robux >= 1)) return `O passe “${p.nome.trim()}” precisa de pelo menos 1 Robux.`;
  }
  for (const p of passes) {
    if (p.precoBrl !== null && !(p.precoBrl > 0)) {
      return `O preço do passe “${p.nome.trim()}” precisa ser maior que zero (ou vazio, pra usar o preço da loja).`;
    }
  }
  return null;
}

/** The PUT body of a game: named passes only, in screen order. */
export function corpoJogo(j: Jogo, version: unknown): Record<string, unknown> {
  const corpo: Record<string, unknown> = {
    version,
    nome: j.jogo.trim(),
    tom: j.tom,
    ativo: j.ativo,
    nomesSelects: j.nomesSelects,
  };
  if (j.imagemUrl !== undefined) corpo.imagemUrl = j.imagemUrl;
  corpo.passes = passesComNome(j).map((p) => ({
    nome: p.nome.trim(),
    robux: p.robux,
    precoBrl: p.precoBrl,
    emoji: p.emoji,
    ativo: p.ativo,
  }));
  return corpo;
}

export const MAX_NOME_JOGO = 100;

/** A name already in the catalogue, ignoring case. */
export function nomeExiste(jogos: readonly Jogo[], nome: string, ignorarId?: string): boolean {
  const alvo = nome.trim().toLocaleLowerCase('pt-BR');
  return jogos.some((j) => j.id !== ignorarId && j.jogo.trim().toLocaleLowerCase('pt-BR') === alvo);
}

export const TEXTO_CATALOGO_MUDOU =
  'O catálogo mudou (talvez pelo Discord). Recarreguei — refaça a mudança.';

/** A new pass: empty name, 100 Robux, store price, on. */
export function novoPasse(): Passe {
  return { nome: '', robux: 100, precoBrl: null, emoji: '', ativo: true };
}
