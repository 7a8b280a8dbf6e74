import { describe, expect, it } from 'vitest';
import { contarNiveis, estoqueDoProduto, nivelDoEstoque } from './estoque';
import { lerProduto } from './modelo';
import { textoDoPreco } from './preco';

const versao = (estoqueAtual: number | null, ativo = true) => ({ nome: 'v', estoqueAtual, ativo });
const produto = (campos: Record<string, unknown>) => lerProduto({ id: 'p', nome: 'P', ...campos });

describe('estoqueDoProduto', () => {
  it.each([
    ['sem versões, limitado', { estoqueAtual: 7 }, 7],
    ['sem versões, sem limite', { estoqueAtual: null }, null],
    ['versões somadas', { temVariacoes: true, variacoes: [versao(3), versao(4)] }, 7],
    ['só as ativas contam', { temVariacoes: true, variacoes: [versao(3), versao(40, false)] }, 3],
    ['todas inativas: zero', { temVariacoes: true, variacoes: [versao(3, false)] }, 0],
    ['nenhuma versão: zero', { temVariacoes: true, variacoes: [] }, 0],
    [
      'uma ativa sem limite vence',
      { temVariacoes: true, variacoes: [versao(0), versao(null)] },
      null,
    ],
    [
      'inativa sem limite não conta',
      { temVariacoes: true, variacoes: [versao(2), versao(null, false)] },
      2,
    ],
  ])('%s', (_, campos, esperado) => {
    expect(estoqueDoProduto(produto(campos))).toBe(esperado);
  });
});

describe('nivelDoEstoque', () => {
  it.each([
    [null, null],
    [-2, 'esgotado'],
    [0, 'esgotado'],
    [1, 'baixo'],
    [5, 'baixo'],
    [6, null],
  ])('%s → %s', (estoque, nivel) => {
    expect(nivelDoEstoque(estoque)).toBe(nivel);
  });
});

it('contarNiveis ignores inactive products', () => {
  const produtos = [
    produto({ estoqueAtual: 0 }),
    produto({ estoqueAtual: 0, ativo: false }),
    produto({ estoqueAtual: 3 }),
    produto({ estoqueAtual: 12 }),
    produto({ estoqueAtual: null }),
  ];
  expect(contarNiveis(produtos)).toEqual({ esgotados: 1, acabando: 1 });
});

describe('textoDoPreco', () => {
  it.each([
    ['sem versões', { precoCentavos: 1990 }, 'R$ 19,90'],
    ['sem preço', { precoCentavos: 0 }, '—'],
    [
      'menor das ativas',
      {
        temVariacoes: true,
        variacoes: [
          { precoCentavos: 500, ativo: false },
          { precoCentavos: 900 },
          { precoCentavos: 1200 },
        ],
      },
      'a partir de R$ 9,00',
    ],
    [
      'todas inativas',
      { temVariacoes: true, variacoes: [{ precoCentavos: 500, ativo: false }] },
      '—',
    ],
  ])('%s', (_, campos, esperado) => {
    expect(textoDoPreco(produto(campos)).replace(/\s/g, ' ')).toBe(esperado);
  });
});
