import { describe, expect, it } from 'vitest';
import { membros, numeroFinito, objeto, texto } from './json';

describe('JSON readers', () => {
  it.each<[unknown, boolean]>([
    [{ a: 1 }, true],
    [[1], false],
    [null, false],
    ['x', false],
    [undefined, false],
  ])('objeto(%j)', (v, e) => {
    expect(objeto(v) !== null).toBe(e);
    expect(membros(v)).toEqual(e ? v : {});
  });

  it.each<[unknown, string | undefined, number | null]>([
    ['x', 'x', null],
    ['', '', null],
    [3, undefined, 3],
    [Number.NaN, undefined, null],
    [Number.POSITIVE_INFINITY, undefined, null],
    [null, undefined, null],
  ])('texto / numeroFinito (%j)', (v, t, n) => {
    expect(texto(v)).toBe(t);
    expect(numeroFinito(v)).toBe(n);
  });
});
