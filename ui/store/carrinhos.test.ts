import { describe, expect, it } from 'vitest';
import { carrinhosVendidos, contarCarrinhos, lerCarrinhos, textoDosItens } from './carrinhos';
import { lerHojeLoja, ticketMedio } from './hoje';

const carrinho = (id: string, status: string, itens: unknown[] = []) => ({
  id,
  status,
  valor_centavos: 990,
  itens,
});

describe('store carts', () => {
  const lista = lerCarrinhos([
    carrinho('1', 'aberto'),
    carrinho('2', 'aguardando_pagamento'),
    carrinho('3', 'aguardando_pagamento'),
    carrinho('4', 'pago'),
    carrinho('5', 'reembolso_falhou'),
    carrinho('6', 'assumido'),
    ...['fechado', 'cancelado', 'entregue', 'expirado', 'reembolsado'].map((s, i) =>
      carrinho(`f${i}`, s),
    ),
    { status: 'aberto' },
    'lixo',
  ]);

  it('counts open carts (none of the five closing statuses), PIX waits and failed refunds', () => {
    expect(lista).toHaveLength(11);
    expect(contarCarrinhos(lista)).toEqual({ abertos: 6, esperandoPix: 2, reembolsosFalhos: 1 });
    expect(contarCarrinhos([])).toEqual({ abertos: 0, esperandoPix: 0, reembolsosFalhos: 0 });
  });

  it('sales are paid or delivered carts, in the order served', () => {
    expect(carrinhosVendidos(lista).map((c) => c.id)).toEqual(['4', 'f2']);
  });

  it.each<[unknown[], string]>([
    [[], 'Carrinho'],
    [[{ nome: 'Conta', quantidade: 1 }], 'Conta'],
    [[{ nome: 'Conta', quantidade: 2 }, { nome: 'Chave' }], '2x Conta, Chave'],
    [[{ quantidade: 3 }], 'Carrinho'],
  ])('items %j → %s', (itens, textoEsperado) => {
    const [c] = lerCarrinhos([carrinho('x', 'pago', itens)]);
    expect(c && textoDosItens(c)).toBe(textoEsperado);
  });
});

describe('today in the store', () => {
  it.each<[unknown, number | null]>([
    [{ total_periodo: 90, eventos_periodo: 3 }, 30],
    [{ total_periodo: 0, eventos_periodo: 0 }, 0],
    [{ total_periodo: 29.8, eventos_periodo: 2 }, 14.9],
    [{ eventos_periodo: 2 }, null],
    [undefined, null],
  ])('%j → ticket médio %s', (resposta, medio) => {
    expect(ticketMedio(lerHojeLoja(resposta))).toBe(medio);
  });
});
