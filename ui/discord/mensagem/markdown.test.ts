import { describe, expect, it } from 'vitest';
import { analisar, analisarInline, type Inline, type Linha } from './markdown';

// A compact spelling of the tree: marks as X(...), plain text as is.
const SIGLAS = {
  negrito: 'B',
  italico: 'I',
  negritoItalico: 'BI',
  sublinhado: 'U',
  riscado: 'S',
  spoiler: 'SP',
} as const;

function inl(nos: Inline[]): string {
  return nos
    .map((n) => {
      switch (n.t) {
        case 'texto':
          return n.v;
        case 'codigo':
          return `C(${n.v})`;
        case 'emoji':
          return n.emoji.tipo === 'custom'
            ? `E(${n.emoji.nome}:${n.emoji.id}${n.emoji.animado ? ':a' : ''})`
            : `M(${n.emoji.arquivo})`;
        case 'mencao':
          return `@(${n.v})`;
        case 'variavel':
          return `V(${n.v})`;
        case 'link':
          return `L(${inl(n.filhos)}|${n.url})`;
        case 'url':
          return `URL(${n.v})`;
        default:
          return `${SIGLAS[n.t]}(${inl(n.filhos)})`;
      }
    })
    .join('');
}

function lin(l: Linha): string {
  switch (l.t) {
    case 'codigo':
      return `code[${l.v}]`;
    case 'citacao':
      return `quote[${l.linhas.map(lin).join(' / ')}]`;
    case 'titulo':
      return `h${l.nivel}[${inl(l.filhos)}]`;
    case 'pequeno':
      return `small[${inl(l.filhos)}]`;
    case 'item':
      return `li${l.nivel}${l.marcador}[${inl(l.filhos)}]`;
    case 'vazia':
      return 'blank';
    case 'linha':
      return inl(l.filhos);
  }
}

const md = (t: string) => analisar(t).map(lin);

describe('inline marks', () => {
  it.each<[string, string]>([
    ['**a *b* c**', 'B(a I(b) c)'],
    ['\\*x\\*', '*x*'],
    ['\\\\*a*', '\\I(a)'],
    ['***a***', 'BI(a)'],
    ['**a** e **b**', 'B(a) e B(b)'],
    ['**a**b**c**', 'B(a)bB(c)'],
    ['**a * b**', 'B(a * b)'],
    ['**aberto', '**aberto'],
    ['*a **b** c*', 'I(a B(b) c)'],
    ['* a*', '* a*'],
    ['*a *', '*a *'],
    ['_a_', 'I(a)'],
    ['_a_b', '_a_b'],
    ['_a_b_', 'I(a_b)'],
    ['__a__', 'U(a)'],
    ['~~a~~ ||b||', 'S(a) SP(b)'],
    ['~a~', '~a~'],
    ['`**a**`', 'C(**a**)'],
    ['``', '``'],
    [
      '<:fogo:123456789012345678> <a:gira:123456789012345678>',
      'E(fogo:123456789012345678) E(gira:123456789012345678:a)',
    ],
    ['<:seta_direita_linha:marca>', 'M(seta_direita_linha)'],
    ['<:curto:123>', '<:curto:123>'],
    [
      '<@1> <@!2> <@&3> <#4> @everyone @here',
      '@(@usuário) @(@usuário) @(@cargo) @(#canal) @(@everyone) @(@here)',
    ],
    ['Olá {usuario_nome}!', 'Olá V({usuario_nome})!'],
    ['{Maiuscula} {}', '{Maiuscula} {}'],
    ['[**site**](https://a.b/c)', 'L(B(site)|https://a.b/c)'],
    ['[x](javascript:alert(1))', '[x](javascript:alert(1))'],
    ['[x](https://a b)', '[x](URL(https://a) b)'],
    ['veja https://a.b/c?d=1 agora', 'veja URL(https://a.b/c?d=1) agora'],
    ['hoje http:// só', 'hoje http:// só'],
  ])('%s', (entrada, esperado) => {
    expect(inl(analisarInline(entrada))).toBe(esperado);
  });
});

describe('lines', () => {
  it.each<[string, string, string[]]>([
    [
      'headings and small text',
      '# a\n## b\n### c\n#### d\n-# e\n#sem',
      ['h1[a]', 'h2[b]', 'h3[c]', '#### d', 'small[e]', '#sem'],
    ],
    [
      'numbered markers keep number and dot',
      '1. um\n12. doze\n1234. não',
      ['li01.[um]', 'li012.[doze]', '1234. não'],
    ],
    [
      'levels from indentation (three blanks = level 1)',
      '- a\n   - b\n    * c\n          - d',
      ['li0•[a]', 'li1•[b]', 'li2•[c]', 'li3•[d]'],
    ],
    ['blank line; carriage returns dropped', 'a\r\n\r\nb', ['a', 'blank', 'b']],
    ['"> " lines join one quotation', '> a\n>\n> **b**\nc', ['quote[a / blank / B(b)]', 'c']],
    ['">>> " quotes every later line', 'x\n>>> a\n# b\n> c', ['x', 'quote[a / h1[b] / > c]']],
    ['">>>" without blank is text', '>>>a', ['>>>a']],
    ['fence swallows markup', '```js\n**a**\n# b\n```\n*c*', ['code[**a**\n# b]', 'I(c)']],
    ['same-line fence', '  ```**x**```', ['code[**x**]']],
    ['closing line keeps its text', '```\na\nb```', ['code[a\nb]']],
    ['unclosed fence runs to the end', '```\n*a*\nb', ['code[*a*\nb]']],
    ['escaped heading and list', '\\# a\n\\- b', ['# a', '- b']],
  ])('%s', (_n, entrada, esperado) => {
    expect(md(entrada)).toEqual(esperado);
  });
});

describe('openers without closers stay literal text', () => {
  it.each<[string, string]>([
    ['mixed openers', '**a __b ~~c ||d [e <:f: `g {h <@1 ~i'],
    ['brackets', '[a'.repeat(2000)],
    ['token starts', '<:a:'.repeat(1000)],
    ['one star after many words', 'palavra '.repeat(400) + '*fim'],
    ['link text without address', '[a](b '.repeat(500)],
  ])('%s', (_n, entrada) => {
    expect(inl(analisarInline(entrada))).toBe(entrada);
  });

  it.each<[string, string]>([
    ['\\`\\`\\`', '```'],
    ['\\\\`a`', '\\C(a)'],
    ['\\\\\\*a*', '\\*a*'],
  ])('escapes: %s', (entrada, esperado) => {
    expect(inl(analisarInline(entrada))).toBe(esperado);
  });
});
