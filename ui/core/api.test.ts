import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

type Ouvinte = (payload: unknown) => void;
const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
  ouvintes: new Map<string, Set<(p: unknown) => void>>(),
}));
vi.mock('./ponte', () => ({
  invoke: ponte.invoke,
  listen: (evento: string, h: Ouvinte) => {
    const s = ponte.ouvintes.get(evento) ?? new Set<Ouvinte>();
    ponte.ouvintes.set(evento, s);
    s.add(h);
    return () => s.delete(h);
  },
}));

import {
  aoRequisitar,
  api,
  apiComAviso,
  apiStream,
  definirStepUp,
  ErroApi,
  EVENTO_SESSAO_EXPIROU,
  rodarComando,
  TEXTO_BOT_RECUSOU,
  TEXTO_BOT_SEM_RESPOSTA,
} from './api';

function emitir(evento: string, payload: unknown) {
  for (const h of [...(ponte.ouvintes.get(evento) ?? [])]) h(payload);
}

function respostas(...lista: ({ status: number; corpo: unknown } | Error)[]) {
  for (const r of lista) {
    if (r instanceof Error) ponte.invoke.mockRejectedValueOnce(r);
    else ponte.invoke.mockResolvedValueOnce(r);
  }
}

async function falha(p: Promise<unknown>): Promise<ErroApi> {
  try {
    await p;
  } catch (e) {
    return e as ErroApi;
  }
  throw new Error('deveria ter falhado');
}

let expirou = 0;
const contarExpiracao = () => (expirou += 1);
beforeEach(() => {
  ponte.invoke.mockReset();
  ponte.ouvintes.clear();
  expirou = 0;
  window.addEventListener(EVENTO_SESSAO_EXPIROU, contarExpiracao);
});
afterEach(() => window.removeEventListener(EVENTO_SESSAO_EXPIROU, contarExpiracao));

describe('plain request', () => {
  it('sends the host command with nulls for absent body and headers', async () => {
    respostas({ status: 200, corpo: { data: [1] } });
    await expect(api('GET', '/dashboard/assinaturas')).resolves.toEqual([1]);
    expect(ponte.invoke).toHaveBeenCalledWith('api', {
      metodo: 'GET',
      caminho: '/dashboard/assinaturas',
      corpo: null,
      cabecalhos: null,
    });
  });

  it.each([
    ['payload', { status: 200, corpo: { data: { a: 1 } } }, { a: 1 }],
    ['204 without body', { status: 204, corpo: null }, undefined],
    ['2xx without data', { status: 201, corpo: {} }, undefined],
    ['null payload', { status: 200, corpo: { data: null } }, null],
  ])('success envelope: %s still calls the listeners', async (_n, resposta, esperado) => {
    const vistos: unknown[][] = [];
    const quebrado = aoRequisitar(() => {
      throw new Error('ouvinte quebrado');
    });
    const remover = aoRequisitar((...a) => vistos.push(a));
    respostas(resposta);
    await expect(api('POST', '/x?y=1', { b: 2 })).resolves.toEqual(esperado);
    expect(vistos).toEqual([['POST', '/x?y=1', esperado]]);
    remover();
    quebrado();
  });

  it.each([
    [
      'service envelope',
      { status: 409, corpo: { error: { code: 'VERSAO', message: 'Mudou.', details: { v: 2 } } } },
      ['Mudou.', 409, 'VERSAO', { v: 2 }],
    ],
    [
      'non-JSON body',
      { status: 502, corpo: null },
      ['A Kora não respondeu como esperado. Tente de novo.', 502, 'ERRO', {}],
    ],
    [
      'error without members',
      { status: 500, corpo: { error: {} } },
      ['A Kora não respondeu como esperado. Tente de novo.', 500, 'ERRO', {}],
    ],
    [
      'host cannot reach the service',
      new Error('SEM_CONEXAO'),
      ['Sem conexão com a Kora. Confira sua internet.', 0, 'SEM_CONEXAO', {}],
    ],
    ['host refuses', new Error('caminho inválido'), ['caminho inválido', 0, 'APP', {}]],
    [
      '428 without a handler',
      {
        status: 428,
        corpo: {
          error: {
            code: 'STEP_UP_NECESSARIO',
            message: 'Confirme.',
            subscriptionId: 's',
            purpose: 'p',
          },
        },
      },
      ['Confirme.', 428, 'STEP_UP_NECESSARIO', {}],
    ],
  ])('failure: %s', async (_n, resposta, [msg, status, codigo, detalhes]) => {
    const vistos: unknown[] = [];
    const remover = aoRequisitar((...a) => vistos.push(a));
    respostas(resposta);
    const e = await falha(api('GET', '/x'));
    expect(e).toBeInstanceOf(ErroApi);
    expect(e.name).toBe('ErroApi');
    expect([e.message, e.status, e.codigo, e.detalhes]).toEqual([msg, status, codigo, detalhes]);
    expect(vistos).toEqual([]);
    expect(expirou).toBe(0);
    remover();
  });

  it('raises the session-expired event on 401 and fails with the service message', async () => {
    respostas({
      status: 401,
      corpo: { error: { code: 'NAO_AUTORIZADO', message: 'Entre de novo.' } },
    });
    const e = await falha(api('GET', '/auth/me'));
    expect([e.status, e.message]).toEqual([401, 'Entre de novo.']);
    expect(expirou).toBe(1);
  });
});

