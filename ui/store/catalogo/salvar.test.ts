import { describe, expect, it } from 'vitest';
import { lerProduto } from './modelo';
import {
  comporSalvamento,
  corpoDoProduto,
  listaNatural,
  nomesMudados,
  type EntradaPendente,
  type Mudanca,
} from './salvar';

const servido = {
  id: 'p1',
  apelido: 'conta-ab12',
  nome: 'Conta',
  descricao: null,
  emoji: null,
  temVariacoes: false,
  ativo: true,
  ordem: 3,
  limitePorUsuario: 2,
  limiteJanelaDias: 7,
  descontosQtd: [{ min: 2, pct: 5 }],
  adicionaisIds: ['x'],
  precoCentavos: 1990,
  tipoEntrega: 'texto',
  modoEstoque: 'contador',
  estoqueAtual: 4,
  maxPorCarrinho: 3,
  cargoEntregaId: null,
  painelIds: ['a'],
  precoMinimoCentavos: 1990,
};
const produto = lerProduto(servido);
const mesmos = { nome: 'Conta', emoji: '', descricao: '' };

describe('listaNatural / nomesMudados', () => {
  it.each([
    [[], ''],
    [['Geral'], 'Geral'],
    [['Geral', 'Descontos'], 'Geral e Descontos'],
    [['Geral', 'Estoque e entrega', 'Descontos'], 'Geral, Estoque e entrega e Descontos'],
  ])('%j → %j', (nomes, texto) => expect(listaNatural(nomes)).toBe(texto));

  it('lists each entry once, in order, shared fields as Geral', () => {
    const e = (nome: string, ordem: number): EntradaPendente => ({ nome, ordem });
    expect(
      nomesMudados([e('Descontos', 2), e('Estoque e entrega', 1), e('Estoque e entrega', 1)], true),
    ).toEqual(['Geral', 'Estoque e entrega', 'Descontos']);
    expect(nomesMudados([e('Mensagem', 3), e('Geral', 0)], true)).toEqual(['Geral', 'Mensagem']);
  });
});

describe('comporSalvamento', () => {
  it.each([
    ['empty name', { ...mesmos, nome: '  ' }, [], 'Dê um nome pro produto (aba Geral).'],
    [
      'first failing check in entry order',
      mesmos,
      [
        { nome: 'Descontos', ordem: 2, checar: () => 'O desconto vai de 1% a 90%.' },
        { nome: 'Geral', ordem: 0, checar: () => 'toda versão precisa de nome.' },
      ],
      'Geral: toda versão precisa de nome.',
    ],
  ])('%s', (_, comp, entradas, erro) => {
    expect(comporSalvamento(produto, comp, entradas as EntradaPendente[])).toEqual({ erro });
  });

  it('starts from the changed shared fields and applies transforms in order', () => {
    const visto: Mudanca[] = [];
    const r = comporSalvamento(produto, { nome: ' Conta Nova ', emoji: '', descricao: ' Oi ' }, [
      {
        nome: 'Descontos',
        ordem: 2,
        transformar: (m) => {
          visto.push({ ...m });
          return { ...m, descontosQtd: [] };
        },
      },
      {
        nome: 'Estoque e entrega',
        ordem: 1,
        transformar: (m, p) => {
          visto.push({ ...m });
          return { ...m, estoqueAtual: p.estoqueAtual === null ? null : 9 };
        },
      },
    ]);
    expect(visto).toEqual([
      { nome: 'Conta Nova', descricao: 'Oi' },
      { nome: 'Conta Nova', descricao: 'Oi', estoqueAtual: 9 },
    ]);
    expect(r).toMatchObject({ mudanca: { nome: 'Conta Nova', estoqueAtual: 9, descontosQtd: [] } });
  });

  it('has no record change when only after-steps are pending', () => {
    const depois = () => Promise.resolve();
    expect(comporSalvamento(produto, mesmos, [{ nome: 'Mensagem', ordem: 3, depois }])).toEqual({
      mudanca: null,
      depois: [depois],
    });
  });
});

describe('corpoDoProduto', () => {
  it('sends the stored record merged with the edit, read-only fields left out', () => {
    expect(corpoDoProduto(produto, { estoqueAtual: null }, 8)).toEqual({
      version: 8,
      apelido: 'conta-ab12',
      nome: 'Conta',
      descricao: '',
      emoji: null,
      temVariacoes: false,
      ativo: true,
      ordem: 3,
      limitePorUsuario: 2,
      limiteJanelaDias: 7,
      descontosQtd: [{ min: 2, pct: 5 }],
      adicionaisIds: ['x'],
      precoCentavos: 1990,
      tipoEntrega: 'texto',
      modoEstoque: 'contador',
      estoqueAtual: null,
      maxPorCarrinho: 3,
      cargoEntregaId: null,
    });
  });

  it('fills absent carried fields with their defaults', () => {
    const magro = lerProduto({ id: 'p', apelido: 'a', nome: 'A', precoCentavos: 100 });
    expect(corpoDoProduto(magro, {}, 1)).toMatchObject({
      descricao: '',
      limitePorUsuario: 0,
      limiteJanelaDias: 0,
      descontosQtd: [],
      adicionaisIds: [],
      maxPorCarrinho: 1,
      estoqueAtual: null,
    });
  });

  it('sends goods only when this edit set them', () => {
    const comConteudo = lerProduto({ ...servido, conteudoEntrega: 'segredo velho' });
    expect(corpoDoProduto(comConteudo, {}, 1)).not.toHaveProperty('conteudoEntrega');
    expect(corpoDoProduto(comConteudo, { conteudoEntrega: 'novo' }, 1)).toMatchObject({
      conteudoEntrega: 'novo',
    });
    const comVersoes = lerProduto({
      ...servido,
      temVariacoes: true,
      variacoes: [{ id: 'v1', nome: 'A', conteudoEntrega: 'velho' }],
    });
    const corpo = corpoDoProduto(comVersoes, {}, 1);
    expect(corpo.variacoes).toEqual([expect.not.objectContaining({ conteudoEntrega: 'velho' })]);
    expect(corpo).not.toHaveProperty('precoCentavos');
    const nova = corpoDoProduto(
      comVersoes,
      { variacoes: [{ nome: 'B', precoCentavos: 5, conteudoEntrega: 'texto' }] },
      1,
    );
    expect(nova.variacoes).toEqual([
      {
        nome: 'B',
        precoCentavos: 5,
        conteudoEntrega: 'texto',
        apelido: undefined,
        tipoEntrega: undefined,
        modoEstoque: undefined,
        estoqueAtual: null,
        maxPorCarrinho: 1,
        cargoEntregaId: null,
        emoji: null,
        ativo: undefined,
        ordem: undefined,
      },
    ]);
  });
});
