import { describe, expect, it } from 'vitest';
import {
  lerBlocos,
  lerItensCartao,
  LIMITES_CARTAO_PRODUTO,
  LIMITES_MENSAGEM_LIVRE,
  LIMITES_PAINEL,
  moverItem,
  novoBloco,
  normalizarBlocos,
  semPartes,
  validarBlocos,
  type Bloco,
  type BotaoBloco,
} from './modelo';

const botao = (b: Partial<BotaoBloco> = {}): BotaoBloco => ({
  rotulo: 'Comprar',
  emoji: null,
  estilo_botao: 'link',
  url: 'https://loja.exemplo/x',
  ...b,
});
const botoes = (...b: BotaoBloco[]): Bloco => ({ tipo: 'botoes', botoes: b });
const imagens = (...urls: string[]): Bloco => ({ tipo: 'imagens', urls });
const texto = (conteudo: string): Bloco => ({ tipo: 'texto', conteudo });

describe('reading blocks from the service', () => {
  it.each<[string, unknown, Bloco[]]>([
    ['not an array', { tipo: 'texto' }, []],
    ['null', null, []],
    [
      'drops non-objects and unknown kinds',
      [1, 'x', null, [], { tipo: 'video' }, { conteudo: 'a' }],
      [],
    ],
    [
      'text coerced, missing = empty',
      [{ tipo: 'texto' }, { tipo: 'texto', conteudo: 12 }],
      [texto(''), texto('12')],
    ],
    [
      'separator with only its kind: line and small gap',
      [{ tipo: 'separador' }],
      [{ tipo: 'separador', divisor: true, espaco: 'sm' }],
    ],
    [
      'divisor false only when exactly false; lg only when lg',
      [
        { tipo: 'separador', divisor: 0, espaco: 'LG' },
        { tipo: 'separador', divisor: false, espaco: 'lg' },
      ],
      [
        { tipo: 'separador', divisor: true, espaco: 'sm' },
        { tipo: 'separador', divisor: false, espaco: 'lg' },
      ],
    ],
    [
      'urls coerced, missing = none',
      [{ tipo: 'imagens', urls: ['a', 5] }, { tipo: 'imagens' }],
      [imagens('a', '5'), imagens()],
    ],
    [
      'primary becomes link; reply text kept only on reply buttons',
      [
        {
          tipo: 'botoes',
          botoes: [
            { rotulo: 'A', estilo_botao: 'primary', resposta: 'x' },
            { rotulo: 'B', estilo_botao: 'resposta', resposta: 'oi', url: 'https://a.b' },
            { rotulo: 3, estilo_botao: 'desativado', emoji: '🔥' },
            'lixo',
          ],
        },
      ],
      [
        botoes(
          { rotulo: 'A', emoji: null, estilo_botao: 'link', url: null },
          {
            rotulo: 'B',
            emoji: null,
            estilo_botao: 'resposta',
            url: 'https://a.b',
            resposta: 'oi',
          },
          { rotulo: '3', emoji: '🔥', estilo_botao: 'desativado', url: null },
        ),
      ],
    ],
  ])('%s', (_n, entrada, esperado) => {
    expect(lerBlocos(entrada)).toEqual(esperado);
  });

  it('layout parts are dropped from a plain message', () => {
    expect(lerBlocos([{ tipo: 'titulo' }, { tipo: 'texto', conteudo: 'a' }])).toEqual([texto('a')]);
  });
});

