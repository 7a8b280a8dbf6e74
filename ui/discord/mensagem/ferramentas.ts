/**
 * The formatting toolbar as pure text edits: (text, selection, tool, maximum) →
 * (text, selection). The field component only applies the result.
 */

export interface Selecao {
  inicio: number;
  fim: number;
}

export interface Edicao {
  texto: string;
  selecao: Selecao;
}

export type NomeFerramenta =
  | 'negrito'
  | 'italico'
  | 'sublinhado'
  | 'riscado'
  | 'titulo'
  | 'pequeno'
  | 'citacao'
  | 'lista'
  | 'spoiler'
  | 'codigo';

export interface Ferramenta {
  nome: NomeFerramenta;
  /** Tool name as the tooltip starts. */
  titulo: string;
  /** Button text. */
  texto: string;
  tipo: 'envolver' | 'linha';
  codigo: string;
  exemplo: string;
}

/** The ten tools, in toolbar order. */
export const FERRAMENTAS: readonly Ferramenta[] = [
  {
    nome: 'negrito',
    titulo: 'Negrito',
    texto: 'N',
    tipo: 'envolver',
    codigo: '**',
    exemplo: 'negrito',
  },
  {
    nome: 'italico',
    titulo: 'Itálico',
    texto: 'I',
    tipo: 'envolver',
    codigo: '*',
    exemplo: 'itálico',
  },
  {
    nome: 'sublinhado',
    titulo: 'Sublinhado',
    texto: 'S',
    tipo: 'envolver',
    codigo: '__',
    exemplo: 'sublinhado',
  },
  {
    nome: 'riscado',
    titulo: 'Riscado',
    texto: 'R',
    tipo: 'envolver',
    codigo: '~~',
    exemplo: 'riscado',
  },
  {
    nome: 'titulo',
    titulo: 'Título',
    texto: 'Título',
    tipo: 'linha',
    codigo: '## ',
    exemplo: 'Título',
  },
  {
    nome: 'pequeno',
    titulo: 'Texto pequeno',
    texto: 'Pequeno',
    tipo: 'linha',
    codigo: '-# ',
    exemplo: 'texto pequeno',
  },
  {
    nome: 'citacao',
    titulo: 'Citação',
    texto: 'Citação',
    tipo: 'linha',
    codigo: '> ',
    exemplo: 'citação',
  },
  {
    nome: 'lista',
    titulo: 'Lista',
    texto: '• Lista',
    tipo: 'linha',
    codigo: '- ',
    exemplo: 'item',
  },
  {
    nome: 'spoiler',
    titulo: 'Spoiler',
    texto: 'Spoiler',
    tipo: 'envolver',
    codigo: '||',
    exemplo: 'spoiler',
  },
  {
    nome: 'codigo',
    titulo: 'Código',
    texto: '</>',
    tipo: 'envolver',
    codigo: '`',
    exemplo: 'código',
  },
];

/** "Negrito (**texto**)" for wrap tools, "Título (## no começo da linha)" for line tools. */
export function dicaFerramenta(f: Ferramenta): string {
  return f.tipo === 'envolver'
    ? `${f.titulo} (${f.codigo}texto${f.codigo})`
    : `${f.titulo} (${f.codigo.trimEnd()} no começo da linha)`;
}

function cortar(e: Edicao, maximo: number): Edicao {
  if (e.texto.length <= maximo) return e;
  const lim = (n: number) => Math.min(n, maximo);
  return {
    texto: e.texto.slice(0, maximo),
    selecao: { inicio: lim(e.selecao.inicio), fim: lim(e.selecao.fim) },
  };
}

/** Length of the run of `c` ending at `fim` (exclusive) / starting at `ini`. */
function runAntes(t: string, fim: number, c: string): number {
  let k = fim;
  while (k > 0 && t[k - 1] === c) k -= 1;
  return fim - k;
}
function runDepois(t: string, ini: number, c: string): number {
  let k = ini;
  while (k < t.length && t[k] === c) k += 1;
  return k - ini;
}

