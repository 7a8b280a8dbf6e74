import { describe, expect, it } from 'vitest';
import { canalDeTexto, cargosEscolhiveis, lerCanais, lerCargos, lerEmojis } from './servidor';

it.each<[unknown, boolean]>([
  ['texto', true],
  ['text', true],
  ['news', true],
  ['0', true],
  [0, true],
  ['5', true],
  [5, true],
  [2, false],
  ['voz', false],
  ['categoria', false],
  [null, false],
  ['Texto', false],
])('text-like channel kind %j: %s', (tipo, esperado) => {
  expect(canalDeTexto(tipo)).toBe(esperado);
});

describe('server records', () => {
  it('channels: array or {canais}, numeric ids and kinds as text, no id dropped', () => {
    const esperado = [{ id: '10', nome: 'geral', tipo: '0' }];
    expect(lerCanais({ canais: [{ id: 10, nome: 'geral', tipo: 0 }, { nome: 'x' }, 3] })).toEqual(
      esperado,
    );
    expect(lerCanais([{ id: '10', nome: 'geral', tipo: '0' }])).toEqual(esperado);
    expect(lerCanais(null)).toEqual([]);
  });

  it('roles offered: no managed, no @everyone, highest position first', () => {
    const cargos = lerCargos({
      cargos: [
        { id: '1', nome: '@everyone', posicao: 0, managed: false },
        { id: '2', nome: 'Cliente', posicao: 2 },
        { id: '3', nome: 'Bot da loja', posicao: 9, managed: true },
        { id: '4', nome: 'Admin', posicao: 7, managed: false },
      ],
    });
    expect(cargosEscolhiveis(cargos).map((c) => c.nome)).toEqual(['Admin', 'Cliente']);
  });

  it('emoji list keeps only entries that make a valid token; blank notice is none', () => {
    const ID = '123456789012345678';
    const r = lerEmojis({
      data: [
        { origem: 'bot', nome: 'fogo', id: ID, animado: true },
        { origem: 'servidor', nome: 'x>y', id: ID },
        { origem: 'servidor', nome: 'ok', id: '12' },
        { origem: 'outro', nome: 'a', id: ID },
      ],
      aviso: ' ',
    });
    expect(r).toEqual({
      emojis: [{ origem: 'bot', nome: 'fogo', id: ID, animado: true }],
      aviso: null,
    });
    expect(lerEmojis({ data: [], aviso: 'Convide o bot.' }).aviso).toBe('Convide o bot.');
  });
});
