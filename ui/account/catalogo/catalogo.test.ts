import { describe, expect, it } from 'vitest';
import { lerFeatures, lerPlanos, nomeParaEnviar, ofertas } from './catalogo';

describe('kinds on offer', () => {
  it('follows the kinds table order, whatever the service order, and skips unknown slugs', () => {
    const features = lerFeatures({
      sistemas_principais: [
        { slug: 'sis-vendas', preco_mensal: 29.9, descricao: 'Carrinho' },
        { slug: 'sis-whatsapp', preco_mensal: 10, descricao: 'x' },
        { slug: 'sis-robux', preco_mensal: 19.9, descricao: 'Robux', disponivel: false },
        { slug: 'sis-tickets', preco_mensal: 9.9, descricao: 'Tickets', disponivel: true },
      ],
    });
    const planos = lerPlanos([{ slug: 'carrinho', subtitulo: 'Venda', beneficios: ['a', 2, 'b'] }]);
    const r = ofertas(features, planos);
    expect(r.map((o) => [o.tipo.nome, o.sistema.disponivel, o.plano?.beneficios ?? null])).toEqual([
      ['Bot de Robux', false, null],
      ['Bot de Ticket', true, null],
      ['Bot de Carrinho', true, ['a', 'b']],
    ]);
  });
});

describe('name sent on sign-up', () => {
  it.each<[string, string]>([
    ['  Loja da Ana  ', 'Loja da Ana'],
    ['Ab', 'Ab'],
    [' A ', 'Meu bot'],
    ['', 'Meu bot'],
    ['😀😀', '😀😀'],
  ])('%j → %j', (nome, enviado) => {
    expect(nomeParaEnviar(nome)).toBe(enviado);
  });
});
