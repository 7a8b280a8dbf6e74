import { describe, expect, it } from 'vitest';
import { lerItensCartao, type ItemCartao } from '../../discord';
import {
  agruparPrevia,
  inserirBloco,
  novoAntesDoPreco,
  podeAdicionar,
  respostaDoBot,
  sobreCartaoNovo,
  type CartaoEditado,
} from './cartao';

const PADRAO = lerItensCartao([]);
const tipos = (itens: readonly ItemCartao[] | null) => itens?.map((x) => x.tipo) ?? null;

describe('card layout', () => {
  it('a new block goes just before the price, or at the end without one', () => {
    expect(tipos(inserirBloco(PADRAO, 'texto'))).toEqual([
      'titulo',
      'descricao',
      'texto',
      'preco',
      'comprar',
      'estoque',
      'foto',
    ]);
    const semPreco = PADRAO.filter((x) => x.tipo !== 'preco');
    expect(tipos(inserirBloco(semPreco, 'separador'))?.at(-1)).toBe('separador');
  });

  it('limits: a third button block and an eleventh block do not fit', () => {
    let itens: ItemCartao[] = PADRAO;
    for (let i = 0; i < 2; i++) itens = inserirBloco(itens, 'botoes') ?? itens;
    expect(podeAdicionar(itens, 'botoes')).toBe(false);
    expect(inserirBloco(itens, 'botoes')).toBeNull();
    for (let i = 0; i < 8; i++) itens = inserirBloco(itens, 'texto') ?? itens;
    expect(itens.filter((x) => x.tipo === 'texto')).toHaveLength(8);
    expect(inserirBloco(itens, 'separador')).toBeNull();
  });

  it("the block editor's appended block moves before the price; other changes stay", () => {
    const novo: ItemCartao = { tipo: 'texto', conteudo: 'x' };
    expect(tipos(novoAntesDoPreco(PADRAO, [...PADRAO, novo]))).toEqual([
      'titulo',
      'descricao',
      'texto',
      'preco',
      'comprar',
      'estoque',
      'foto',
    ]);
    const movido = [...PADRAO].reverse();
    expect(novoAntesDoPreco(PADRAO, movido)).toBe(movido);
  });
});

describe('preview grouping', () => {
  const todos = () => true;
  it.each<[string, ItemCartao[], string[]]>([
    [
      'the default card',
      PADRAO,
      ['cabecalho:titulo,descricao', 'item:preco', 'botoes:comprar,estoque', 'item:foto'],
    ],
    [
      'a part between title and description leaves the title alone',
      lerItensCartao([{ tipo: 'titulo' }, { tipo: 'preco' }, { tipo: 'descricao' }]),
      ['cabecalho:titulo', 'item:preco', 'item:descricao', 'botoes:comprar,estoque', 'item:foto'],
    ],
    [
      'a button block joins the buy and stock buttons',
      lerItensCartao([
        { tipo: 'titulo' },
        { tipo: 'descricao' },
        { tipo: 'comprar' },
        { tipo: 'botoes', botoes: [] },
        { tipo: 'estoque' },
        { tipo: 'preco' },
        { tipo: 'foto' },
      ]),
      ['cabecalho:titulo,descricao', 'botoes:comprar,botoes,estoque', 'item:preco', 'item:foto'],
    ],
  ])('%s', (_, itens, esperado) => {
    expect(
      agruparPrevia(itens, todos).map((g) =>
        g.tipo === 'item'
          ? `item:${g.item.tipo}`
          : `${g.tipo}:${g.itens.map((x) => x.tipo).join(',')}`,
      ),
    ).toEqual(esperado);
  });

  it('a hidden part (the photo in edit mode) lets its neighbours join', () => {
    const itens = lerItensCartao([{ tipo: 'comprar' }, { tipo: 'foto' }, { tipo: 'estoque' }]);
    const g = agruparPrevia(itens, (x) => x.tipo !== 'foto');
    expect(g.filter((x) => x.tipo === 'botoes')).toHaveLength(1);
  });
});

describe('posting watch', () => {
  const p = (mensagemId: string | null, erro: string | null = null) => ({
    canalId: '1',
    mensagemId,
    erro,
  });
  it.each([
    ['a new message id', p('10'), p('11'), true],
    ['a new error', p('10'), p('10', 'Sem permissão no canal.'), true],
    [
      'the same stale error',
      p('10', 'Sem permissão no canal.'),
      p('10', 'Sem permissão no canal.'),
      false,
    ],
    ['a different error than the stale one', p('10', 'Velho.'), p('10', 'Novo.'), true],
    ['no change', p('10'), p('10'), false],
    ['null after removing', p('10'), p(null), true],
    ['first post', p(null), p('12'), true],
  ])('%s → %s', (_, antes, agora, fim) => {
    expect(respostaDoBot(antes, agora)).toBe(fim);
  });
});

describe('card edits over another device’s save', () => {
  const base: CartaoEditado = {
    imagemUrl: '',
    thumbnailUrl: '',
    embedCor: '#A5A5A5',
    itens: PADRAO,
  };
  const novo: CartaoEditado = {
    imagemUrl: 'https://x.test/a.png',
    thumbnailUrl: '',
    embedCor: '#112233',
    itens: PADRAO.slice(1),
  };
  it.each([
    ['untouched members take the fresh card', base, novo],
    [
      'an edited colour stays, the rest follows the fresh card',
      { ...base, embedCor: '#FF0000' },
      { ...novo, embedCor: '#FF0000' },
    ],
    [
      'edited blocks stay',
      { ...base, itens: inserirBloco(PADRAO, 'texto') ?? [] },
      { ...novo, itens: inserirBloco(PADRAO, 'texto') ?? [] },
    ],
  ])('%s', (_, editado, esperado) => {
    expect(sobreCartaoNovo(base, editado, novo)).toEqual(esperado);
  });
});