function envolver(texto: string, s: number, e: number, f: Ferramenta): Edicao {
  const cod = f.codigo;
  const L = cod.length;
  const c = cod[0] ?? '';
  // A three-character run counts for the star and underscore codes (bold italic).
  const serve = (run: number) => run === L || ((c === '*' || c === '_') && run === 3);
  if (s !== e) {
    if (serve(runAntes(texto, s, c)) && serve(runDepois(texto, e, c))) {
      return {
        texto: texto.slice(0, s - L) + texto.slice(s, e) + texto.slice(e + L),
        selecao: { inicio: s - L, fim: e - L },
      };
    }
    const sel = texto.slice(s, e);
    if (
      sel.length > 2 * L &&
      sel.startsWith(cod) &&
      sel.endsWith(cod) &&
      serve(runDepois(sel, 0, c)) &&
      serve(runAntes(sel, sel.length, c))
    ) {
      const dentro = sel.slice(L, sel.length - L);
      return {
        texto: texto.slice(0, s) + dentro + texto.slice(e),
        selecao: { inicio: s, fim: s + dentro.length },
      };
    }
  }
  const dentro = s === e ? f.exemplo : texto.slice(s, e);
  return {
    texto: texto.slice(0, s) + cod + dentro + cod + texto.slice(e),
    selecao: { inicio: s + L, fim: s + L + dentro.length },
  };
}

const PREFIXO_TITULO = /^(?:#{1,3}|-#) /;

function emLinhas(texto: string, s: number, e: number, f: Ferramenta): Edicao {
  const ini = texto.lastIndexOf('\n', s - 1) + 1;
  const quebra = texto.indexOf('\n', e);
  const fim = quebra < 0 ? texto.length : quebra;
  const linhas = texto.slice(ini, fim).split('\n');
  const cod = f.codigo;
  let novas: string[];
  if (linhas.length === 1 && (linhas[0] ?? '').trim() === '') {
    novas = [cod + f.exemplo];
  } else {
    const cheias = linhas.filter((l) => l.trim() !== '');
    if (cheias.every((l) => l.startsWith(cod))) {
      novas = linhas.map((l) => (l.trim() !== '' && l.startsWith(cod) ? l.slice(cod.length) : l));
    } else {
      const ehTitulo = cod === '## ' || cod === '-# ';
      novas = linhas.map((l) => {
        if (l.trim() === '' || l.startsWith(cod)) return l;
        return cod + (ehTitulo ? l.replace(PREFIXO_TITULO, '') : l);
      });
    }
  }
  const trecho = novas.join('\n');
  return {
    texto: texto.slice(0, ini) + trecho + texto.slice(fim),
    selecao: { inicio: ini, fim: ini + trecho.length },
  };
}

/** Applies a tool to the selection; the result is cut to `maximo`. */
export function aplicarFerramenta(
  texto: string,
  selecao: Selecao,
  f: Ferramenta,
  maximo: number,
): Edicao {
  const s = Math.max(0, Math.min(selecao.inicio, selecao.fim, texto.length));
  const e = Math.min(texto.length, Math.max(selecao.inicio, selecao.fim));
  const r = f.tipo === 'envolver' ? envolver(texto, s, e, f) : emLinhas(texto, s, e, f);
  return cortar(r, maximo);
}

/** Puts `trecho` at the caret (replacing the selection), caret after it; cut to `maximo`. */
export function inserirNoCursor(
  texto: string,
  selecao: Selecao,
  trecho: string,
  maximo: number,
): Edicao {
  const s = Math.max(0, Math.min(selecao.inicio, selecao.fim, texto.length));
  const e = Math.min(texto.length, Math.max(selecao.inicio, selecao.fim));
  const pos = s + trecho.length;
  return cortar(
    { texto: texto.slice(0, s) + trecho + texto.slice(e), selecao: { inicio: pos, fim: pos } },
    maximo,
  );
}

/** A tool by name. */
export function ferramenta(nome: NomeFerramenta): Ferramenta {
  const f = FERRAMENTAS.find((x) => x.nome === nome);
  if (!f) throw new Error(`ferramenta desconhecida: ${nome}`);
  return f;
}
