import { describe, expect, it } from 'vitest';
import {
  aplicarFerramenta,
  dicaFerramenta,
  ferramenta,
  FERRAMENTAS,
  inserirNoCursor,
  type NomeFerramenta,
} from './ferramentas';

// "[" and "]" mark the selection in both the input and the expected output.
function marcado(t: string): { texto: string; inicio: number; fim: number } {
  const inicio = t.indexOf('[');
  const fim = t.indexOf(']') - 1;
  return { texto: t.replace('[', '').replace(']', ''), inicio, fim };
}
function aplicar(nome: NomeFerramenta, t: string, maximo = 2000): string {
  const m = marcado(t);
  const r = aplicarFerramenta(m.texto, { inicio: m.inicio, fim: m.fim }, ferramenta(nome), maximo);
  const { inicio, fim } = r.selecao;
  return `${r.texto.slice(0, inicio)}[${r.texto.slice(inicio, fim)}]${r.texto.slice(fim)}`;
}

describe('wrap tools', () => {
  it.each<[NomeFerramenta, string, string]>([
    ['negrito', 'a [x] b', 'a **[x]** b'],
    ['negrito', 'a **[x]** b', 'a [x] b'],
    ['negrito', 'a [**x**] b', 'a [x] b'],
    ['negrito', '[]', '**[negrito]**'],
    ['negrito', '***[x]***', '*[x]*'],
    ['italico', '***[x]***', '**[x]**'],
    ['italico', '**[x]**', '***[x]***'],
    ['italico', '*[x]*', '[x]'],
    ['italico', '[*x*]', '[x]'],
    ['italico', '[**]', '*[**]*'],
    ['sublinhado', '___[x]___', '_[x]_'],
    ['riscado', '~~~[x]~~~', '~~~~~[x]~~~~~'],
    ['spoiler', '||[x]||', '[x]'],
    ['codigo', 'ver [] aqui', 'ver `[código]` aqui'],
    ['codigo', '``[x]``', '```[x]```'],
  ])('%s on %s', (nome, entrada, esperado) => {
    expect(aplicar(nome, entrada)).toBe(esperado);
  });
});

describe('line tools', () => {
  it.each<[NomeFerramenta, string, string]>([
    ['titulo', '[]', '[## Título]'],
    ['titulo', 'a\n[]\nb', 'a\n[## Título]\nb'],
    ['lista', 'x\nu[m\ndo]is\n\ntrês', 'x\n[- um\n- dois]\n\ntrês'],
    ['lista', '[- um\n\n- dois]', '[um\n\ndois]'],
    ['lista', '[- um\ndois]', '[- um\n- dois]'],
    ['citacao', 'a[b]c', '[> abc]'],
    ['titulo', '[# a\n### b\n-# c\nd]', '[## a\n## b\n## c\n## d]'],
    ['pequeno', '[## a]', '[-# a]'],
    ['pequeno', '[-# a]', '[a]'],
    ['citacao', '[## a]', '[> ## a]'],
  ])('%s on %j', (nome, entrada, esperado) => {
    expect(aplicar(nome, entrada)).toBe(esperado);
  });
});

describe('maximum and insertion', () => {
  it('a tool result is cut to the maximum, selection kept inside', () => {
    expect(aplicar('negrito', 'abc[d]', 7)).toBe('abc**[d]*');
    expect(aplicar('titulo', '[]', 4)).toBe('[## T]');
  });

  it.each<[string, number, string, string]>([
    ['ab[c]d', 2000, '🔥', 'ab🔥[]d'],
    ['ab[]', 3, '<:x:123456789012345678>', 'ab<[]'],
  ])('inserting into %s', (entrada, maximo, trecho, esperado) => {
    const m = marcado(entrada);
    const r = inserirNoCursor(m.texto, { inicio: m.inicio, fim: m.fim }, trecho, maximo);
    const { inicio, fim } = r.selecao;
    expect(`${r.texto.slice(0, inicio)}[${r.texto.slice(inicio, fim)}]${r.texto.slice(fim)}`).toBe(
      esperado,
    );
  });
});

it('ten tools in order with their tooltips', () => {
  expect(FERRAMENTAS.map((f) => [f.texto, dicaFerramenta(f)])).toEqual([
    ['N', 'Negrito (**texto**)'],
    ['I', 'Itálico (*texto*)'],
    ['S', 'Sublinhado (__texto__)'],
    ['R', 'Riscado (~~texto~~)'],
    ['Título', 'Título (## no começo da linha)'],
    ['Pequeno', 'Texto pequeno (-# no começo da linha)'],
    ['Citação', 'Citação (> no começo da linha)'],
    ['• Lista', 'Lista (- no começo da linha)'],
    ['Spoiler', 'Spoiler (||texto||)'],
    ['</>', 'Código (`texto`)'],
  ]);
});
