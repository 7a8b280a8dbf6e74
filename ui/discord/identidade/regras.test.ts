import { describe, expect, it } from 'vitest';
import {
  alternarComando,
  contagem,
  IMAGEM_MAXIMA,
  lerComandos,
  lerPessoas,
  mudancaDeStatus,
  pilulaStatus,
  problemaDaImagem,
  soDigitos,
  tokenValido,
} from './regras';

const p = (n: number, c = 'a') => c.repeat(n);

describe('token rule', () => {
  it.each<[string, string, boolean]>([
    ['right shape but 49 characters', `${p(20)}.${p(5)}.${p(22)}`, false],
    ['lower bounds of every part (52)', `${p(20)}.${p(5)}.${p(25)}`, true],
    ['upper bounds of every part', `${p(40)}.${p(10)}.${p(60)}`, true],
    ['spaces around are trimmed', `  ${p(24, 'M')}.Gx_-1.${p(30, 'z')}\n`, true],
    ['first part 19', `${p(19)}.${p(10)}.${p(30)}`, false],
    ['first part 41', `${p(41)}.${p(5)}.${p(25)}`, false],
    ['second part 4', `${p(25)}.${p(4)}.${p(30)}`, false],
    ['second part 11', `${p(20)}.${p(11)}.${p(25)}`, false],
    ['third part 24', `${p(25)}.${p(6)}.${p(24)}`, false],
    ['third part 61', `${p(20)}.${p(5)}.${p(61)}`, false],
    ['a sign outside the alphabet', `${p(20)}.${p(5)}.${p(29)}!`, false],
    ['a fourth part', `${p(20)}.${p(5)}.${p(25)}.${p(5)}`, false],
    ['no dots', p(60), false],
  ])('%s', (_caso, token, esperado) => {
    expect(tokenValido(token)).toBe(esperado);
  });
});

describe('bot status pill', () => {
  it.each<[unknown, string, string]>([
    ['online', 'Recebendo eventos', 'ok'],
    ['provisionando', 'Ligando', 'atencao'],
    ['aguardando_convite', 'Aguardando convite', 'atencao'],
    ['offline', 'Bot desligado', 'neutro'],
    ['suspenso', 'Suspenso', 'alerta'],
    ['migrando', 'migrando', 'neutro'],
    ['toString', 'toString', 'neutro'],
    [null, '—', 'neutro'],
    [undefined, '—', 'neutro'],
  ])('%s', (status, texto, tom) => {
    expect(pilulaStatus(status)).toEqual({ texto, tom });
  });
});

describe('image check before sending', () => {
  it.each<[string, number, string | null]>([
    ['image/png', IMAGEM_MAXIMA, null],
    ['image/jpeg', IMAGEM_MAXIMA - 1, null],
    ['image/webp', 10, null],
    ['image/png', IMAGEM_MAXIMA + 1, 'Imagem acima de 2 MB — diminua e tente de novo.'],
    ['image/gif', 10, 'Use PNG, JPEG ou WEBP.'],
    ['', 10, 'Use PNG, JPEG ou WEBP.'],
  ])('%s of %i bytes', (type, size, esperado) => {
    expect(problemaDaImagem({ type, size })).toBe(esperado);
  });
  it('the limit is 2 × 1024 × 1024 bytes', () => {
    expect(IMAGEM_MAXIMA).toBe(2_097_152);
  });
});

describe('status write-back: only when it changed', () => {
  it.each<[unknown, string, string | null | undefined]>([
    ['Promo', 'Promo', undefined],
    ['Promo', '  Promo ', undefined],
    [null, '', undefined],
    [null, '   ', undefined],
    ['', '', undefined],
    ['Promo', '', null],
    [null, 'Nova', 'Nova'],
    ['Promo', 'Nova ', 'Nova'],
  ])('stored %j, typed %j', (guardado, digitado, esperado) => {
    expect(mudancaDeStatus(guardado, digitado)).toBe(esperado);
  });
});

describe('slash command switches', () => {
  const l = lerComandos({
    grupos: [
      { grupo: 'Geral', comandos: [{ nome: 'ajuda' }, { nome: 'ping', admin: true }] },
      { grupo: 'Loja', comandos: [{ nome: 'loja' }, { descricao: 'sem nome' }] },
    ],
    desativados: ['ping', 42, 'sumido'],
  });

  it('reads groups in order, drops malformed entries', () => {
    expect(l.grupos.map((g) => [g.grupo, g.comandos.map((c) => c.nome)])).toEqual([
      ['Geral', ['ajuda', 'ping']],
      ['Loja', ['loja']],
    ]);
    expect(l.grupos[0]?.comandos[1]?.admin).toBe(true);
    expect(l.desativados).toEqual(['ping', 'sumido']);
  });

  it.each<[string[], string, string[]]>([
    [['a', 'b', 'c'], 'b', ['a', 'c']],
    [['a', 'b'], 'c', ['a', 'b', 'c']],
    [[], 'a', ['a']],
    [['c', 'a', 'b'], 'c', ['a', 'b']],
  ])('%j toggling %s', (antes, nome, depois) => {
    expect(alternarComando(antes, nome)).toEqual(depois);
  });

  it.each<[string[], { ligados: number; total: number }]>([
    [[], { ligados: 3, total: 3 }],
    [['ping'], { ligados: 2, total: 3 }],
    [['ajuda', 'ping', 'loja'], { ligados: 0, total: 3 }],
    // A name no group lists does not count against the total.
    [['sumido'], { ligados: 3, total: 3 }],
  ])('off %j', (desativados, esperado) => {
    expect(contagem({ ...l, desativados })).toEqual(esperado);
  });
});

describe('people answers and ids', () => {
  it('reads persons, keeps https avatars only', () => {
    expect(
      lerPessoas({
        persons: [
          {
            id: 'p1',
            discord_id: '350000000000000001',
            username: 'bia',
            avatar_url: 'https://x/a.png',
          },
          {
            id: 'p2',
            discord_id: '350000000000000002',
            username: null,
            avatar_url: 'javascript:x',
          },
          { nada: true },
        ],
      }),
    ).toEqual([
      {
        id: 'p1',
        discord_id: '350000000000000001',
        username: 'bia',
        avatar_url: 'https://x/a.png',
      },
      { id: 'p2', discord_id: '350000000000000002', username: null, avatar_url: null },
    ]);
  });
  it.each<[string, string]>([
    ['12a34', '1234'],
    ['123456789012345678901234', '12345678901234567890'],
    [' 3500-0000 ', '35000000'],
  ])('%j keeps digits only, at most 20', (entrada, saida) => {
    expect(soDigitos(entrada)).toBe(saida);
  });
});