describe('reply with its notice', () => {
  it.each([
    [
      'data and aviso',
      { data: [], aviso: 'Bot fora do servidor.' },
      { data: [], aviso: 'Bot fora do servidor.' },
    ],
    ['no aviso', { data: [1] }, { data: [1] }],
    ['aviso not text is left out', { data: [1], aviso: 3 }, { data: [1] }],
  ])('%s', async (_n, corpo, esperado) => {
    respostas({ status: 200, corpo });
    await expect(apiComAviso('GET', '/dashboard/assinaturas/a/emojis')).resolves.toEqual(esperado);
  });

  it('failures are the same ErroApi as a plain request', async () => {
    respostas({ status: 500, corpo: { error: { code: 'X', message: 'Falhou.' }, aviso: 'y' } });
    const e = await falha(apiComAviso('GET', '/x'));
    expect([e.message, e.codigo, e.status]).toEqual(['Falhou.', 'X', 500]);
  });
});

describe('step-up', () => {
  const demanda = {
    status: 428,
    corpo: {
      error: {
        code: 'STEP_UP_NECESSARIO',
        message: 'Confirme.',
        subscriptionId: 'a1',
        purpose: 'reembolso',
      },
    },
  };

  it('asks the handler once and repeats with every header plus the token', async () => {
    const handler = vi.fn(() => Promise.resolve('tok-1'));
    const limpar = definirStepUp(handler);
    respostas(demanda, { status: 200, corpo: { data: 'feito' } });
    await expect(
      api('POST', '/p', { n: 1 }, { 'Idempotency-Key': 'k1' }, 'reembolso:7'),
    ).resolves.toBe('feito');
    expect(handler).toHaveBeenCalledWith('a1', 'reembolso', 'reembolso:7');
    expect(ponte.invoke).toHaveBeenLastCalledWith('api', {
      metodo: 'POST',
      caminho: '/p',
      corpo: { n: 1 },
      cabecalhos: { 'Idempotency-Key': 'k1', 'X-Step-Up-Token': 'tok-1' },
    });
    limpar();
  });

  it('a waived confirmation sends an empty token and never asks twice', async () => {
    const handler = vi.fn(() => Promise.resolve(''));
    const limpar = definirStepUp(handler);
    respostas(demanda, demanda);
    const e = await falha(api('POST', '/p'));
    expect(e.status).toBe(428);
    expect(handler).toHaveBeenCalledTimes(1);
    expect(ponte.invoke).toHaveBeenCalledTimes(2);
    expect(ponte.invoke.mock.calls[1]?.[1]).toMatchObject({
      cabecalhos: { 'X-Step-Up-Token': '' },
    });
    limpar();
  });

  it.each([
    ['a token was already sent', { 'X-Step-Up-Token': 'velho' }, demanda],
    [
      'the demand lacks purpose',
      undefined,
      { status: 428, corpo: { error: { code: 'STEP_UP_NECESSARIO', subscriptionId: 'a1' } } },
    ],
  ])('fails at once when %s', async (_n, cabecalhos, resposta) => {
    const handler = vi.fn(() => Promise.resolve('t'));
    const limpar = definirStepUp(handler);
    respostas(resposta);
    const e = await falha(api('POST', '/p', null, cabecalhos));
    expect(e.status).toBe(428);
    expect(handler).not.toHaveBeenCalled();
    expect(ponte.invoke).toHaveBeenCalledTimes(1);
    limpar();
  });

  it('a cancelled confirmation fails with its error and is not sent again', async () => {
    const limpar = definirStepUp(() => Promise.reject(new Error('Cancelado.')));
    respostas(demanda);
    await expect(api('POST', '/p')).rejects.toThrow('Cancelado.');
    expect(ponte.invoke).toHaveBeenCalledTimes(1);
    limpar();
  });

  it('clearing an old slot keeps a newer handler', async () => {
    const limparVelho = definirStepUp(() => Promise.resolve('velho'));
    const limparNovo = definirStepUp(() => Promise.resolve('novo'));
    limparVelho();
    respostas(demanda, { status: 200, corpo: { data: 1 } });
    await api('POST', '/p');
    expect(ponte.invoke.mock.calls[1]?.[1]).toMatchObject({
      cabecalhos: { 'X-Step-Up-Token': 'novo' },
    });
    limparNovo();
  });
});

