import { describe, expect, it } from 'vitest';
import { lerProduto } from '../catalogo/modelo';
import { botaoComprar, opcaoDoMenu, previaDoPainel, LINHA_COM_PRODUTOS } from './menu';
import { lerPaineisLoja } from './modelo';

const produto = (campos: Record<string, unknown>) =>
  lerProduto({ id: 'p', nome: 'Conta', precoCentavos: 1990, painelIds: ['a'], ...campos });
const painel = (campos: Record<string, unknown> = {}) => {
  const [p] = lerPaineisLoja([
    {
      id: 'a',
      tipo: 'carrinho',
      nome: 'vitrine-x1y2',
      embed_titulo: 'Vitrine',
      embed_descricao: 'Escolha.',
      botao_texto: '🛒 Comprar',
      ...campos,
    },
  ]);
  if (!p) throw new Error('sem painel');
  return p;
};
const sp = (t: string | undefined) => t?.replace(/\s/g, ' ');

describe('menu option of a product', () => {
  it.each([
    ['unlimited: price only', { estoqueAtual: null }, '📦', 'R$ 19,90'],
    ['4 left', { estoqueAtual: 4 }, '📦', 'R$ 19,90 — últimas 4 unidades'],
    ['1 left', { estoqueAtual: 1 }, '📦', 'R$ 19,90 — últimas 1 unidades'],
    ['5 left', { estoqueAtual: 5 }, '📦', 'R$ 19,90 — 5 em estoque'],
    ['sold out', { estoqueAtual: 0 }, '❌', 'R$ 19,90 — Esgotado'],
    ['below zero', { estoqueAtual: -3 }, '❌', 'R$ 19,90 — Esgotado'],
    ['own emoji', { estoqueAtual: null, emoji: '🎮' }, '🎮', 'R$ 19,90'],
    [
      'per-panel look wins',
      {
        estoqueAtual: 12,
        emoji: '🎮',
        painelVisual: { a: { nome: 'VIP', emoji: '👑', descricao: 'Acesso' } },
      },
      '👑',
      'Acesso · R$ 19,90 — 12 em estoque',
    ],
    [
      'sold out beats the per-panel emoji',
      { estoqueAtual: 0, painelVisual: { a: { nome: null, emoji: '👑', descricao: null } } },
      '❌',
      'R$ 19,90 — Esgotado',
    ],
    [
      'versions: lowest active price',
      {
        temVariacoes: true,
        variacoes: [
          { precoCentavos: 500, ativo: false, estoqueAtual: 9 },
          { precoCentavos: 900, estoqueAtual: 2 },
          { precoCentavos: 1200, estoqueAtual: 1 },
        ],
      },
      '📦',
      'A partir de R$ 9,00 — últimas 3 unidades',
    ],
  ])('%s', (_, campos, emoji, descricao) => {
    const o = opcaoDoMenu(produto(campos), 'a');
    expect([o.emoji, sp(o.descricao)]).toEqual([emoji, descricao]);
  });

  it('is labelled with the per-panel name, else the product’s', () => {
    expect(opcaoDoMenu(produto({ painelVisual: { a: { nome: 'VIP' } } }), 'a').rotulo).toBe('VIP');
    expect(opcaoDoMenu(produto({ painelVisual: { b: { nome: 'VIP' } } }), 'a').rotulo).toBe(
      'Conta',
    );
  });
});

describe('buy button', () => {
  it.each([
    ['', null, 'Comprar', '🛒'],
    ['   ', null, 'Comprar', '🛒'],
    ['Abrir TICKET', null, 'Comprar', '🛒'],
    ['abrir um Ticket agora', '⭐', 'Comprar', '⭐'],
    ['Quero!', null, 'Quero!', null],
    ['  Quero!  ', '⭐', 'Quero!', '⭐'],
  ])('%j with emoji %j → %j %j', (botao_texto, botao_emoji, rotulo, emoji) => {
    const b = botaoComprar({ botao_texto, botao_emoji, botao_estilo: '' });
    expect([b.rotulo, b.emoji, b.estilo]).toEqual([rotulo, emoji, 'success']);
  });
});

describe('panel card', () => {
  it('one active product: no menu, one buy button with the price', () => {
    const c = previaDoPainel(painel({ embed_emoji: '🔥', embed_imagem: 'https://x/y.png' }), [
      produto({ estoqueAtual: 3 }),
      produto({ id: 'q', ativo: false }),
    ]);
    expect(c.selecao).toBeUndefined();
    expect(c.texto).toBe('# 🔥 Vitrine\n\nEscolha.');
    expect(c.botoes?.map((b) => [sp(b.rotulo), b.desativado])).toEqual([
      ['🛒 Comprar · R$ 19,90', false],
    ]);
    expect(c.blocos?.slice(-2)).toEqual([
      { tipo: 'texto', conteudo: '-# `últimas 3 unidades`' },
      { tipo: 'imagens', urls: ['https://x/y.png'] },
    ]);
  });

  it('one sold-out product: the button reads "Esgotado" and is disabled', () => {
    const c = previaDoPainel(painel({ botao_texto: '' }), [produto({ estoqueAtual: 0 })]);
    expect(c.botoes).toEqual([
      { rotulo: 'Esgotado', emoji: '🛒', estilo: 'success', desativado: true },
    ]);
  });

  it('two products: a menu of the active ones, the small print, the big image after it', () => {
    const c = previaDoPainel(
      painel({ embed_imagem: 'https://x/y.png', embed_emoji: '<:a:123456789012345678>' }),
      [
        produto({ id: 'p1', nome: 'Um' }),
        produto({ id: 'p2', nome: 'Dois' }),
        produto({ id: 'p3', nome: 'Três', ativo: false }),
      ],
    );
    expect(c.texto).toBe('# Vitrine\n\nEscolha.');
    expect(c.botoes).toBeUndefined();
    expect(c.selecao?.placeholder).toBe('Selecione um produto');
    expect(c.selecao?.opcoes.map((o) => o.rotulo)).toEqual(['Um', 'Dois']);
    expect(c.blocos?.at(-1)).toEqual({ tipo: 'texto', conteudo: LINHA_COM_PRODUTOS });
    expect(c.blocosDepois).toEqual([{ tipo: 'imagens', urls: ['https://x/y.png'] }]);
  });

  it('no product: the empty menu and its small print', () => {
    const c = previaDoPainel(painel(), [produto({ ativo: false })]);
    expect(c.selecao).toEqual({ placeholder: 'Nenhum produto ainda', opcoes: [] });
    expect(c.blocos?.at(-1)).toEqual({
      tipo: 'texto',
      conteudo: '-# ⏳ Nenhum produto disponível agora — volte já já.',
    });
  });
});
