import { describe, expect, it } from 'vitest';
import {
  corDaCapa,
  corpoJogo,
  lerCatalogoJogos,
  lerPrecoPasse,
  lerRobuxPasse,
  problemaDoJogo,
  type Jogo,
  type Passe,
} from './jogos';

const passe = (nome: string, p: Partial<Passe> = {}): Passe => ({
  nome,
  robux: 100,
  precoBrl: null,
  emoji: '',
  ativo: true,
  ...p,
});
const jogo = (passes: Passe[], j: Partial<Jogo> = {}): Jogo => ({
  id: 'j1',
  jogo: 'Simulador',
  tom: 'azul',
  nomesSelects: { passe: 'Escolha' },
  ativo: true,
  passes,
  vendas30d: 0,
  ...j,
});

describe('game checks, in order', () => {
  it.each<[string, Jogo, string | null]>([
    ['a name is needed', jogo([], { jogo: '  ' }), 'O jogo precisa de um nome.'],
    [
      'VIP and vip clash',
      jogo([passe('VIP'), passe(' vip ')]),
      'Tem dois passes chamados “vip”. Troque o nome de um deles.',
    ],
    [
      'names before Robux',
      jogo([passe('A', { robux: 0 }), passe('a')]),
      'Tem dois passes chamados “a”. Troque o nome de um deles.',
    ],
    [
      'at least 1 Robux',
      jogo([passe('VIP', { robux: 0 })]),
      'O passe “VIP” precisa de pelo menos 1 Robux.',
    ],
    [
      'a price above 0',
      jogo([passe('VIP', { precoBrl: 0 })]),
      'O preço do passe “VIP” precisa ser maior que zero (ou vazio, pra usar o preço da loja).',
    ],
    ['unnamed passes are not checked', jogo([passe('', { robux: 0 }), passe('VIP')]), null],
  ])('%s', (_c, j, erro) => expect(problemaDoJogo(j)).toBe(erro));
});

describe('game body', () => {
  it('sends named passes only, trimmed, with what it carried', () => {
    const j = jogo([passe(' VIP ', { precoBrl: 12.5, emoji: '⭐' }), passe('   ')], {
      jogo: ' Simulador ',
    });
    expect(corpoJogo(j, 7)).toEqual({
      version: 7,
      nome: 'Simulador',
      tom: 'azul',
      ativo: true,
      nomesSelects: { passe: 'Escolha' },
      passes: [{ nome: 'VIP', robux: 100, precoBrl: 12.5, emoji: '⭐', ativo: true }],
    });
  });

  it.each<[unknown, boolean]>([
    [{ id: 'j', jogo: 'A', imagemUrl: '' }, true],
    [{ id: 'j', jogo: 'A' }, false],
  ])('the picture goes only when the game has the field (%j)', (cru, tem) => {
    const j = lerCatalogoJogos({ version: 1, jogos: [cru] }).jogos[0]!;
    expect('imagemUrl' in corpoJogo(j, 1)).toBe(tem);
  });
});

describe('pass boxes', () => {
  it.each<[string, number]>([
    ['0', 1],
    ['-5', 1],
    ['abc', 1],
    ['', 1],
    ['250', 250],
  ])('Robux %j → %d', (t, n) => expect(lerRobuxPasse(t)).toBe(n));

  it.each<[string, number | null]>([
    ['12,5', 12.5],
    ['R$ 9.90', 9.9],
    ['', null],
  ])('price %j → %j', (t, n) => expect(lerPrecoPasse(t)).toBe(n));

  it.each<[string, number]>([
    ['A', 65 % 8],
    ['AB', (65 + 66) % 8],
  ])('cover colour of %s', (nome, cor) => expect(corDaCapa(nome)).toBe(cor));
});
