/**
 * The Discord markdown subset of the preview, parsed into a node tree that the
 * renderer turns into elements and text nodes (never HTML).
 *
 * Inline marks are found in linear time: every "next closer" lookup is answered
 * from arrays built once per line, and inner text is parsed as an index range of
 * the same line, so an opener without a closer costs one lookup, not a rescan.
 */
import { lerEmoji, type Emoji } from './emoji';

export type EmojiToken = Extract<Emoji, { tipo: 'custom' | 'marca' }>;

export type Inline =
  | { t: 'texto'; v: string }
  | { t: 'codigo'; v: string }
  | { t: 'emoji'; emoji: EmojiToken; bruto: string }
  | { t: 'mencao'; v: string }
  | { t: 'variavel'; v: string }
  | { t: 'link'; url: string; filhos: Inline[] }
  | { t: 'url'; v: string }
  | {
      t: 'negrito' | 'italico' | 'negritoItalico' | 'sublinhado' | 'riscado' | 'spoiler';
      filhos: Inline[];
    };

export type Linha =
  | { t: 'codigo'; v: string }
  | { t: 'citacao'; linhas: Linha[] }
  | { t: 'titulo'; nivel: 1 | 2 | 3; filhos: Inline[] }
  | { t: 'pequeno'; filhos: Inline[] }
  | { t: 'item'; marcador: string; nivel: number; filhos: Inline[] }
  | { t: 'vazia' }
  | { t: 'linha'; filhos: Inline[] };

const ESCAPAVEIS = /* @__PURE__ */ new Set(['*', '_', '~', '|', '`', '>', '#', '-', '\\']);
const GATILHOS = /* @__PURE__ */ new Set(['`', '<', '@', '{', '[', 'h', '*', '_', '~', '|']);
const ehBranco = (c: string | undefined) => c === ' ' || c === '\t';
const ehPalavra = (c: string | undefined) => c !== undefined && /[\p{L}\p{N}_]/u.test(c);

