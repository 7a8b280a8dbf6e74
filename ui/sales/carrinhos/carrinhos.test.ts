import { describe, expect, it } from 'vitest';
import { gerarPlanilha } from '../../kit/planilha';
import {
  carrinhoReembolsavel,
  COLUNAS_CARRINHOS,
  filtrarCarrinhos,
  itensDoCarrinho,
  lerCarrinhosPedidos,
  linhaPlanilhaCarrinho,
  palavrasDoCarrinho,
  ultimosEventos,
} from './carrinhos';

const carrinhos = lerCarrinhosPedidos([
  {
    id: 'c1',
    ticket_local_id: 301,
    autor_nome: '=cmd|calc',
    autor_discord_id: '320000000000000001',
    itens: [
      { quantidade: 2, nome: 'Conta', variacao: '30 dias', valorCentavos: 1000 },
      { quantidade: 1, nome: 'Chave', variacao: null, valorCentavos: null },
    ],
    valor_centavos: 1990,
    status: 'pago',
    aberto_em: '2026-03-01T10:00:00Z',
    eventos: Array.from({ length: 10 }, (_, i) => ({ tipo: `passo_${i}`, extra: null, em: null })),
  },
  {
    id: 'c2',
    ticket_local_id: 302,
    autor_nome: 'bia',
    itens: [],
    valor_centavos: null,
    status: 'cancelado',
  },
  { id: 'c3', ticket_local_id: 303, autor_nome: 'caio', itens: [], status: 'em_disputa' },
  { sem: 'id' },
]);

describe('store carts', () => {
  it.each<[string, string, string | null, boolean]>([
    ['pago', 'pago', 'ok', true],
    ['cancelado', 'cancelado', null, false],
    ['fechado', 'fechado', null, true],
    ['expirado', 'expirou', null, false],
    ['reembolso_falhou', 'reembolso falhou', 'alerta', true],
    ['em_disputa_aberta', 'em disputa aberta', null, false],
  ])('%s → %s (%s), refundable %s', (status, rotulo, tom, reembolsa) => {
    expect(palavrasDoCarrinho(status)).toEqual({ rotulo, tom });
    expect(carrinhoReembolsavel(status)).toBe(reembolsa);
  });

  it('items text, last 8 events newest first', () => {
    const c = carrinhos[0];
    expect(c && itensDoCarrinho(c)).toBe('2× Conta (30 dias), 1× Chave');
    expect(c && ultimosEventos(c).map((e) => e.tipo)).toEqual([
      'passo_9',
      'passo_8',
      'passo_7',
      'passo_6',
      'passo_5',
      'passo_4',
      'passo_3',
      'passo_2',
    ]);
  });

  it.each<[boolean, string, string[]]>([
    [true, '', ['c1', 'c3']],
    [false, '', ['c1', 'c2', 'c3']],
    [false, '#302', ['c2']],
    [false, '@BIA', ['c2']],
    [false, 'conta', ['c1']],
    [false, '320000000000000001', ['c1']],
  ])('abertos %s, search %j', (abertos, busca, ids) => {
    expect(filtrarCarrinhos(carrinhos, abertos, busca).map((c) => c.id)).toEqual(ids);
  });

  it('spreadsheet: cents as reais, empty total quoted empty, customer formula kept as text', () => {
    const csv = gerarPlanilha(COLUNAS_CARRINHOS, carrinhos.slice(0, 2).map(linhaPlanilhaCarrinho));
    const linhas = csv.slice(1).split('\n');
    expect(linhas[0]).toBe('"nº";"cliente";"itens";"valor (R$)";"situação";"aberto em"');
    expect(linhas[1]).toMatch(
      /^"301";"'=cmd\|calc";"2× Conta \(30 dias\), 1× Chave";"19,9";"pago";"01\/03\/2026 \d\d:00"$/,
    );
    expect(linhas[2]).toBe('"302";"bia";"";"";"cancelado";""');
  });
});
