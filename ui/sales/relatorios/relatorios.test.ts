import { describe, expect, it } from 'vitest';
import { dinheiro } from '../../kit/formato';
import {
  destaqueSerie,
  dicaDia,
  lerTopLoja,
  rotulosSerie,
  textoVariacao,
  ticketMedio,
} from './relatorios';

describe('reports', () => {
  it.each<[number | null, number | null, number | null]>([
    [100, 4, 25],
    [100, 0, null],
    [null, 3, null],
  ])('ticket of %s over %s sales is %s', (total, vendas, ticket) => {
    expect(ticketMedio(total, vendas)).toBe(ticket);
  });

  it.each([
    [-12, '↓ 12% vs. período anterior', false],
    [0, '↑ 0% vs. período anterior', true],
    [7.5, '↑ 7,5% vs. período anterior', true],
  ])('variation %s', (v, texto, sobe) => {
    expect(textoVariacao(v)).toEqual({ texto, sobe });
  });

  it('labels: hours for today, the last days ending today otherwise', () => {
    const agora = new Date(2026, 2, 2, 15, 10);
    expect(rotulosSerie('1d', 24).slice(0, 2)).toEqual(['00h', '01h']);
    expect(rotulosSerie('7d', 3, agora)).toEqual(['28/02', '01/03', '02/03']);
    expect(destaqueSerie('1d', 24, agora)).toBe(15);
    expect(destaqueSerie('30d', 30, agora)).toBe(29);
  });

  it('store best sellers: first 8, name fallbacks', () => {
    const top = lerTopLoja({
      produtos: [
        { produto: 'Chave', quantidade: 2, valorCentavos: 990 },
        {},
        ...Array.from({ length: 10 }, () => ({ nome: 'X' })),
      ],
    });
    expect(top).toHaveLength(8);
    expect(top.slice(0, 2).map((p) => p.nome)).toEqual(['Chave', 'Produto']);
  });

  it('daily bar tooltip', () => {
    const d = new Date(2026, 2, 5);
    expect(dicaDia({ data: d, total: 12, quantidade: 1 }, dinheiro)).toBe(
      `05/03/2026: ${dinheiro(12)} · 1 venda`,
    );
    expect(dicaDia({ data: d, total: 0 }, dinheiro)).toBe(`05/03/2026: ${dinheiro(0)}`);
  });
});