describe('product card layout parts', () => {
  const tipos = (v: unknown) => lerItensCartao(v).map((i) => i.tipo);
  it.each<[string, unknown, string[]]>([
    [
      'nothing: all parts in order',
      null,
      ['titulo', 'descricao', 'preco', 'comprar', 'estoque', 'foto'],
    ],
    [
      'legacy compra splits into comprar + estoque in place',
      [
        { tipo: 'titulo' },
        { tipo: 'descricao' },
        { tipo: 'compra' },
        { tipo: 'preco' },
        { tipo: 'foto' },
      ],
      ['titulo', 'descricao', 'comprar', 'estoque', 'preco', 'foto'],
    ],
    [
      'each part once; missing title first, description right after it',
      [
        { tipo: 'texto', conteudo: 'x' },
        { tipo: 'foto' },
        { tipo: 'foto' },
        { tipo: 'compra' },
        { tipo: 'comprar' },
      ],
      ['titulo', 'descricao', 'texto', 'foto', 'comprar', 'estoque', 'preco'],
    ],
    [
      'missing description goes right after a title that is not first',
      [{ tipo: 'texto' }, { tipo: 'titulo' }, { tipo: 'preco' }],
      ['texto', 'titulo', 'descricao', 'preco', 'comprar', 'estoque', 'foto'],
    ],
  ])('%s', (_n, entrada, esperado) => {
    expect(tipos(entrada)).toEqual(esperado);
  });

  it('round trip: parts go back as {tipo}, blocks normalised, parts not validated', () => {
    const itens = lerItensCartao([
      { tipo: 'titulo', extra: 1 },
      { tipo: 'botoes', botoes: [{ rotulo: ' Ver ', estilo_botao: 'link', url: ' https://a.b ' }] },
    ]);
    const enviado = normalizarBlocos(itens);
    expect(enviado[0]).toEqual({ tipo: 'titulo' });
    expect(enviado[2]).toEqual(
      botoes({ rotulo: 'Ver', emoji: null, estilo_botao: 'link', url: 'https://a.b' }),
    );
    expect(lerItensCartao(JSON.parse(JSON.stringify(enviado)))).toEqual(enviado);
    expect(validarBlocos(semPartes(itens), LIMITES_CARTAO_PRODUTO)).toBeNull();
  });
});

describe('normalising for sending', () => {
  it.each<[string, BotaoBloco, BotaoBloco]>([
    [
      'reply text dropped once the style is link; url trimmed',
      botao({ rotulo: ' A ', url: ' https://x.y ', resposta: 'velha' }),
      { rotulo: 'A', emoji: null, estilo_botao: 'link', url: 'https://x.y' },
    ],
    [
      'url null whenever not link; reply trimmed',
      botao({ estilo_botao: 'resposta', url: 'https://x.y', resposta: ' oi ', emoji: ' ' }),
      { rotulo: 'Comprar', emoji: null, estilo_botao: 'resposta', url: null, resposta: 'oi' },
    ],
    [
      'decoration: emoji trimmed, no url, no reply',
      botao({ estilo_botao: 'desativado', emoji: ' 🔥 ', resposta: 'x' }),
      { rotulo: 'Comprar', emoji: '🔥', estilo_botao: 'desativado', url: null },
    ],
    [
      'link with null url sends an empty address',
      botao({ url: null }),
      { rotulo: 'Comprar', emoji: null, estilo_botao: 'link', url: '' },
    ],
  ])('%s', (_n, entrada, esperado) => {
    const [b] = normalizarBlocos([botoes(entrada)]);
    expect(b).toEqual(botoes(esperado));
    expect(JSON.stringify(b)).not.toContain('velha');
  });

  it('image addresses trimmed, other blocks unchanged', () => {
    expect(normalizarBlocos([imagens(' https://a.b/c.png '), texto(' x ')])).toEqual([
      imagens('https://a.b/c.png'),
      texto(' x '),
    ]);
  });
});

