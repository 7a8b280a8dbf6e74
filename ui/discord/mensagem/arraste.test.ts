import { describe, expect, it } from 'vitest';
import { alvoArraste, arrasteComecou, seguirAlvo, type Caixa } from './arraste';

const linha = (top: number, altura = 40): Caixa => ({
  left: 0,
  right: 300,
  top,
  bottom: top + altura,
});
const botao = (left: number, top = 0): Caixa => ({ left, right: left + 80, top, bottom: top + 30 });

describe('drag target', () => {
  // Other rows at 0–40, 50–90, 100–140.
  const linhas = [linha(0), linha(50), linha(100)];
  it.each<[string, number, number]>([
    ['above everything', -5, 0],
    ['upper half of the first row', 15, 0],
    ['lower half of the first row', 25, 1],
    ['between rows', 45, 1],
    ['middle of the last row, just past', 121, 3],
    ['below everything', 400, 3],
  ])('vertical: %s', (_n, y, esperado) => {
    expect(alvoArraste(linhas, { x: 10, y }, false)).toBe(esperado);
  });

  // Two lines of buttons: 0–30 holds x 0–80, 100–180; 40–70 holds x 0–80.
  const botoes = [botao(0), botao(100), botao(0, 40)];
  it.each<[string, number, number, number]>([
    ['left of the first line', 10, 15, 0],
    ['past the first button middle', 50, 15, 1],
    ['far right of the first line', 290, 15, 2],
    ['second line, left: first line wholly above counts', 10, 55, 2],
    ['second line, right', 290, 55, 3],
    ['above both lines, far right: nothing wholly above', 290, -1, 0],
  ])('horizontal: %s', (_n, x, y, esperado) => {
    expect(alvoArraste(botoes, { x, y }, true)).toBe(esperado);
  });
});

describe('start threshold and hysteresis', () => {
  it.each<[number, number, boolean]>([
    [3, 0, false],
    [2, 2, false],
    [4, 0, true],
    [3, 3, true],
  ])('moved (%i, %i) starts: %s', (x, y, esperado) => {
    expect(arrasteComecou({ x: 0, y: 0 }, { x, y })).toBe(esperado);
  });

  it('a new target waits for 10 px from the last change', () => {
    let e = { alvo: 0, ancora: { x: 0, y: 0 } };
    e = seguirAlvo(e, 1, { x: 0, y: 9 });
    expect(e.alvo).toBe(0);
    e = seguirAlvo(e, 1, { x: 0, y: 10 });
    expect(e).toEqual({ alvo: 1, ancora: { x: 0, y: 10 } });
    // Back to 0 right away: ignored until 10 px from y = 10.
    expect(seguirAlvo(e, 0, { x: 0, y: 5 }).alvo).toBe(1);
    expect(seguirAlvo(e, 0, { x: 0, y: 0 }).alvo).toBe(0);
    // Same target: the anchor stays.
    expect(seguirAlvo(e, 1, { x: 0, y: 50 })).toBe(e);
  });
});