// Bounded token forms, tried only where the line holds their first character.
const RE_EMOJI = /<(a?):([\w~]{1,32}):(\d{15,25}|marca)>/y;
const RE_MENCAO = /<(@!?|@&|#)(\d{1,25})>/y;

/** Per-line lookup tables, each built on first use. */
class Linear {
  readonly s: string;
  readonly n: number;
  readonly esc: Uint8Array;
  private tabelas = new Map<string, Int32Array>();
  private estrelas: Int32Array | null = null;
  private pares: [Int32Array, Int32Array] | null = null;
  private enderecos = new Map<number, string | null>();

  constructor(s: string) {
    this.s = s;
    this.n = s.length;
    this.esc = new Uint8Array(s.length + 1);
    for (let k = s.indexOf('\\'); k >= 0 && k + 1 < s.length; k = s.indexOf('\\', k + 1)) {
      if (!this.esc[k] && ESCAPAVEIS.has(s[k + 1] ?? '')) this.esc[k + 1] = 1;
    }
  }

  /** An unescaped `c` at k. */
  marca(k: number, c: string): boolean {
    return this.s[k] === c && !this.esc[k];
  }

  /** Positions of `c` (in order) where `teste` holds. */
  private ocorrencias(c: string, teste: (k: number) => boolean): number[] {
    const achadas: number[] = [];
    for (let j = this.s.indexOf(c); j >= 0; j = this.s.indexOf(c, j + 1)) {
      if (teste(j)) achadas.push(j);
    }
    return achadas;
  }

  /** Next-position table from sorted positions: t[k] = first position ≥ k, or -1. */
  private tabela(posicoes: readonly number[]): Int32Array {
    const t = new Int32Array(this.n + 2).fill(-1);
    let ini = 0;
    for (const p of posicoes) {
      t.fill(p, ini, p + 1);
      ini = p + 1;
    }
    return t;
  }

  /** First position ≥ k of `c` where `teste` holds, or -1 (table built once per name). */
  private proxima(nome: string, c: string, teste: (k: number) => boolean, k: number): number {
    let t = this.tabelas.get(nome);
    if (!t) {
      t = this.tabela(this.ocorrencias(c, teste));
      this.tabelas.set(nome, t);
    }
    return k > this.n ? -1 : (t[k] ?? -1);
  }

  proximoChar(c: string, k: number): number {
    return this.proxima(`c${c}`, c, () => true, k);
  }
  proximoBranco(k: number): number {
    let t = this.tabelas.get('branco');
    if (!t) {
      const posicoes: number[] = [];
      const re = /\s/g;
      for (let m = re.exec(this.s); m; m = re.exec(this.s)) posicoes.push(m.index);
      t = this.tabela(posicoes);
      this.tabelas.set('branco', t);
    }
    return k > this.n ? -1 : (t[k] ?? -1);
  }
  proximoDuplo(c: string, k: number): number {
    return this.proxima(`d${c}`, c, (j) => !this.esc[j] && this.marca(j + 1, c), k);
  }
  proximoTriplo(k: number): number {
    return this.proxima(
      'tres',
      '*',
      (j) => !this.esc[j] && this.marca(j + 1, '*') && this.marca(j + 2, '*'),
      k,
    );
  }
  /** A star that is not part of a run. */
  proximaEstrelaSolta(k: number): number {
    return this.proxima(
      'solta',
      '*',
      (j) => !this.esc[j] && !this.marca(j - 1, '*') && !this.marca(j + 1, '*'),
      k,
    );
  }
  /** An underscore not followed by a letter, digit or underscore. */
  proximoFechaSublinhado(k: number): number {
    return this.proxima('fecha_', '_', (j) => !this.esc[j] && !ehPalavra(this.s[j + 1]), k);
  }

  /** Unescaped stars in s[0..k). */
  estrelasAntes(k: number): number {
    if (!this.estrelas) {
      const p = new Int32Array(this.n + 1);
      let conta = 0;
      let ini = 0;
      for (const j of this.ocorrencias('*', (x) => !this.esc[x])) {
        p.fill(conta, ini, j + 1);
        conta += 1;
        ini = j + 1;
      }
      p.fill(conta, ini);
      this.estrelas = p;
    }
    return this.estrelas[k] ?? 0;
  }

  /** First `**` at j ≥ k whose count of stars before it has the given parity. */
  proximoParDuplo(paridade: number, k: number): number {
    if (!this.pares) {
      const duplos = this.ocorrencias('*', (j) => !this.esc[j] && this.marca(j + 1, '*'));
      this.pares = [
        this.tabela(duplos.filter((j) => this.estrelasAntes(j) % 2 === 0)),
        this.tabela(duplos.filter((j) => this.estrelasAntes(j) % 2 === 1)),
      ];
    }
    return k > this.n ? -1 : (this.pares[paridade]?.[k] ?? -1);
  }

  /** The address of `](address)` whose `(` is at k - 1, or null; remembered per position. */
  enderecoDoLink(k: number, fim: number): { url: string; fim: number } | null {
    const fecha = this.proximoChar(')', k);
    if (fecha < 0 || fecha >= fim) return null;
    let url = this.enderecos.get(k);
    if (url === undefined) {
      const branco = this.proximoBranco(k);
      const v = this.s.slice(k, fecha);
      url = (branco < 0 || branco > fecha) && /^https?:\/\/./.test(v) ? v : null;
      this.enderecos.set(k, url);
    }
    return url === null ? null : { url, fim: fecha + 1 };
  }
}

type Achado = { no: Inline; fim: number };

function envolvido(
  L: Linear,
  t: 'negrito' | 'italico' | 'negritoItalico' | 'sublinhado' | 'riscado' | 'spoiler',
  a: number,
  b: number,
  fim: number,
): Achado {
  return { no: { t, filhos: inlineEm(L, a, b) }, fim };
}

/** A `cc…cc` pair of two-character codes opening at i. */
function duplo(L: Linear, c: string, i: number, fim: number): number {
  const j = L.proximoDuplo(c, i + 3);
  return j >= 0 && j + 2 <= fim ? j : -1;
}

function negrito(L: Linear, i: number, fim: number): Achado | null {
  const a = i + 2;
  const paridade = L.estrelasAntes(a) % 2;
  let j = L.proximoParDuplo(paridade, a + 1);
  if (j < 0 || j + 2 > fim) j = L.proximoDuplo('*', a + 1);
  if (j < 0 || j + 2 > fim) return null;
  return envolvido(L, 'negrito', a, j, j + 2);
}

function italico(L: Linear, i: number, j: number): Achado | null {
  if (j < 0 || j <= i + 1) return null;
  if (ehBranco(L.s[i + 1]) || ehBranco(L.s[j - 1])) return null;
  return envolvido(L, 'italico', i + 1, j, j + 1);
}

function tentar(L: Linear, i: number, fim: number): Achado | null {
  const s = L.s;
  switch (s[i]) {
    case '`': {
      const j = L.proximoChar('`', i + 1);
      return j > i + 1 && j < fim
        ? { no: { t: 'codigo', v: s.slice(i + 1, j) }, fim: j + 1 }
        : null;
    }
    case '<': {
      RE_EMOJI.lastIndex = i;
      const m = RE_EMOJI.exec(s);
      if (m && RE_EMOJI.lastIndex <= fim) {
        const emoji = lerEmoji(m[0]);
        if (emoji.tipo === 'custom' || emoji.tipo === 'marca')
          return { no: { t: 'emoji', emoji, bruto: m[0] }, fim: RE_EMOJI.lastIndex };
      }
      RE_MENCAO.lastIndex = i;
      const r = RE_MENCAO.exec(s);
      if (r && RE_MENCAO.lastIndex <= fim) {
        const v = r[1] === '#' ? '#canal' : r[1] === '@&' ? '@cargo' : '@usuário';
        return { no: { t: 'mencao', v }, fim: RE_MENCAO.lastIndex };
      }
      return null;
    }
    case '@':
      for (const v of ['@everyone', '@here']) {
        if (s.startsWith(v, i) && i + v.length <= fim)
          return { no: { t: 'mencao', v }, fim: i + v.length };
      }
      return null;
    case '{': {
      let k = i + 1;
      while (k < fim && /[a-z_]/.test(s[k] ?? '')) k += 1;
      return k > i + 1 && k < fim && s[k] === '}'
        ? { no: { t: 'variavel', v: s.slice(i, k + 1) }, fim: k + 1 }
        : null;
    }
    case '[': {
      const j = L.proximoChar(']', i + 1);
      if (j <= i + 1 || j + 1 >= fim || s[j + 1] !== '(') return null;
      const e = L.enderecoDoLink(j + 2, fim);
      return e
        ? { no: { t: 'link', url: e.url, filhos: inlineEm(L, i + 1, j) }, fim: e.fim }
        : null;
    }
    case 'h': {
      const prefixo = s.startsWith('https://', i) ? 8 : s.startsWith('http://', i) ? 7 : 0;
      if (prefixo === 0) return null;
      const b = L.proximoBranco(i);
      const j = b < 0 || b > fim ? fim : b;
      return j > i + prefixo ? { no: { t: 'url', v: s.slice(i, j) }, fim: j } : null;
    }
    case '*': {
      const dois = L.marca(i + 1, '*');
      const tres = dois && L.marca(i + 2, '*');
      if (dois && !tres) {
        const n = negrito(L, i, fim);
        if (n) return n;
      }
      if (tres) {
        const j = L.proximoTriplo(i + 4);
        if (j >= 0 && j + 3 <= fim) return envolvido(L, 'negritoItalico', i + 3, j, j + 3);
      }
      const j = L.proximaEstrelaSolta(i + 1);
      return j < fim ? italico(L, i, j) : null;
    }
    case '_': {
      if (L.marca(i + 1, '_')) {
        const j = duplo(L, '_', i, fim);
        if (j >= 0) return envolvido(L, 'sublinhado', i + 2, j, j + 2);
      }
      const j = L.proximoFechaSublinhado(i + 1);
      return j < fim ? italico(L, i, j) : null;
    }
    case '~':
    case '|': {
      const c = s[i] ?? '';
      if (!L.marca(i + 1, c)) return null;
      const j = duplo(L, c, i, fim);
      return j >= 0 ? envolvido(L, c === '~' ? 'riscado' : 'spoiler', i + 2, j, j + 2) : null;
    }
    default:
      return null;
  }
}

// Characters where something other than plain text may start.
const PROXIMO_GATILHO = /[`<@{[h*_~|\\]/g;
const INICIOS = /* @__PURE__ */ new Set([...GATILHOS, '\\']);

function inlineEm(L: Linear, ini: number, fim: number): Inline[] {
  const s = L.s;
  const nos: Inline[] = [];
  let texto = '';
  let i = ini;
  while (i < fim) {
    const c = s[i] ?? '';
    // Plain runs are copied whole up to the next character that may open a mark
    // (no search when this one may: runs of marks are checked one by one anyway).
    if (!INICIOS.has(c)) {
      PROXIMO_GATILHO.lastIndex = i;
      const achadoGatilho = PROXIMO_GATILHO.exec(s);
      const g = achadoGatilho && achadoGatilho.index < fim ? achadoGatilho.index : fim;
      texto += s.slice(i, g);
      i = g;
      continue;
    }
    if (c === '\\' && i + 1 < fim && L.esc[i + 1]) {
      texto += s[i + 1] ?? '';
      i += 2;
      continue;
    }
    const achado = GATILHOS.has(c) && !L.esc[i] ? tentar(L, i, fim) : null;
    if (!achado) {
      texto += c;
      i += 1;
      continue;
    }
    if (texto) nos.push({ t: 'texto', v: texto });
    texto = '';
    nos.push(achado.no);
    i = achado.fim;
  }
  if (texto) nos.push({ t: 'texto', v: texto });
  return nos;
}

// Lines already parsed: between keystrokes only the edited line is new, and the
// same node arrays let the renderer skip every unchanged line. Nodes are never
// mutated after parsing.
const LINHAS_LEMBRADAS = 2000;
const CARACTERES_LEMBRADOS = 200_000;
const lembradas = /* @__PURE__ */ new Map<string, Inline[]>();
let caracteresLembrados = 0;

/** Inline marks only (embed titles, field names, button labels of the preview). */
export function analisarInline(texto: string): Inline[] {
  const antes = lembradas.get(texto);
  if (antes) return antes;
  const L = new Linear(texto);
  const nos = inlineEm(L, 0, L.n);
  if (lembradas.size >= LINHAS_LEMBRADAS || caracteresLembrados >= CARACTERES_LEMBRADOS) {
    lembradas.clear();
    caracteresLembrados = 0;
  }
  lembradas.set(texto, nos);
  caracteresLembrados += texto.length;
  return nos;
}

function marcadorDeLista(l: string): { nivel: number; marcador: string; resto: string } | null {
  let k = 0;
  while (l[k] === ' ' || l[k] === '\t') k += 1;
  const recuo = k;
  let marcador: string;
  if ((l[k] === '-' || l[k] === '*') && l[k + 1] === ' ') {
    marcador = '•';
    k += 2;
  } else {
    let d = k;
    while (d < l.length && d - k < 4 && l[d]! >= '0' && l[d]! <= '9') d += 1;
    if (d === k || d - k > 3 || l[d] !== '.' || l[d + 1] !== ' ') return null;
    marcador = l.slice(k, d + 1);
    k = d + 2;
  }
  return { nivel: Math.min(3, Math.floor(recuo / 2)), marcador, resto: l.slice(k) };
}

function ehCitacao(l: string): boolean {
  return l.startsWith('> ') || l === '>';
}

function classificar(linhas: readonly string[], citacoes: boolean): Linha[] {
  const saida: Linha[] = [];
  for (let i = 0; i < linhas.length; i += 1) {
    const l = linhas[i] ?? '';
    const inicio = l.trimStart();
    if (inicio.startsWith('```')) {
      const resto = inicio.slice(3);
      const fecha = resto.indexOf('```');
      if (fecha >= 0) {
        saida.push({ t: 'codigo', v: resto.slice(0, fecha) });
        const depois = resto.slice(fecha + 3);
        if (depois.trim() !== '') saida.push({ t: 'linha', filhos: analisarInline(depois) });
        continue;
      }
      // An unclosed fence runs to the end, so no line is searched twice.
      const corpo: string[] = [];
      let j = i + 1;
      for (; j < linhas.length; j += 1) {
        const fim = (linhas[j] ?? '').trimEnd();
        if (fim.endsWith('```')) {
          corpo.push(fim.slice(0, -3));
          break;
        }
        corpo.push(linhas[j] ?? '');
      }
      const codigo = corpo.join('\n');
      saida.push({ t: 'codigo', v: codigo.endsWith('\n') ? codigo.slice(0, -1) : codigo });
      i = j;
      continue;
    }
    if (citacoes && l.startsWith('>>> ')) {
      saida.push({
        t: 'citacao',
        linhas: classificar([l.slice(4), ...linhas.slice(i + 1)], false),
      });
      break;
    }
    if (citacoes && ehCitacao(l)) {
      const dentro: string[] = [];
      while (i < linhas.length && ehCitacao(linhas[i] ?? '')) {
        dentro.push((linhas[i] ?? '').slice(2));
        i += 1;
      }
      i -= 1;
      saida.push({ t: 'citacao', linhas: classificar(dentro, false) });
      continue;
    }
    let h = 0;
    while (h < 4 && l[h] === '#') h += 1;
    if (h >= 1 && h <= 3 && l[h] === ' ') {
      saida.push({ t: 'titulo', nivel: h as 1 | 2 | 3, filhos: analisarInline(l.slice(h + 1)) });
      continue;
    }
    if (l.startsWith('-# ')) {
      saida.push({ t: 'pequeno', filhos: analisarInline(l.slice(3)) });
      continue;
    }
    const item = marcadorDeLista(l);
    if (item) {
      saida.push({
        t: 'item',
        marcador: item.marcador,
        nivel: item.nivel,
        filhos: analisarInline(item.resto),
      });
      continue;
    }
    if (l.trim() === '') saida.push({ t: 'vazia' });
    else saida.push({ t: 'linha', filhos: analisarInline(l) });
  }
  return saida;
}

/** Parses a message text into lines of inline nodes. */
export function analisar(texto: string): Linha[] {
  return classificar(texto.replaceAll('\r', '').split('\n'), true);
}
