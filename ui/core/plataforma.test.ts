import { describe, expect, it } from 'vitest';
import { lerPlataforma, textosDaPlataforma, type TextosPlataforma } from './plataforma';

describe('texts that name the operating system', () => {
  it.each<[string, unknown, TextosPlataforma]>([
    [
      'windows keeps the exact texts',
      'windows',
      {
        segmentoTema: 'Windows',
        temaIgual: 'Igual ao Windows',
        dicaTema: 'Claro, escuro ou igual ao Windows.',
        dicaSairDeste: 'Apaga a chave guardada no cofre do Windows. O site continua logado.',
      },
    ],
    [
      'linux says "sistema"',
      'linux',
      {
        segmentoTema: 'Sistema',
        temaIgual: 'Igual ao sistema',
        dicaTema: 'Claro, escuro ou igual ao sistema.',
        dicaSairDeste: 'Apaga a chave guardada no cofre do sistema. O site continua logado.',
      },
    ],
  ])('%s', (_caso, valor, textos) => {
    expect(textosDaPlataforma(lerPlataforma(valor))).toEqual(textos);
  });

  it.each<[unknown, string]>([
    ['linux', 'linux'],
    ['windows', 'windows'],
    [undefined, 'windows'],
    ['LINUX', 'windows'],
    [42, 'windows'],
  ])('the host word %j reads as %s', (valor, esperado) => {
    expect(lerPlataforma(valor)).toBe(esperado);
  });
});
