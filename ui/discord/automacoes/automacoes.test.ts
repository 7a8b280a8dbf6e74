import { describe, expect, it } from 'vitest';
import {
  configBoasVindas,
  contadorBloqueados,
  janelaConhecida,
  lerBoasVindas,
  lerPings,
  limiteDigitado,
  mesmoConjunto,
  resumoPings,
  textoBloqueados,
  validarBoasVindas,
  validarCalculadora,
  validarPings,
  type Automacao,
  type BoasVindas,
} from './automacoes';

const welcome = (config: Record<string, unknown>): Automacao => ({
  kind: 'welcome',
  enabled: true,
  config,
});

describe('reading the welcome settings', () => {
  it.each([
    ['never had one', undefined, 'componentsv2', '#4CC9F0'],
    ['legacy plain text', welcome({ message: 'Oi' }), 'texto', '#4CC9F0'],
    [
      'stored card',
      welcome({ formato: 'componentsv2', cor: '#112233' }),
      'componentsv2',
      '#112233',
    ],
    ['stored embed', welcome({ formato: 'embed', embed: { cor: '#ABCDEF' } }), 'embed', '#ABCDEF'],
    [
      'embed ignores card colour',
      welcome({ formato: 'embed', cor: '#111111' }),
      'embed',
      '#4CC9F0',
    ],
    ['unknown format', welcome({ formato: 'xyz' }), 'texto', '#4CC9F0'],
    [
      'invalid colour kept',
      welcome({ formato: 'componentsv2', cor: '#12' }),
      'componentsv2',
      '#12',
    ],
  ])('%s', (_, registro, formato, cor) => {
    const b = lerBoasVindas(registro);
    expect(b.formato).toBe(formato);
    expect(b.cor).toBe(cor);
  });
});

describe('welcome validation, first failure wins', () => {
  const base: BoasVindas = {
    channel_id: '1',
    formato: 'componentsv2',
    message: 'Oi',
    titulo: '',
    descricao: '',
    cor: '#4CC9F0',
    blocos: [],
  };
  it.each<[string, Partial<BoasVindas>, string | null]>([
    [
      'no channel beats everything',
      { channel_id: null, message: '', cor: 'x' },
      'Escolha o canal das boas-vindas.',
    ],
    [
      'plain text blank',
      { formato: 'texto', message: '   ' },
      'Escreva a mensagem de boas-vindas.',
    ],
    ['plain text ignores colour', { formato: 'texto', cor: 'nope' }, null],
    [
      'embed empty',
      { formato: 'embed', titulo: ' ', descricao: '' },
      'O embed precisa de título ou descrição.',
    ],
    ['card empty', { message: '' }, 'O cartão precisa do texto ou de um bloco.'],
    [
      'card with only a block',
      { message: '', blocos: [{ tipo: 'separador', divisor: true, espaco: 'sm' }] },
      null,
    ],
    ['bad colour', { cor: '#12345' }, 'A cor precisa estar no formato #RRGGBB.'],
    [
      'embed bad colour',
      { formato: 'embed', titulo: 'T', cor: 'azul' },
      'A cor precisa estar no formato #RRGGBB.',
    ],
    [
      'card blocks over the 15 set',
      {
        blocos: Array.from({ length: 16 }, () => ({
          tipo: 'separador' as const,
          divisor: true,
          espaco: 'sm' as const,
        })),
      },
      'No máximo 15 blocos.',
    ],
    ['valid card', {}, null],
  ])('%s', (_, mudanca, esperado) => {
    expect(validarBoasVindas({ ...base, ...mudanca })).toBe(esperado);
  });
});

describe('welcome save body', () => {
  const b: BoasVindas = {
    channel_id: '9',
    formato: 'embed',
    message: '  oi  ',
    titulo: 'T',
    descricao: 'D',
    cor: '#abcdef',
    blocos: [{ tipo: 'imagens', urls: [' https://x/a.png '] }],
  };
  it('embed: upper-case colour, empty image and footer, the card parts empty', () => {
    expect(configBoasVindas(b)).toEqual({
      channel_id: '9',
      formato: 'embed',
      message: 'oi',
      embed: { titulo: 'T', descricao: 'D', cor: '#ABCDEF', imagem_url: '', rodape: '' },
      cor: '',
      blocos: [],
    });
  });
  it('card: colour at the top, normalised blocks, embed an empty object', () => {
    const c = configBoasVindas({ ...b, formato: 'componentsv2' });
    expect(c.embed).toEqual({});
    expect(c.cor).toBe('#ABCDEF');
    expect(c.blocos).toEqual([{ tipo: 'imagens', urls: ['https://x/a.png'] }]);
  });
});