describe('streamed request', () => {
  it('each stream sees only its own channel and unsubscribes afterwards', async () => {
    const pendentes: ((v: unknown) => void)[] = [];
    ponte.invoke.mockImplementation(() => new Promise((resolve) => pendentes.push(resolve)));
    const a: unknown[] = [];
    const b: unknown[] = [];
    const pa = apiStream('/ia', { q: 1 }, (e) => a.push(e));
    const pb = apiStream('/ia', { q: 2 }, (e) => b.push(e));
    const canais = ponte.invoke.mock.calls.map((c) => (c[1] as { canal: string }).canal);
    expect(canais[0]).toMatch(/^[0-9a-f-]{36}$/);
    expect(canais[0]).not.toBe(canais[1]);
    emitir('api-stream', {
      canal: canais[0],
      dado: { tipo: 'etapa', etapa: 'pensando', rotulo: 'Pensando', ferramenta: 7 },
    });
    emitir('api-stream', { canal: canais[1], dado: { tipo: 'etapa', etapa: 'buscando' } });
    emitir('api-stream', { canal: canais[1], dado: { tipo: 'texto', etapa: 'x' } });
    pendentes[0]?.({ status: 200, corpo: { tipo: 'resposta', texto: 'oi' } });
    pendentes[1]?.({ status: 200, corpo: { tipo: 'resposta', texto: 'olá' } });
    await expect(pa).resolves.toEqual({ tipo: 'resposta', texto: 'oi' });
    await expect(pb).resolves.toEqual({ tipo: 'resposta', texto: 'olá' });
    expect(a).toEqual([{ etapa: 'pensando', rotulo: 'Pensando' }]);
    expect(b).toEqual([{ etapa: 'buscando' }]);
    expect(ponte.ouvintes.get('api-stream')?.size).toBe(0);
  });

  it.each([
    [
      'erro with texts',
      { status: 200, corpo: { tipo: 'erro', message: 'Caiu.', code: 'IA_FORA' } },
      ['Caiu.', 422, 'IA_FORA'],
    ],
    [
      'erro without texts',
      { status: 200, corpo: { tipo: 'erro' } },
      ['A IA está indisponível no momento.', 422, 'ERRO'],
    ],
    [
      'no final answer',
      { status: 200, corpo: { tipo: 'etapa' } },
      ['A resposta não chegou inteira. Tente de novo.', 0, 'SEM_RESPOSTA'],
    ],
    [
      'service failure',
      { status: 403, corpo: { error: { code: 'PROIBIDO', message: 'Não.' } } },
      ['Não.', 403, 'PROIBIDO'],
    ],
    ['host failure', new Error('canal inválido'), ['canal inválido', 0, 'APP']],
  ])('fails: %s (and unsubscribes)', async (_n, resposta, [msg, status, codigo]) => {
    respostas(resposta);
    const e = await falha(apiStream('/ia', null, () => undefined));
    expect([e.message, e.status, e.codigo]).toEqual([msg, status, codigo]);
    expect(ponte.ouvintes.get('api-stream')?.size ?? 0).toBe(0);
  });

  it('never asks for step-up nor calls request listeners', async () => {
    const handler = vi.fn(() => Promise.resolve('t'));
    const limpar = definirStepUp(handler);
    const vistos: unknown[] = [];
    const remover = aoRequisitar((...x) => vistos.push(x));
    respostas(
      {
        status: 428,
        corpo: { error: { code: 'STEP_UP_NECESSARIO', subscriptionId: 'a', purpose: 'p' } },
      },
      { status: 200, corpo: { tipo: 'resposta' } },
    );
    await expect(apiStream('/ia', null, () => undefined)).rejects.toBeInstanceOf(ErroApi);
    await apiStream('/ia', null, () => undefined);
    expect(handler).not.toHaveBeenCalled();
    expect(vistos).toEqual([]);
    limpar();
    remover();
  });

  it('401 raises the session-expired event', async () => {
    respostas({ status: 401, corpo: null });
    await falha(apiStream('/ia', null, () => undefined));
    expect(expirou).toBe(1);
  });
});

