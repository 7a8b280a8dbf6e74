import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  CHAMADAS_MAXIMAS,
  fraseInterrompida,
  fraseResultado,
  montarServidor,
  terminou,
  type ResultadoMontagem,
} from './montagem';

const resposta = (r: Record<string, unknown>) => ({
  criados: 0,
  falhas: [],
  faltam: 0,
  rate_limited: false,
  espera: 0,
  canal_painel_id: null,
  ...r,
});

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

/** Runs the loop over scripted answers, with real waiting on fake timers. */
function rodar(respostas: (Record<string, unknown> | Error)[]) {
  const pulos: string[][] = [];
  const progresso: string[] = [];
  const promessa = montarServidor({
    chamar: (pular) => {
      pulos.push(pular);
      const r = respostas[Math.min(pulos.length - 1, respostas.length - 1)];
      return r instanceof Error ? Promise.reject(r) : Promise.resolve(resposta(r ?? {}));
    },
    esperar: (ms) => new Promise((ok) => setTimeout(ok, ms)),
    aoProgresso: (p) => progresso.push(`${p.criados}/${p.faltam}`),
  });
  return { promessa, pulos, progresso };
}

describe('the build loop', () => {
  it('adds up, skips what failed on every later call, waits when rate-limited, ends at faltam 0', async () => {
    const { promessa, pulos, progresso } = rodar([
      { criados: 2, falhas: [{ id: 'a', nome: 'Staff', motivo: 'sem_permissao' }], faltam: 5 },
      { rate_limited: true, espera: 3, faltam: 5 },
      { criados: 3, faltam: 2, canal_painel_id: '960000000000000001' },
      { criados: 1, falhas: [{ id: 'b', nome: 'palco', motivo: 'recusado' }], faltam: 0 },
    ]);
    await vi.advanceTimersByTimeAsync(2999);
    expect(pulos).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    const r = await promessa;
    expect(pulos).toEqual([[], ['a'], ['a'], ['a']]);
    expect(progresso).toEqual(['2/5', '2/5', '5/2', '6/0']);
    expect(r).toEqual({
      criados: 6,
      falhas: [
        { id: 'a', nome: 'Staff', motivo: 'sem_permissao' },
        { id: 'b', nome: 'palco', motivo: 'recusado' },
      ],
      canal_painel_id: '960000000000000001',
      faltam: 0,
      erro: null,
    });
    expect(terminou(r)).toBe(true);
  });

  it.each([
    [0, 1000],
    [0.2, 1000],
    [2.5, 2500],
  ])('a rate limit of %s s waits %s ms', async (espera, ms) => {
    const { promessa, pulos } = rodar([{ rate_limited: true, espera, faltam: 1 }, { criados: 1 }]);
    await vi.advanceTimersByTimeAsync(ms - 1);
    expect(pulos).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await promessa;
    expect(pulos).toHaveLength(2);
  });

  it('stops after 300 calls when the service keeps rate-limiting', async () => {
    const { promessa, pulos } = rodar([{ rate_limited: true, espera: 1, faltam: 4 }]);
    await vi.advanceTimersByTimeAsync(CHAMADAS_MAXIMAS * 1000);
    const r = await promessa;
    expect(pulos).toHaveLength(CHAMADAS_MAXIMAS);
    expect(terminou(r)).toBe(false);
    expect(r.faltam).toBe(4);
  });

  it.each([
    [
      'a failed call keeps what was made and the error',
      [{ criados: 2, faltam: 3 }, new Error('O Discord não respondeu.')],
      2,
      { criados: 2, faltam: 3, erro: 'O Discord não respondeu.' },
    ],
    [
      'a call that makes nothing new ends it instead of spinning',
      [
        { criados: 1, faltam: 2 },
        { criados: 0, faltam: 2 },
      ],
      2,
      { criados: 1, faltam: 2, erro: null },
    ],
    [
      'the same failure reported again is nothing new',
      [
        { criados: 0, falhas: [{ id: 'a', nome: 'x', motivo: 'falhou' }], faltam: 1 },
        { criados: 0, falhas: [{ id: 'a', nome: 'x', motivo: 'falhou' }], faltam: 1 },
      ],
      2,
      { criados: 0, faltam: 1, erro: null },
    ],
  ])('%s', async (_caso, respostas, chamadas, esperado) => {
    const { promessa, pulos } = rodar(respostas);
    const r = await promessa;
    expect(pulos).toHaveLength(chamadas);
    expect(r).toMatchObject(esperado);
    expect(terminou(r)).toBe(false);
  });
});

describe('the result sentence', () => {
  const base: ResultadoMontagem = {
    criados: 0,
    falhas: [],
    canal_painel_id: null,
    faltam: 0,
    erro: null,
  };
  const falhas = [
    { id: 'a', nome: 'Staff', motivo: 'sem_permissao' },
    { id: 'b', nome: 'palco', motivo: 'falhou' },
  ];
  it.each([
    ['nothing to do', base, null, 'Nada pra criar: Loja já tem tudo do modelo.'],
    ['one item', { ...base, criados: 1 }, null, 'Pronto: 1 coisa criada em Loja.'],
    [
      'several, panel posted, failures',
      { ...base, criados: 7, falhas },
      { publicado: true as const },
      'Pronto: 7 coisas criadas em Loja. O painel de verificação foi publicado. Não deu pra criar: Staff (o bot não tem permissão ou o cargo dele está abaixo), palco (o Discord não respondeu).',
    ],
    [
      'only failures',
      { ...base, falhas: falhas.slice(0, 1) },
      { publicado: false as const, erro: 'Canal sumiu.' },
      'Pronto: 0 coisas criadas em Loja. O painel não saiu: Canal sumiu. Não deu pra criar: Staff (o bot não tem permissão ou o cargo dele está abaixo).',
    ],
  ])('%s', (_caso, r, painel, esperado) => {
    expect(fraseResultado(r, 'Loja', painel)).toBe(esperado);
  });

  it.each([
    [
      { ...base, criados: 2, faltam: 3, erro: 'Sem conexão.' },
      'A montagem parou: 2 coisas criadas em Loja. Sem conexão.',
    ],
    [
      { ...base, criados: 1, faltam: 2, falhas: falhas.slice(1) },
      'A montagem parou: 1 coisa criada em Loja. Não deu pra criar: palco (o Discord não respondeu). Ainda faltam 2.',
    ],
  ])('a stopped build is never a success: %j', (r, esperado) => {
    expect(fraseInterrompida(r, 'Loja')).toBe(esperado);
  });
});