describe('mention control', () => {
  it.each([
    ['150', 100],
    ['-3', 0],
    ['2.7', 2],
    ['abc', 0],
    ['42', 42],
  ])('limit typed %s is %i', (t, n) => expect(limiteDigitado(t)).toBe(n));

  it.each([
    [1, 1],
    [720, 720],
    [5, 24],
    [0, 24],
  ])('window %i shows as %i', (h, esperado) => expect(janelaConhecida(h)).toBe(esperado));

  it('reads stored rules with the window fallback and the silence default', () => {
    const p = lerPings({
      kind: 'controle_pings',
      enabled: false,
      config: { regras: [{ cargo_id: '5', limite: 3, janela_horas: 48 }] },
    });
    expect(p).toEqual({
      regras: [{ cargo_id: '5', limite: 3, janela_horas: 24 }],
      silenciar_min: 10,
      canal_log_id: null,
    });
  });

  it.each([
    [[], 10, 'Adicione pelo menos um cargo.'],
    [[{ cargo_id: '1', limite: 101, janela_horas: 24 }], 10, 'O limite vai de 0 a 100.'],
    [[{ cargo_id: '1', limite: 2, janela_horas: 721 }], 10, 'A janela vai de 1 hora a 30 dias.'],
    [[{ cargo_id: '1', limite: 2, janela_horas: 24 }], 1441, 'Silenciar vai até 24 horas.'],
    [[{ cargo_id: '1', limite: 0, janela_horas: 1 }], 0, null],
  ])('validation %#', (regras, silenciar_min, esperado) => {
    expect(validarPings({ regras, silenciar_min, canal_log_id: null })).toBe(esperado);
  });

  it.each([
    [0, 24, 10, 'Resumo: @VIP não pode marcar todo mundo.'],
    [1, 6, 0, 'Resumo: @VIP pode marcar todo mundo 1 vez a cada 6 horas. Na 2ª vez, o bot apaga.'],
    [
      2,
      168,
      60,
      'Resumo: @VIP pode marcar todo mundo 2 vezes a cada 7 dias. Na 3ª vez, o bot apaga e silencia por 1 hora.',
    ],
  ])('summary limit %i window %i silence %i', (limite, janela_horas, silencio, frase) => {
    expect(resumoPings({ cargo_id: '1', limite, janela_horas }, 'VIP', silencio)).toBe(frase);
  });
});

describe('calculator', () => {
  it.each([
    [null, 100, 1000, 'Escolha o canal da calculadora.'],
    ['1', 0, 10, 'O máximo precisa ser maior que o mínimo.'],
    ['1', 50, 50, 'O máximo precisa ser maior que o mínimo.'],
    ['1', 1, 2, null],
  ])('channel %s range %i–%i', (channel_id, robux_minimo, robux_maximo, esperado) => {
    expect(validarCalculadora({ channel_id, robux_minimo, robux_maximo })).toBe(esperado);
  });
});

describe('blocked banks', () => {
  it.each([
    [['1', '2'], ['2', '1'], true],
    [['1', '1', '2'], ['2', '1'], true],
    [['1'], ['1', '2'], false],
    [[], [], true],
  ])('%j vs %j', (a, b, igual) => expect(mesmoConjunto(a, b)).toBe(igual));

  it('row text and counter', () => {
    const catalogo = [
      { ispb: '1', nome: 'Nu' },
      { ispb: '2', nome: 'Inter' },
    ];
    expect(textoBloqueados({ bloqueados: [], catalogo })).toBe('Nenhum. Todo banco pode pagar.');
    expect(textoBloqueados({ bloqueados: ['2', '1'], catalogo })).toBe('Inter, Nu');
    expect([0, 1, 3].map(contadorBloqueados)).toEqual([
      'Nenhum bloqueado',
      '1 bloqueado',
      '3 bloqueados',
    ]);
  });
});
