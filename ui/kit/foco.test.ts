import { describe, expect, it } from 'vitest';
import { indiceDaTecla, type OpcoesSetas } from './foco';

const abas: OpcoesSetas = { eixo: 'horizontal', circular: true, extremos: true };
const segmentos: OpcoesSetas = { eixo: 'ambos', circular: true, extremos: false };
const lista: OpcoesSetas = { eixo: 'vertical', circular: false, extremos: true };

describe('arrow keys in a group of four', () => {
  it.each<[string, OpcoesSetas, string, number, number | null]>([
    ['tabs: right wraps', abas, 'ArrowRight', 3, 0],
    ['tabs: left wraps', abas, 'ArrowLeft', 0, 3],
    ['tabs: down is not theirs', abas, 'ArrowDown', 1, null],
    ['tabs: Home', abas, 'Home', 2, 0],
    ['tabs: End', abas, 'End', 1, 3],
    ['segments: down moves on', segmentos, 'ArrowDown', 1, 2],
    ['segments: up wraps', segmentos, 'ArrowUp', 0, 3],
    ['segments: Home is not theirs', segmentos, 'Home', 2, null],
    ['list: down stops at the end', lista, 'ArrowDown', 3, 3],
    ['list: up stops at the start', lista, 'ArrowUp', 0, 0],
    ['list: right is not theirs', lista, 'ArrowRight', 1, null],
    ['list: End', lista, 'End', 0, 3],
    ['nothing chosen yet: right picks the first', abas, 'ArrowRight', -1, 0],
    ['other keys', abas, 'Enter', 1, null],
  ])('%s', (_caso, opcoes, tecla, atual, esperado) => {
    expect(indiceDaTecla(tecla, atual, 4, opcoes)).toBe(esperado);
  });

  it('an empty group never moves', () => {
    expect(indiceDaTecla('Home', 0, 0, abas)).toBeNull();
  });
});
