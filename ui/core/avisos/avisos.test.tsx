import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('../ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { CHAVE_AVISOS, definirConta } from '../armazenamento';
import {
  adicionarAviso,
  alertar,
  EVENTO_AVISOS,
  lerAvisos,
  limparAvisos,
  marcarTodosLidos,
} from './avisos';
import { Sino } from './Sino';
import {
  alertaLoja,
  alertaRobux,
  alertaSimples,
  contagensMaisVendidos,
  juntarNomes,
  juntarPedidos,
} from './vendas';

beforeEach(() => {
  localStorage.clear();
  definirConta('conta-a');
  ponte.invoke.mockReset();
  ponte.invoke.mockResolvedValue(null);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  definirConta(null);
});

describe('sale alert texts', () => {
  it.each([
    [[], ''],
    [['a'], 'a'],
    [['a', '', 'b'], 'a e b'],
    [['a', 'b', 'c', 'd'], 'a, b e mais 2'],
  ])('names %j → %j', (nomes, texto) => {
    expect(juntarNomes(nomes)).toBe(texto);
  });

  it.each<[string, string[], string[], string[]]>([
    // 10:30-03:00 is 13:30Z: the newest, though it sorts first as text.
    ['mixed zones', ['2026-03-01T13:00:00Z', '2026-03-01T10:30:00-03:00'], [], ['2', '1']],
    ['zone-less is UTC', ['2026-03-01T12:00:00'], ['2026-03-01T11:59:00-00:30'], ['2', '1']],
    ['same moment: text order', ['2026-03-01T12:00:00Z'], ['2026-03-01T12:00:00.000Z'], ['1', '2']],
    ['unreadable last', ['quando?'], ['2020-01-01T00:00:00Z'], ['2', '1']],
  ])('merged orders newest first: %s', (_caso, robux, gamepass, ordem) => {
    let n = 0;
    const lista = (qs: string[]) => qs.map((quando) => ({ numero: String(++n), quando }));
    expect(juntarPedidos(lista(robux), lista(gamepass)).map((p) => p.numero)).toEqual(ordem);
  });

  it('two Robux orders: count, total, newer then older item', () => {
    const pedidos = juntarPedidos(
      [
        { numero: '1', robux: 1000, valor: 35, status: 'pago', quando: '2026-03-01T10:00:00Z' },
        { numero: '2', robux: 2500, valor: 87.5, status: 'pago', quando: '2026-03-01T10:05:00Z' },
      ],
      [],
    );
    expect(alertaRobux('Kora Robux Store', pedidos.slice(0, 2))).toEqual({
      titulo: 'Venda nova',
      corpo: 'Kora Robux Store: 2 pedidos · R$\u00a0122,50 · 2.500 Robux e 1.000 Robux',
    });
  });

  it.each([
    [
      [{ robux: 1000, valor: 35, status: 'pago', clienteDiscord: 'ana' }],
      'Venda nova',
      'B: 1.000 Robux por R$\u00a035,00 · ana',
    ],
    [
      [{ itens: '', valor: 10, status: 'aguardando_pagamento' }],
      'Pedido novo',
      'B: pedido por R$\u00a010,00 · esperando o PIX',
    ],
    [[], 'Venda nova', 'B: pedido novo'],
  ])('one order %#', (lista, titulo, corpo) => {
    const pedidos = juntarPedidos(
      lista.filter((p) => 'robux' in p),
      lista.filter((p) => !('robux' in p)),
    );
    expect(alertaRobux('B', pedidos)).toEqual({ titulo, corpo });
  });

  it('store: products that grew, or the plain count', () => {
    const antes = contagensMaisVendidos([{ nome: 'Conta Premium', quantidade: 1 }]);
    const agora = contagensMaisVendidos([
      { nome: 'Conta Premium', quantidade: 3 },
      { produto: 'Skin', quantidade: 1 },
      { nome: 'Conta Premium', quantidade: 1 },
    ]);
    expect(alertaLoja('Loja', 4, 80, antes, agora).corpo).toBe(
      'Loja: 3x Conta Premium e Skin por R$\u00a080,00',
    );
    expect(
      alertaLoja('Loja', 3, 30, {}, contagensMaisVendidos([{ nome: 'Conta', quantidade: 3 }]))
        .corpo,
    ).toBe('Loja: 3x Conta por R$\u00a030,00');
    expect(alertaLoja('Loja', 1, 9.9, agora, agora).corpo).toBe('Loja: 1 venda por R$\u00a09,90');
    expect(alertaLoja('Loja', 2, 9.9, agora, agora).corpo).toBe('Loja: 2 vendas por R$\u00a09,90');
    expect(alertaSimples('Loja', 1).corpo).toBe('Loja: pedido novo');
    expect(alertaSimples('Loja', 3).corpo).toBe('Loja: 3 pedidos novos');
  });
});

describe('notices store', () => {
  it('newest first, at most 50, unreadable is empty, one event per write', () => {
    let eventos = 0;
    const contar = () => (eventos += 1);
    window.addEventListener(EVENTO_AVISOS, contar);
    for (let i = 1; i <= 51; i += 1) adicionarAviso(`t${i}`, 'c');
    window.removeEventListener(EVENTO_AVISOS, contar);
    const lista = lerAvisos();
    expect(lista).toHaveLength(50);
    expect(lista[0]?.titulo).toBe('t51');
    expect(lista[49]?.titulo).toBe('t2');
    expect(eventos).toBe(51);
    localStorage.setItem(CHAVE_AVISOS, '{nao json');
    expect(lerAvisos()).toEqual([]);
  });

  it('each account sees, marks and clears only its own notices', () => {
    adicionarAviso('Venda nova', 'de A', { bot: 's1', abrir: 'market:carrinhos' });
    definirConta('conta-b');
    expect(lerAvisos()).toEqual([]);
    adicionarAviso('Bot fora do ar', 'de B');
    marcarTodosLidos();
    limparAvisos();
    expect(lerAvisos()).toEqual([]);
    definirConta('conta-a');
    expect(lerAvisos().map((a) => [a.corpo, a.lido])).toEqual([['de A', false]]);
    definirConta(null);
    adicionarAviso('x', 'sem conta');
    expect(lerAvisos()).toEqual([]);
  });

  it.each([
    [true, []],
    [false, [{ titulo: 'Bot de volta', corpo: 'B voltou a responder.' }]],
  ])('alert with focus=%s notifies the desktop %j', (foco, esperado) => {
    vi.spyOn(document, 'hasFocus').mockReturnValue(foco);
    ponte.invoke.mockRejectedValue(new Error('sem notificações'));
    alertar('Bot de volta', 'B voltou a responder.', { bot: 's1' });
    expect(ponte.invoke.mock.calls.filter((c) => c[0] === 'notificar').map((c) => c[1])).toEqual(
      esperado,
    );
    expect(lerAvisos()[0]?.titulo).toBe('Bot de volta');
  });
});

describe('bell', () => {
  it('count, 9+, 20 shown, marked read 1.5 s after opening, click opens the destination', async () => {
    vi.useFakeTimers();
    for (let i = 1; i <= 24; i += 1) adicionarAviso(`Aviso ${i}`, `corpo ${i}`, { bot: `s${i}` });
    adicionarAviso('Plano', 'IA', { bot: 'sub-ia', abrir: 'ia-planos' });
    const navegar = vi.fn();
    render(<Sino navegar={navegar} />);
    const botao = screen.getByRole('button', { name: 'Avisos (25 novos)' });
    expect(botao.querySelector('.sino-ponto')?.getAttribute('data-texto')).toBe('9+');
    fireEvent.click(botao);
    expect(screen.getAllByRole('listitem')).toHaveLength(20);
    fireEvent.click(botao); // closed early: still marked read
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1500);
    });
    expect(screen.getByRole('button', { name: 'Avisos' })).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Avisos' }));
    fireEvent.click(screen.getByText('Plano'));
    expect(navegar).toHaveBeenLastCalledWith({ tela: 'ia', planos: 'sub-ia' });
    fireEvent.click(screen.getByRole('button', { name: 'Avisos' }));
    fireEvent.click(screen.getByText('Aviso 24'));
    expect(navegar).toHaveBeenLastCalledWith({ tela: 'bot', id: 's24', voltar: 'dozi' });
    expect(screen.queryByText('Aviso 24')).toBeNull();
  });

  it('empty list, "limpar", and notices from another window', async () => {
    render(<Sino navegar={() => undefined} />);
    fireEvent.click(screen.getByRole('button', { name: 'Avisos' }));
    expect(screen.getByText('Nada por aqui. Venda nova e bot caído aparecem aqui.')).toBeTruthy();
    await act(() => adicionarAviso('Venda nova', 'Loja: 1 venda por R$ 9,90'));
    expect(screen.getByText('Loja: 1 venda por R$ 9,90')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'limpar' }));
    expect(screen.getByText('Nada por aqui. Venda nova e bot caído aparecem aqui.')).toBeTruthy();

    // Another window of the app wrote the list: only the storage event tells.
    const outra = [
      {
        id: 'x',
        titulo: 'Bot de volta',
        corpo: 'Outra janela',
        quando: 1,
        lido: false,
        conta: 'conta-a',
      },
    ];
    localStorage.setItem(CHAVE_AVISOS, JSON.stringify(outra));
    await act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: CHAVE_AVISOS }));
    });
    expect(screen.getByText('Outra janela')).toBeTruthy();
  });
});
