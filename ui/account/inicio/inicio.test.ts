import { describe, expect, it } from 'vitest';
import { descricaoDozi, descricaoIa, nomeAcessivelDozi, saudacao, seloDozi } from './inicio';

describe('greeting', () => {
  it.each<[number, number, string]>([
    [5, 0, 'Bom dia, Ana'],
    [11, 0.99, 'De volta, Ana? Bora'],
    [8, 0.5, 'Bom dia, Ana. Bora vender?'],
    [12, 0, 'Boa tarde, Ana'],
    [18, 0.2, 'E aí, Ana, como tá a loja?'],
    [19, 0, 'Boa noite, Ana'],
    [23, 0.7, 'Que bom te ver, Ana'],
    [0, 0, 'Virando a noite, Ana?'],
    [4, 0.5, 'Ainda na ativa, Ana?'],
    // A draw of exactly 1 would step past the end: capped at the last phrase.
    [14, 1, 'De volta, Ana? Bora'],
  ])('%s h, draw %s → %s', (hora, sorteio, texto) => {
    expect(saudacao('Ana', hora, sorteio)).toBe(texto);
  });
});

describe('launcher texts', () => {
  it.each<[number | null, number, string, string | null]>([
    [null, 0, 'Kora Dudi — seus bots, a loja e os pedidos', null],
    [0, 0, 'Kora Dudi — você ainda não tem um bot. Monte o primeiro', null],
    [1, 0, 'Kora Dudi — 1 bot, tudo certo', null],
    [3, 0, 'Kora Dudi — 3 bots, tudo certo', null],
    [1, 1, 'Kora Dudi — 1 bot, 1 coisa precisa de você', '1'],
    [2, 9, 'Kora Dudi — 2 bots, 9 coisas precisam de você', '9'],
    [4, 12, 'Kora Dudi — 4 bots, 12 coisas precisam de você', '9+'],
  ])('%s bots, %s entries', (bots, m, texto, selo) => {
    expect(descricaoDozi(bots, m)).toBe(texto);
    expect(seloDozi(m)).toBe(selo);
  });

  it.each<[number, string]>([
    [1, 'Kora Dudi — 1 pendência'],
    [12, 'Kora Dudi — 12 pendências'],
  ])('accessible name with %s', (m, nome) => {
    expect(nomeAcessivelDozi(m)).toBe(nome);
  });

  it('AI description follows the allowance', () => {
    expect([descricaoIa(true), descricaoIa(false)]).toEqual([
      'Kora IA — as mensagens do plano estão acabando',
      'Kora IA — a IA que atende no canal dos seus bots',
    ]);
  });
});
