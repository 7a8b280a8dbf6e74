import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { chaves, entrada, guardar, limpar, TEXTO_BOT_SEM_RESPOSTA } from '../../core';
import { falha, ok, servico } from '../../testes/servicoFalso';
import {
  acompanharReembolso,
  reembolsar,
  reembolsoNaFila,
  TEXTO_REEMBOLSO_NA_FILA,
  type AlvoReembolso,
} from './guarda';

const robux: AlvoReembolso = { assinatura: 'a/1', tipo: 'robux', numero: '1042' };
const loja: AlvoReembolso = { assinatura: 'a/1', tipo: 'loja', numero: '7' };
const FILA_KD = '/dashboard/a%2F1/kd/comandos';
const FILA_KS = '/dashboard/a%2F1/kora-store/comandos';

/** The queue answers POSTs with a new id; GETs report every command with `status`. */
function fila(caminho: string, status: () => string | null) {
  let n = 0;
  servico.rota('POST', caminho, () => ok({ id: `c${++n}`, status: 'pendente' }));
  servico.rota('GET', caminho, () => {
    const s = status();
    return ok(
      s === null
        ? []
        : Array.from({ length: n }, (_, i) => ({ id: `c${i + 1}`, status: s, erro: 'sem saldo' })),
    );
  });
}

function posts(caminho: string) {
  return servico.chamadasDe('POST', caminho);
}

async function resultado(p: Promise<unknown>, ms = 25_000): Promise<unknown> {
  const r = p.then(
    (v) => ({ ok: v }),
    (e: unknown) => ({ erro: (e as Error).message }),
  );
  await vi.advanceTimersByTimeAsync(ms);
  return r;
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'Date'] });
  servico.reiniciar();
  limpar(); // a new session: the guard starts empty
  servico.rota('GET', '/dashboard/:a/kd/pedidos', []);
  servico.rota('GET', '/dashboard/assinaturas/:a/tickets', []);
});
afterEach(() => vi.useRealTimers());

describe('refund guard', () => {
  it('queues once: a second refund of the same order is refused without a request', async () => {
    fila(FILA_KD, () => null); // the bot never answers
    const r = await resultado(reembolsar(robux, '  ', 'entregue'));
    expect(r).toEqual({ erro: TEXTO_BOT_SEM_RESPOSTA });
    expect(reembolsoNaFila(robux)).toBe(true);
    expect(reembolsoNaFila({ ...robux, numero: '1043' })).toBe(false);

    const [primeiro] = posts(FILA_KD);
    expect(primeiro?.corpo).toEqual({ acao: 'reembolsar_pedido', numero: '1042' }); // empty reason left out
    expect(primeiro?.cabecalhos?.['Idempotency-Key']).toMatch(/^[0-9a-f-]{36}$/);

    expect(await resultado(reembolsar(robux, 'de novo', 'entregue'))).toEqual({
      erro: TEXTO_REEMBOLSO_NA_FILA,
    });
    expect(posts(FILA_KD)).toHaveLength(1);
  });

  it('a failed send keeps the key for the retry; a `falhou` command frees the order with a new key', async () => {
    let status: string | null = 'falhou';
    let recusar = true;
    let n = 0;
    servico.rota('POST', FILA_KS, () =>
      recusar ? falha(502, 'ERRO', 'Caiu.') : ok({ id: `c${++n}` }),
    );
    servico.rota('GET', FILA_KS, () =>
      ok(status === null ? [] : [{ id: `c${n}`, status, erro: 'sem saldo' }]),
    );

    expect(await resultado(reembolsar(loja, 'pediu', 'pago'))).toEqual({ erro: 'Caiu.' });
    expect(reembolsoNaFila(loja)).toBe(false);
    recusar = false;
    expect(await resultado(reembolsar(loja, 'pediu', 'pago'))).toEqual({ erro: 'sem saldo' });
    expect(reembolsoNaFila(loja)).toBe(false);
    status = 'executado';
    await resultado(reembolsar(loja, '', 'pago'));

    const [a, b, c] = posts(FILA_KS);
    expect(a?.corpo).toEqual({ acao: 'reembolsar_pedido', carrinhoId: 7, motivo: 'pediu' });
    const chave = (p: typeof a) => p?.cabecalhos?.['Idempotency-Key'];
    expect(chave(b)).toBe(chave(a));
    expect(chave(c)).not.toBe(chave(b));
    expect(reembolsoNaFila(loja)).toBe(true); // done, but the list has not shown it refunded yet
  });

  it.each<[string, string, boolean, boolean]>([
    // status at send, status seen later, still refundable, still guarded
    ['entregue', 'entregue', true, true],
    ['entregue', 'reembolsado', false, false],
    ['entregue', 'reembolso_falhou', true, false],
    ['reembolso_falhou', 'reembolso_falhou', true, true],
    ['problema', 'entregue_manual', true, true],
  ])('sent in %s, seen %s: guarded %s → %s', async (antes, depois, reembolsavel, guardado) => {
    fila(FILA_KD, () => 'pendente');
    await resultado(reembolsar(robux, '', antes));
    acompanharReembolso(robux, depois, reembolsavel);
    expect(reembolsoNaFila(robux)).toBe(guardado);
  });

  it('after the command, whatever the outcome: summary stale, both order lists read again', async () => {
    fila(FILA_KD, () => 'falhou');
    guardar(chaves.kdResumo('a/1'), { x: 1 });
    await resultado(reembolsar(robux, '', 'entregue'));
    expect(entrada(chaves.kdResumo('a/1'))?.em).toBe(0);
    const lidas = servico.chamadas.filter(
      (c) => c.metodo === 'GET' && c.caminho.includes('/pedidos?'),
    );
    expect(lidas.map((c) => c.caminho).sort()).toEqual([
      '/dashboard/a%2F1/kd/pedidos?tipo=gamepass',
      '/dashboard/a%2F1/kd/pedidos?tipo=robux',
    ]);
  });

  it('a new session forgets queued refunds', async () => {
    fila(FILA_KD, () => null);
    await resultado(reembolsar(robux, '', 'entregue'));
    expect(reembolsoNaFila(robux)).toBe(true);
    limpar();
    expect(reembolsoNaFila(robux)).toBe(false);
  });
});
