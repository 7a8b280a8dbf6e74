import { describe, expect, it } from 'vitest';
import {
  abertura,
  alternarGrupo,
  alternarItem,
  corpoDaChave,
  estadoGrupo,
  filaDeEscrita,
  lerChaves,
  linhaChave,
  podeAnotar,
  podeTestarChave,
  resumoDiscord,
  statusChave,
  textoConversas,
  type GrupoFerramentas,
} from './regras';

const grupo: GrupoFerramentas = {
  id: 'vendas',
  rotulo: 'Vendas',
  resumo: '',
  itens: ['a', 'b', 'c'].map((nome) => ({ nome, rotulo: nome, resumo: '' })),
};

describe('tool grid', () => {
  it.each([
    [[], { ligadas: 3, total: 3, ligado: true, parcial: false }],
    [['b'], { ligadas: 2, total: 3, ligado: true, parcial: true }],
    [['a', 'b', 'c', 'outra'], { ligadas: 0, total: 3, ligado: false, parcial: false }],
  ])('disallowed %o', (desativadas, e) => {
    expect(estadoGrupo(grupo, desativadas)).toEqual(e);
  });

  it.each([
    ['partial group switched off lists all its tools', ['x', 'b'], false, ['x', 'a', 'b', 'c']],
    ['group switched on allows all of them, keeps others', ['x', 'a', 'c'], true, ['x']],
  ])('%s', (_, antes, ligar, depois) => {
    expect(alternarGrupo(grupo, antes, ligar)).toEqual(depois);
  });

  it('a single tool switches alone', () => {
    expect(alternarItem(['a'], 'b', false)).toEqual(['a', 'b']);
    expect(alternarItem(['a', 'b'], 'a', true)).toEqual(['b']);
  });

  it('writes one list at a time and the newest lands last', async () => {
    const enviados: string[][] = [];
    const soltar: (() => void)[] = [];
    const enviar = filaDeEscrita<string[]>(
      (l) =>
        new Promise<void>((r) => {
          enviados.push(l);
          soltar.push(r);
        }),
    );
    const p1 = enviar(['a']);
    const p2 = enviar(['a', 'b']);
    const p3 = enviar(['a', 'b', 'c']);
    expect(enviados).toEqual([['a']]);
    soltar[0]!();
    await p1;
    await Promise.resolve();
    expect(enviados).toEqual([['a'], ['a', 'b', 'c']]);
    soltar[1]!();
    await Promise.all([p2, p3]);
    expect(enviados).toHaveLength(2);
  });

  it('a failed write still lets the waiting list go, and reports its own failure', async () => {
    const enviados: string[][] = [];
    let falhar = true;
    const enviar = filaDeEscrita<string[]>(async (l) => {
      enviados.push(l);
      await Promise.resolve();
      if (falhar) {
        falhar = false;
        throw new Error('500');
      }
    });
    const p1 = enviar(['a']);
    const p2 = enviar(['b']);
    await expect(p1).rejects.toThrow('500');
    await expect(p2).resolves.toBeUndefined();
    expect(enviados).toEqual([['a'], ['b']]);
  });
});

describe('keys', () => {
  it.each([
    [
      { rotulo: 'Loja', sufixo: 'x9Z1', provedor: 'gemini', status: 'ativa' },
      'Loja •••• x9Z1 · Google (Gemini)',
      'funcionando',
    ],
    [
      { sufixo: 'abcd', provedor: 'anthropic', status: 'quarentena' },
      '•••• abcd · Anthropic',
      'no limite, volta sozinha',
    ],
    [
      { sufixo: '0000', provedor: 'openai', status: 'erro', ultimo_erro: 'Chave revogada' },
      '•••• 0000 · OpenAI',
      'Chave revogada',
    ],
    [{ sufixo: '1111', provedor: 'outro', status: 'pausada' }, '•••• 1111 · outro', 'pausada'],
  ])('%o', (k, linha, status) => {
    const c = lerChaves({ lista: [k] }).lista[0]!;
    expect(linhaChave(c)).toBe(linha);
    expect(statusChave(c)).toBe(status);
  });

  it('defaults: limit 5, removal off unless said', () => {
    expect(lerChaves({})).toEqual({ lista: [], limite: 5, pode_remover: false });
  });

  it.each([
    ['x'.repeat(19), '', false],
    ['x'.repeat(20), '', true],
    [` ${'x'.repeat(19)} `, '', false],
    ['x'.repeat(20), 'n'.repeat(41), false],
  ])('test enabled for a key of %j and name %j', (chave, nome, pode) => {
    expect(podeTestarChave(chave, nome)).toBe(pode);
  });

  it.each([
    ['', null],
    ['   ', null],
    [' Principal ', 'Principal'],
  ])('name %j is sent as %j', (nome, rotulo) => {
    expect(corpoDaChave(' k ', nome, 'anthropic')).toEqual({
      chave: 'k',
      rotulo,
      provedor: 'anthropic',
    });
  });
});

describe('memory', () => {
  const m = (n: number, limite = 30) => ({
    memorias: Array.from({ length: n }, (_, i) => ({ id: String(i), texto: 'x' })),
    limite,
  });
  it.each([
    ['ab', m(0), false],
    ['abc', m(0), true],
    ['  ab  ', m(0), false],
    ['x'.repeat(201), m(0), false],
    ['abc', m(30), false],
    ['abc', m(2, 2), false],
    ['abc', m(1, 2), true],
  ])('%j with %o', (t, lista, pode) => {
    expect(podeAnotar(t, lista)).toBe(pode);
  });
});

describe('texts and opening', () => {
  it.each([
    [[], 'sem canal no Discord'],
    [[{ ativo: false }], 'pausada no Discord'],
    [[{ ativo: true }, { ativo: false }], 'fala em 1 canal'],
    [[{ ativo: true }, { ativo: true }], 'fala em 2 canais'],
  ])('Discord summary of %o', (r, t) => {
    expect(resumoDiscord(r)).toBe(t);
  });

  it.each([
    [0, 'Nenhuma.'],
    [1, '1 conversa'],
    [3, '3 conversas.'],
  ])('%i conversations', (n, t) => {
    expect(textoConversas(n)).toBe(t);
  });

  it.each([
    [
      { aba: 'chaves', assinatura: 'sub-1' },
      { secao: 'uso', bot: null, rolarChaves: true },
    ],
    [{ aba: 'uso' }, { secao: 'uso', bot: null, rolarChaves: false }],
    [{ assinatura: 'sub-1' }, { secao: 'bots', bot: 'sub-1', rolarChaves: false }],
    [{}, { secao: 'visao', bot: null, rolarChaves: false }],
  ])('opens %o on %o', (pedido, e) => {
    expect(abertura(pedido)).toEqual(e);
  });
});
