import { describe, expect, it } from 'vitest';
import { APELIDO_PAINEL, apelidoDe } from './apelido';
import { contarItens, juntarArquivo, separarItens, checarItens } from './colar';
import {
  checarDescontos,
  exemploDesconto,
  novaFaixa,
  ordenarFaixas,
  baseDosDescontos,
} from './descontos';
import { centavosNoCampo, lerCentavos } from './dinheiro';
import { escolhaDoTipo, tipoDeEntrega } from './entrega';
import { lerProduto } from './modelo';
import { lerMaisVendidos, textoVendas, vendidosDoProduto } from './vendidos';

describe('apelidoDe', () => {
  const fixo = () => 'ab12';
  it.each([
    ['Conta Premium — 30 dias', 'conta-premium-30-dias-ab12'],
    ['  Ação Ñandú!! ', 'acao-nandu-ab12'],
    ['🔥🔥', 'produto-ab12'],
    ['Um nome bem comprido que passa de vinte', 'um-nome-bem-comprido-que-ab12'],
    ['--x--', 'x-ab12'],
  ])('%s → %s', (nome, esperado) => {
    expect(apelidoDe(nome, undefined, fixo)).toBe(esperado);
  });
  it('panels keep 40 characters and fall back to "painel"', () => {
    expect(apelidoDe('🛒', APELIDO_PAINEL, fixo)).toBe('painel-ab12');
    expect(apelidoDe('a'.repeat(50), APELIDO_PAINEL, fixo)).toBe(`${'a'.repeat(40)}-ab12`);
  });
  it('draws four base-36 characters', () => {
    expect(apelidoDe('x')).toMatch(/^x-[0-9a-z]{4}$/);
  });
});

describe('dinheiro', () => {
  it.each([
    ['19,90', 1990],
    ['1.234,56', 123456],
    ['19.90', 199000],
    ['0,1', 10],
    ['7', 700],
    ['abc', null],
    ['1,2,3', null],
    ['', null],
    ['  ', null],
  ])('lerCentavos(%j) = %s', (texto, esperado) => {
    expect(lerCentavos(texto)).toBe(esperado);
  });
  it.each([
    [1990, '19,90'],
    [123456, '1234,56'],
    [5, '0,05'],
    [0, ''],
    [null, ''],
  ])('centavosNoCampo(%s) = %j', (c, esperado) => {
    expect(centavosNoCampo(c)).toBe(esperado);
  });
});

describe('tipoDeEntrega', () => {
  it.each([
    ['arquivo', 'itens', 'arquivo', null],
    ['cargo', 'itens', 'cargo', 'cargo'],
    ['manual', 'itens', 'manual', 'manual'],
    ['texto', 'itens', 'itens', 'automatica'],
    ['outro', 'itens', 'itens', 'automatica'],
    ['texto', 'contador', 'textoFixo', 'automatica'],
    ['texto', '', 'textoFixo', 'automatica'],
  ])('%s + %s → %s', (tipoEntrega, modoEstoque, tipo, escolha) => {
    const t = tipoDeEntrega({ tipoEntrega, modoEstoque });
    expect(t).toBe(tipo);
    expect(escolhaDoTipo(t)).toBe(escolha);
  });
});

describe('vendas', () => {
  const top = lerMaisVendidos({
    produtos: [
      { produtoId: 'p1', quantidade: 3 },
      { produtoId: 'v1', quantidade: 2 },
      { produtoId: 'p1', quantidade: 1 },
      { produtoId: 'outro', quantidade: 9 },
      { produtoId: 'ruim' },
    ],
  });
  it('counts the product and its versions', () => {
    const p = lerProduto({ id: 'p1', temVariacoes: true, variacoes: [{ id: 'v1' }, { id: 'v2' }] });
    expect(vendidosDoProduto(p, top)).toBe(6);
    expect(vendidosDoProduto(lerProduto({ id: 'x' }), top)).toBe(0);
  });
  it.each([
    [0, 'Nenhuma venda'],
    [1, '1 venda'],
    [1234, '1.234 vendas'],
  ])('%s → %s', (n, t) => expect(textoVendas(n)).toBe(t));
});