describe('bot command runner', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const fila = '/dashboard/a1/kd/comandos';
  const ok = (data: unknown) => ({ status: 200, corpo: { data } });

  async function rodar(p: Promise<unknown>, ms: number) {
    const resultado = p.then(
      (v) => ({ v }),
      (e: unknown) => ({ e }),
    );
    await vi.advanceTimersByTimeAsync(ms);
    return resultado;
  }

  it.each([
    [
      'executado after a failed read and a pending one',
      [
        ok({ id: 9 }),
        new Error('SEM_CONEXAO'),
        ok([{ id: 9, status: 'pendente' }]),
        ok([
          { id: 8, status: 'executado' },
          { id: 9, status: 'executado', resultado: { x: 1 } },
        ]),
      ],
      { v: { id: 9, status: 'executado', resultado: { x: 1 } } },
    ],
    [
      'falhou with the bot text',
      [ok({ id: 9 }), ok([{ id: 9, status: 'falhou', erro: 'Sem saldo.' }])],
      { e: new Error('Sem saldo.') },
    ],
    [
      'falhou without text',
      [ok({ id: 9 }), ok({ comandos: [{ id: 9, status: 'falhou', erro: '' }] })],
      { e: new Error(TEXTO_BOT_RECUSOU) },
    ],
  ])('%s', async (_n, lista, esperado) => {
    respostas(...lista);
    const r = await rodar(rodarComando(fila, { acao: 'bloquear_cliente', id: 'c' }), 10_000);
    expect(r).toEqual(esperado);
    expect(ponte.invoke.mock.calls[1]?.[1]).toMatchObject({
      metodo: 'GET',
      caminho: `${fila}?limit=25`,
    });
  });

  it('stays pending past the limit: not-answered-yet failure after 1.5 s polls', async () => {
    ponte.invoke.mockImplementation((_c, args) =>
      Promise.resolve(
        (args as { metodo: string }).metodo === 'POST'
          ? ok({ id: 'c1' })
          : ok([{ id: 'c1', status: 'pendente' }]),
      ),
    );
    const r = await rodar(
      rodarComando(fila, { acao: 'reembolsar_pedido', numero: 3 }, { segundos: 20 }),
      25_000,
    );
    expect(r).toEqual({ e: new Error(TEXTO_BOT_SEM_RESPOSTA) });
    const leituras = ponte.invoke.mock.calls.filter(
      (c) => (c[1] as { metodo: string }).metodo === 'GET',
    );
    expect(leituras).toHaveLength(Math.floor(20_000 / 1500));
  });

  it('a failed first POST fails at once', async () => {
    respostas({ status: 403, corpo: { error: { code: 'DONO', message: 'Só o dono.' } } });
    const r = await rodar(rodarComando(fila, { acao: 'grupo_listar' }), 0);
    expect(r).toMatchObject({ e: { message: 'Só o dono.', status: 403 } });
    expect(ponte.invoke).toHaveBeenCalledTimes(1);
  });

  it('sends the step-up context with the POST', async () => {
    const handler = vi.fn(() => Promise.resolve('tok'));
    const limpar = definirStepUp(handler);
    respostas(
      {
        status: 428,
        corpo: {
          error: { code: 'STEP_UP_NECESSARIO', subscriptionId: 'a1', purpose: 'reembolso' },
        },
      },
      ok({ id: 1 }),
      ok([{ id: 1, status: 'executado' }]),
    );
    const r = await rodar(
      rodarComando(
        fila,
        { acao: 'reembolsar_pedido', numero: 5 },
        { segundos: 20, contextoStepUp: 'reembolso:5' },
      ),
      2000,
    );
    expect(r).toEqual({ v: { id: 1, status: 'executado' } });
    expect(handler).toHaveBeenCalledWith('a1', 'reembolso', 'reembolso:5');
    limpar();
  });
});
