import { describe, expect, it } from 'vitest';
import { casaBusca, comCerquilha, enderecoWeb, normalizarBusca } from '../busca';
import {
  acoesDoPedido,
  filtrarPedidos,
  lerPedidos,
  linhaPlanilhaPedido,
  tipoDoPedido,
  type Pedido,
} from './pedidos';

function pedido(mais: Partial<Pedido>): Pedido {
  return {
    lista: 'robux',
    numero: '1042',
    cliente: 'ana',
    clienteId: '310000000000000101',
    avatarUrl: null,
    nick: 'Roblox_ana',
    oQue: '1.000 Robux',
    valor: 34.9,
    status: 'entregue_auto',
    quando: '2026-03-01T12:00:00Z',
    entregueEm: null,
    grupo: false,
    passUrl: null,
    perfilUrl: null,
    ...mais,
  };
}

describe('order actions', () => {
  it.each<[string, Partial<Pedido>, boolean, string[]]>([
    ['PIX waiting', { status: 'aguardando_pagamento' }, false, ['pix']],
    [
      'approval, owner',
      { status: 'aguarda_aprovacao' },
      true,
      ['aprovar', 'recusar', 'entreguei', 'reembolsar'],
    ],
    [
      'approval, member',
      { status: 'aguarda_aprovacao' },
      false,
      ['aprovar', 'recusar', 'entreguei'],
    ],
    ['problem', { status: 'problema' }, true, ['tentar', 'entreguei', 'reembolsar']],
    [
      'group failed, owner',
      { status: 'falha_grupo', grupo: true },
      true,
      ['entreguei', 'reembolsar'],
    ],
    ['group failed, member', { status: 'falha_grupo', grupo: true }, false, []],
    ['group creating pass, member', { status: 'criando_gamepass', grupo: true }, false, []],
    [
      'Game Pass queued, owner',
      { lista: 'gamepass', status: 'na_fila' },
      true,
      ['entreguei', 'reembolsar'],
    ],
    ['Game Pass queued, member', { lista: 'gamepass', status: 'na_fila' }, false, ['entreguei']],
    [
      'Game Pass approval',
      { lista: 'gamepass', status: 'aguarda_aprovacao' },
      true,
      ['reembolsar'],
    ],
    ['delivered, owner', { status: 'entregue_manual' }, true, ['reembolsar']],
    ['refunded', { status: 'reembolsado' }, true, []],
    ['unknown', { status: 'aguardando_estorno' }, true, []],
  ])('%s', (_nome, mais, dono, ids) => {
    expect(acoesDoPedido(pedido(mais), dono).map((a) => a.id)).toEqual(ids);
  });

  it.each<[Partial<Pedido>, string]>([
    [{ status: 'falha_grupo', grupo: true }, 'grupo_entregar_manual'],
    [{ lista: 'gamepass', status: 'na_fila' }, 'entregar_gamepass'],
    [{ status: 'problema' }, 'entregar_robux'],
  ])('"Entreguei" on %j sends %s', (mais, comando) => {
    expect(acoesDoPedido(pedido(mais), true).find((a) => a.id === 'entreguei')?.comando).toBe(
      comando,
    );
  });

  it('the refund success names the order with one "#"', () => {
    const a = acoesDoPedido(pedido({ numero: '#77' }), true).find((x) => x.id === 'reembolsar');
    expect(a?.sucesso).toBe('Pedido #77 reembolsado.');
    expect(comCerquilha('#77')).toBe('#77');
    expect(comCerquilha('77')).toBe('#77');
  });
});

describe('search', () => {
  it.each([
    ['#1.000', '1000'],
    ['  @Ána Luísa ', 'analuisa'],
    ['#12 # 3', '123'],
    ['@#5', '5'],
  ])('%j normalises to %j', (t, n) => {
    expect(normalizarBusca(t)).toBe(n);
  });

  it.each<[string, boolean]>([
    ['#1.000', true], // 1.000 Robux
    ['1000 robux', true],
    ['#1042', true],
    ['@ana', true],
    ['roblox_ana', true],
    ['bruno', false],
    ['', true],
  ])('%j finds the order: %s', (busca, acha) => {
    expect(casaBusca(busca, ['1042', 'ana', 'Roblox_ana', '1.000 Robux'])).toBe(acha);
  });
});

describe('order list', () => {
  const lista = lerPedidos(
    [
      {
        numero: '1',
        robux: 1000,
        valor: 19.9,
        status: 'entregue_auto',
        quando: '2026-03-01T10:00:00',
        metodoEntrega: 'grupo',
      },
      {
        numero: '2',
        robux: 500,
        valor: 10,
        status: 'carrinho_aberto',
        quando: '2026-03-01T11:00:00Z',
      },
      {
        numero: '3',
        robux: 500,
        valor: 10,
        status: 'cancelado',
        quando: '2026-03-01T09:30:00-03:00',
      },
    ],
    [
      {
        numero: '4',
        itens: '1× Passe VIP',
        valor: 5,
        status: 'na_fila',
        quando: '2026-03-01T12:00:00Z',
      },
    ],
  );

  it('merges newest first by the moment; kinds from the list and delivery', () => {
    expect(lista.map((p) => [p.numero, tipoDoPedido(p)])).toEqual([
      ['3', 'gamepass'], // 12:30 UTC
      ['4', 'loja'],
      ['2', 'gamepass'],
      ['1', 'grupo'],
    ]);
  });

  it.each<['todos' | 'abertos' | 'entregues' | 'cancelados', string[]]>([
    ['todos', ['3', '4', '1']],
    ['abertos', ['4']],
    ['entregues', ['1']],
    ['cancelados', ['3']],
  ])('tab %s never lists open carts', (aba, numeros) => {
    expect(filtrarPedidos(lista, aba, '').map((p) => p.numero)).toEqual(numeros);
  });

  it('spreadsheet row: bare number, long kind, status label, decimal value kept as a number', () => {
    const p = lista.find((x) => x.numero === '1') as Pedido;
    const linha = linhaPlanilhaPedido(p);
    expect(linha.slice(0, 7)).toEqual([
      '1',
      'Robux pelo grupo',
      '',
      '',
      '1.000 Robux',
      19.9,
      'entregue',
    ]);
    expect(linha[7]).toMatch(/^01\/03\/2026 \d\d:00$/);
  });

  it('only http(s) addresses go to the browser', () => {
    expect(enderecoWeb('https://www.roblox.com/users/1/profile')).toBe(
      'https://www.roblox.com/users/1/profile',
    );
    expect(enderecoWeb('javascript:alert(1)')).toBeNull();
    expect(enderecoWeb('kora://app/x')).toBeNull();
    expect(enderecoWeb(null)).toBeNull();
  });
});