describe('descontos', () => {
  it.each([
    [[], { min: 5, pct: 10 }],
    [[{ min: 5, pct: 10 }], { min: 7, pct: 15 }],
    [[{ min: 9, pct: 88 }], { min: 11, pct: 90 }],
  ])('novaFaixa after %j', (faixas, esperada) => {
    expect(novaFaixa(faixas)).toEqual(esperada);
  });
  it.each([
    [1990, { min: 3, pct: 15 }, { cheio: 5970, comDesconto: 5075 }],
    [999, { min: 3, pct: 33 }, { cheio: 2997, comDesconto: 2008 }],
    [0, { min: 3, pct: 10 }, null],
    [100, { min: 1, pct: 10 }, null],
    [100, { min: 3, pct: 0 }, null],
  ])('exemplo base %s %j', (base, f, esperado) => {
    expect(exemploDesconto(base, f)).toEqual(esperado);
  });
  it.each([
    [Array.from({ length: 11 }, (_, i) => ({ min: i + 2, pct: 5 })), 'No máximo 10 faixas.'],
    [[{ min: 1, pct: 95 }], 'A quantidade mínima de cada faixa é 2 unidades.'],
    [[{ min: 2, pct: 91 }], 'O desconto vai de 1% a 90%.'],
    [[{ min: 2, pct: 0 }], 'O desconto vai de 1% a 90%.'],
    [
      [
        { min: 3, pct: 5 },
        { min: 3, pct: 9 },
      ],
      'Duas faixas com a mesma quantidade.',
    ],
    [
      [
        { min: 3, pct: 90 },
        { min: 2, pct: 1 },
      ],
      null,
    ],
  ])('checarDescontos %#', (faixas, msg) => {
    expect(checarDescontos(faixas)).toBe(msg);
  });
  it('sorts by min and picks the base of versions', () => {
    expect(
      ordenarFaixas([
        { min: 9, pct: 1 },
        { min: 2, pct: 3 },
      ]).map((f) => f.min),
    ).toEqual([2, 9]);
    expect(
      baseDosDescontos(
        lerProduto({ precoCentavos: 500, temVariacoes: true, precoMinimoCentavos: 300 }),
      ),
    ).toBe(300);
    expect(baseDosDescontos(lerProduto({ precoCentavos: 500, temVariacoes: true }))).toBe(500);
    expect(baseDosDescontos(lerProduto({ precoCentavos: 500, precoMinimoCentavos: 300 }))).toBe(
      500,
    );
  });
});

describe('colar', () => {
  it.each([
    ['a, b\nc', 'virgula', ['a', 'b', 'c']],
    ['a, b\nc', 'linha', ['a, b', 'c']],
    ['a;b\r\n c ;;\n\n', 'pontoVirgula', ['a', 'b', 'c']],
    ['x,y;z', 'pontoVirgula', ['x,y', 'z']],
    ['   \n  ', 'linha', []],
  ] as const)('%j with %s', (texto, sep, itens) => {
    expect(separarItens(texto, sep)).toEqual(itens);
    expect(contarItens(texto, sep)).toBe(itens.length);
  });
  it.each([
    ['  a\nb  \n', 'c\nd', 'a\nb\nc\nd'],
    ['   ', 'c', 'c'],
  ])('juntarArquivo(%j, %j)', (caixa, arq, esperado) => {
    expect(juntarArquivo(caixa, arq)).toBe(esperado);
  });
  it.each([
    [0, 'Cole pelo menos um item.'],
    [1, null],
    [2000, null],
    [2001, 'Mande no máximo 2000 por vez.'],
  ])('checarItens(%s)', (n, msg) => expect(checarItens(n)).toBe(msg));
});
