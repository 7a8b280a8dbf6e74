import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('../ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { limpar } from '../cache';
import { PERIODO_VIGIA_MS, Vigia } from './vigia';

interface Estado {
  online: Record<string, boolean>;
  resumo: { pedidosHoje: number; valorHoje: number } | null;
  robux: unknown[];
  metricas: { eventos_periodo: number; total_periodo: number };
  maisVendidos: unknown[];
  avisosIa: unknown[];
  lidosFalha: boolean;
  assinaturasFalha: boolean;
  /** Resolves the subscription read later, when set. */
  segurar: Promise<void> | null;
}

let e: Estado;
let caminhos: string[];

const ok = (data: unknown) => ({ status: 200, corpo: { data } });
const registro = (id: string, nome: string, sistemas: string[]) => ({
  assinatura: { id },
  bot: { nome_bot: nome, features: { sistemas } },
  guild: { bot_status: e.online[id] ? 'online' : 'offline' },
});

async function servico(caminho: string, corpo: unknown) {
  caminhos.push(caminho);
  if (caminho === '/dashboard/assinaturas') {
    if (e.segurar) await e.segurar;
    if (e.assinaturasFalha) return { status: 503, corpo: {} };
    return ok([
      registro('r1', 'Kora Robux Store', ['sis-robux']),
      registro('v1', 'Loja Digital', ['sis-vendas']),
      registro('t1', '', ['sis-tickets']),
    ]);
  }
  if (caminho === '/dashboard/r1/kd/resumo') {
    return e.resumo ? ok(e.resumo) : { status: 500, corpo: {} };
  }
  if (caminho === '/dashboard/r1/kd/pedidos?tipo=robux') return ok(e.robux);
  if (caminho === '/dashboard/r1/kd/pedidos?tipo=gamepass') return ok([]);
  if (caminho.startsWith('/dashboard/assinaturas/v1/metricas')) return ok(e.metricas);
  if (caminho.startsWith('/dashboard/v1/kora-store/mais-vendidos')) return ok(e.maisVendidos);
  if (caminho.startsWith('/dashboard/ia/avisos?')) return ok(e.avisosIa);
  if (caminho === '/dashboard/ia/avisos/lidos') {
    if (e.lidosFalha) return { status: 500, corpo: {} };
    const ids = (corpo as { ids: string[] }).ids;
    e.avisosIa = e.avisosIa.filter((a) => !ids.includes((a as { id: string }).id));
    return ok({});
  }
  return { status: 404, corpo: {} };
}

const alertas: unknown[][] = [];
let vigia: Vigia;

beforeEach(() => {
  vi.useFakeTimers();
  limpar();
  localStorage.clear();
  caminhos = [];
  alertas.length = 0;
  e = {
    online: { r1: true, v1: true, t1: false },
    resumo: { pedidosHoje: 3, valorHoje: 100 },
    robux: [],
    metricas: { eventos_periodo: 5, total_periodo: 200 },
    maisVendidos: [{ nome: 'Conta Premium', quantidade: 4 }],
    avisosIa: [],
    lidosFalha: false,
    assinaturasFalha: false,
    segurar: null,
  };
  ponte.invoke.mockReset();
  ponte.invoke.mockImplementation((comando, args = {}) =>
    comando === 'api' ? servico(args.caminho as string, args.corpo) : Promise.resolve(null),
  );
  vigia = new Vigia((...a: unknown[]) => alertas.push(a));
});
afterEach(() => {
  vigia.parar();
  vi.useRealTimers();
});

const ciclo = () => vi.advanceTimersByTimeAsync(PERIODO_VIGIA_MS);

describe('notices watcher', () => {
  it('first cycle is the baseline; the next ones alert status changes and sales', async () => {
    e.avisosIa = [
      {
        id: 'ia-1',
        titulo: 'Estoque acabando',
        bot: 'Loja Digital',
        corpo: 'Faltam 2 contas.',
        assinatura_id: 'v1',
        abrir: 'produtos',
      },
    ];
    vigia.iniciar();
    await vi.advanceTimersByTimeAsync(0);
    expect(alertas).toEqual([
      ['Estoque acabando · Loja Digital', 'Faltam 2 contas.', { bot: 'v1', abrir: 'produtos' }],
    ]);
    expect(caminhos).toContain('/dashboard/ia/avisos/lidos');
    alertas.length = 0;

    e.online.r1 = false;
    e.online.t1 = true;
    e.resumo = { pedidosHoje: 5, valorHoje: 222.5 };
    e.robux = [
      { numero: '9', robux: 1000, valor: 35, status: 'pago', quando: '2026-03-01T10:00:00Z' },
      { numero: '10', robux: 2500, valor: 87.5, status: 'pago', quando: '2026-03-01T10:05:00Z' },
      { numero: '8', robux: 800, valor: 28, status: 'pago', quando: '2026-03-01T09:00:00Z' },
    ];
    e.metricas = { eventos_periodo: 6, total_periodo: 229.9 };
    e.maisVendidos = [
      { nome: 'Conta Premium', quantidade: 4 },
      { nome: 'Skin rara', quantidade: 1 },
    ];
    await ciclo();
    expect(alertas).toEqual([
      ['Bot fora do ar', 'Kora Robux Store parou de responder no Discord.', { bot: 'r1' }],
      [
        'Venda nova',
        'Kora Robux Store: 2 pedidos · R$\u00a0122,50 · 2.500 Robux e 1.000 Robux',
        { bot: 'r1', abrir: 'delivery:pedidos' },
      ],
      [
        'Venda nova',
        'Loja Digital: Skin rara por R$\u00a029,90',
        { bot: 'v1', abrir: 'market:carrinhos' },
      ],
      ['Bot de volta', 'Bot sem nome voltou a responder.', { bot: 't1' }],
    ]);
  });

  it('a lower count (midnight) and a failed sales read raise nothing', async () => {
    vigia.iniciar();
    await vi.advanceTimersByTimeAsync(0);
    e.resumo = { pedidosHoje: 0, valorHoje: 0 };
    e.metricas = { eventos_periodo: 0, total_periodo: 0 };
    await ciclo();
    e.resumo = null;
    await ciclo();
    e.resumo = { pedidosHoje: 9, valorHoje: 300 };
    await ciclo(); // the failed read left no count: a new baseline only
    expect(alertas).toEqual([]);
    e.resumo = { pedidosHoje: 10, valorHoje: 310 };
    e.robux = 'não é lista' as unknown as unknown[];
    await ciclo();
    expect(alertas).toEqual([
      ['Venda nova', 'Kora Robux Store: pedido novo', { bot: 'r1', abrir: 'delivery:pedidos' }],
    ]);
  });

  it('a failed list read skips the cycle; AI notices are alerted once even if marking fails', async () => {
    e.assinaturasFalha = true;
    e.avisosIa = [{ id: 'ia-2', titulo: 'T', bot: 'B', corpo: 'C', assinatura_id: null }];
    vigia.iniciar();
    await vi.advanceTimersByTimeAsync(0);
    expect(alertas).toEqual([]);
    e.assinaturasFalha = false;
    e.lidosFalha = true;
    await ciclo();
    await ciclo();
    expect(alertas).toEqual([['T · B', 'C', undefined]]);
  });

  it('stopped, or after the session ended, a running cycle stores and raises nothing', async () => {
    vigia.iniciar();
    await vi.advanceTimersByTimeAsync(0);
    let soltar = () => undefined as void;
    e.segurar = new Promise<void>((r) => (soltar = r));
    e.online.r1 = false;
    await ciclo();
    vigia.parar();
    soltar();
    await vi.advanceTimersByTimeAsync(PERIODO_VIGIA_MS * 2);
    expect(alertas).toEqual([]);

    const outra = new Vigia((...a: unknown[]) => alertas.push(a));
    e.segurar = null;
    outra.iniciar();
    await vi.advanceTimersByTimeAsync(0);
    e.segurar = new Promise<void>((r) => (soltar = r));
    e.online.r1 = true;
    await vi.advanceTimersByTimeAsync(PERIODO_VIGIA_MS);
    limpar(); // sign-out ends the session generation
    soltar();
    await vi.advanceTimersByTimeAsync(0);
    outra.parar();
    expect(alertas).toEqual([]);
  });

  it('cycles never overlap', async () => {
    vigia.iniciar();
    await vi.advanceTimersByTimeAsync(0);
    let soltar = () => undefined as void;
    e.segurar = new Promise<void>((r) => (soltar = r));
    caminhos = [];
    await ciclo();
    await ciclo();
    await ciclo();
    expect(caminhos.filter((c) => c === '/dashboard/assinaturas')).toHaveLength(1);
    soltar();
    await vi.advanceTimersByTimeAsync(0);
  });
});