describe('validation', () => {
  const https = 'https://cdn.exemplo/';
  const muitos = (n: number, b: () => Bloco) => Array.from({ length: n }, b);
  it.each<[string, Bloco[], string | null]>([
    ['empty message', [], null],
    ['15 blocks fit a panel', muitos(15, () => texto('a')), null],
    ['16 blocks', muitos(16, () => texto('a')), 'No máximo 15 blocos.'],
    ['three button blocks', muitos(3, () => botoes(botao())), 'No máximo 2 blocos de botões.'],
    [
      'block count checked before block contents',
      [...muitos(16, () => texto('x'.repeat(3000)))],
      'No máximo 15 blocos.',
    ],
    ['2000 letters fit', [texto('x'.repeat(2000))], null],
    [
      '2001 letters',
      [texto('a'), texto('x'.repeat(2001))],
      'O bloco de texto 2 passa de 2000 letras.',
    ],
    [
      'a blank row fails even when the others are valid',
      [imagens(`${https}a.png`, '  ')],
      'A galeria (bloco 1) tem imagem em branco: envie uma ou tire a linha.',
    ],
    [
      'no images',
      [imagens()],
      'A galeria (bloco 1) tem imagem em branco: envie uma ou tire a linha.',
    ],
    [
      'five images',
      [imagens(...Array.from({ length: 5 }, () => `${https}a.png`))],
      'A galeria (bloco 1) aceita até 4 imagens.',
    ],
    ['500-character address fits', [imagens(https + 'a'.repeat(500 - https.length))], null],
    [
      '501-character address',
      [imagens(https + 'a'.repeat(501 - https.length))],
      'A galeria (bloco 1) só aceita link https://.',
    ],
    [
      'plain http image',
      [imagens('http://a.b/c.png')],
      'A galeria (bloco 1) só aceita link https://.',
    ],
    [
      'javascript: image',
      [imagens('javascript:alert(1)')],
      'A galeria (bloco 1) só aceita link https://.',
    ],
    ['https without a host', [imagens('https://')], 'A galeria (bloco 1) só aceita link https://.'],
    ['empty button block', [botoes()], 'O bloco de botões 1 está vazio.'],
    [
      'six buttons',
      [botoes(...Array.from({ length: 6 }, () => botao()))],
      'O bloco de botões 1 aceita até 5 botões.',
    ],
    [
      'blank label',
      [texto('a'), botoes(botao(), botao({ rotulo: '  ' }))],
      'O botão 2 do bloco 2 precisa de um texto (até 80 letras).',
    ],
    [
      '81-letter label',
      [botoes(botao({ rotulo: 'x'.repeat(81) }))],
      'O botão 1 do bloco 1 precisa de um texto (até 80 letras).',
    ],
    [
      'plain http link',
      [botoes(botao({ rotulo: ' Ver ', url: 'http://a.b' }))],
      'O botão “Ver” (bloco 1) é um link e precisa de um endereço https://.',
    ],
    [
      'link without address',
      [botoes(botao({ url: null }))],
      'O botão “Comprar” (bloco 1) é um link e precisa de um endereço https://.',
    ],
    ['any https with a host passes', [botoes(botao({ url: ' https://x ' }))], null],
    [
      'decoration needs no address',
      [botoes(botao({ estilo_botao: 'desativado', url: null }))],
      null,
    ],
    [
      'reply without text',
      [botoes(botao({ estilo_botao: 'resposta', resposta: ' ' }))],
      'O botão “Comprar” (bloco 1) responde uma mensagem: escreva a resposta.',
    ],
    [
      'reply of 1001',
      [botoes(botao({ estilo_botao: 'resposta', resposta: 'x'.repeat(1001) }))],
      'A resposta do botão “Comprar” (bloco 1) passa de 1000 letras.',
    ],
  ])('%s', (_n, blocos, esperado) => {
    expect(validarBlocos(blocos, LIMITES_PAINEL)).toBe(esperado);
  });

  it.each([
    [LIMITES_MENSAGEM_LIVRE, 20],
    [LIMITES_PAINEL, 15],
    [LIMITES_CARTAO_PRODUTO, 10],
  ])('limit set %o allows %i blocks and no more', (limites, max) => {
    expect(
      validarBlocos(
        muitos(max, () => texto('a')),
        limites,
      ),
    ).toBeNull();
    expect(
      validarBlocos(
        muitos(max + 1, () => texto('a')),
        limites,
      ),
    ).toBe(`No máximo ${max} blocos.`);
  });

  it('defaults of a new block of every kind except buttons and images validate', () => {
    expect(validarBlocos([novoBloco('texto'), novoBloco('separador')], LIMITES_PAINEL)).toBeNull();
    expect(validarBlocos([novoBloco('imagens')], LIMITES_PAINEL)).toMatch(/em branco/);
  });
});

describe('moving an item', () => {
  it.each<[number, number, string]>([
    [0, 2, 'bcad'],
    [3, 0, 'dabc'],
    [1, 1, 'abcd'],
    [-1, 2, 'abcd'],
    [0, 4, 'abcd'],
  ])('%i → %i', (de, para, esperado) => {
    expect(moverItem([...'abcd'], de, para).join('')).toBe(esperado);
  });
});
