import { describe, expect, it } from 'vitest';
import {
  estadoDaVersao,
  lerVersoes,
  linhaDaPagina,
  linhaDoStatus,
  marcasDaVersao,
  ofertaDeAtualizar,
  sistemasDoBot,
  textosDoChip,
  versaoInicial,
} from './versoes';

const historico = [
  { versao: '3.2.0', data: '2026-11-20', titulo: 'Carrinho', novidades: ['a'], mais_nova: true },
  { versao: '3.1.0', data: '2026-10-02', titulo: 'Cupons', novidades: ['b'] },
  { versao: '3.0.0', data: '2026-08-15', titulo: 'Base', novidades: [] },
];

function lista(mudanca: Record<string, unknown>) {
  return lerVersoes({
    versoes: historico,
    mais_nova: '3.2.0',
    instalada: '3.2.0',
    atualizado: true,
    correcoes_novas: false,
    provisionado: true,
    pode_atualizar: true,
    ...mudanca,
  });
}

const casos = [
  {
    caso: 'never started',
    mudanca: { provisionado: false, instalada: null, atualizado: false },
    estado: 'nunca-ligado',
    texto: 'v3.2.0',
    ponto: false,
    dica: 'Bot na versão 3.2.0. Clique pra ver o que mudou.',
    rotulo: 'Bot versão 3.2.0',
    status: 'Seu bot ainda não foi ligado pela primeira vez. Quando ligar, já entra na 3.2.0.',
  },
  {
    caso: 'up to date',
    mudanca: {},
    estado: 'em-dia',
    texto: 'v3.2.0',
    ponto: false,
    dica: 'Bot na versão 3.2.0. Clique pra ver o que mudou.',
    rotulo: 'Bot versão 3.2.0',
    status: 'Seu bot está na versão mais nova (3.2.0).',
  },
  {
    caso: 'fixes (as a count)',
    mudanca: { correcoes_novas: 2 },
    estado: 'correcoes',
    texto: 'v3.2.0',
    ponto: true,
    dica: 'Saíram correções pra 3.2.0. Clique pra atualizar.',
    rotulo: 'Bot versão 3.2.0, nova 3.2.0 disponível',
    status:
      'Seu bot está na 3.2.0, mas saíram correções depois que ele atualizou. Atualize quando quiser.',
  },
  {
    caso: 'fixes, newest installed but not flagged up to date',
    mudanca: { correcoes_novas: true, atualizado: false },
    estado: 'correcoes',
    texto: 'v3.2.0',
    ponto: true,
    dica: 'Saíram correções pra 3.2.0. Clique pra atualizar.',
    rotulo: 'Bot versão 3.2.0, nova 3.2.0 disponível',
    status:
      'Seu bot está na 3.2.0, mas saíram correções depois que ele atualizou. Atualize quando quiser.',
  },
  {
    caso: 'older',
    mudanca: { instalada: '3.1.0', atualizado: false },
    estado: 'antiga',
    texto: 'v3.1.0',
    ponto: true,
    dica: 'Bot na 3.1.0; a 3.2.0 já saiu. Clique pra atualizar.',
    rotulo: 'Bot versão 3.1.0, nova 3.2.0 disponível',
    status: 'Seu bot está na versão 3.1.0. A 3.2.0 já saiu — atualize quando quiser.',
  },
  {
    caso: 'unknown installed',
    mudanca: { instalada: null, atualizado: false },
    estado: 'desconhecida',
    texto: 'anterior',
    ponto: true,
    dica: 'Bot na anterior; a 3.2.0 já saiu. Clique pra atualizar.',
    rotulo: 'Bot versão anterior, nova 3.2.0 disponível',
    status:
      'Seu bot está numa versão antiga, de antes deste histórico. A 3.2.0 já saiu — atualize quando quiser.',
  },
] as const;

describe('version chip and status texts', () => {
  it.each(casos)('$caso', (c) => {
    const l = lista(c.mudanca);
    expect(estadoDaVersao(l)).toBe(c.estado);
    expect(textosDoChip(l)).toEqual({
      texto: c.texto,
      dica: c.dica,
      rotulo: c.rotulo,
      ponto: c.ponto,
    });
    expect(linhaDoStatus(l)).toBe(c.status);
  });

  it.each([
    ['no answer fields', {}],
    ['an empty history', { versoes: [], mais_nova: null, instalada: null, provisionado: true }],
    ['a never-started bot without versions', { versoes: [], provisionado: false }],
    ['malformed entries only', { versoes: [{ titulo: 'x' }, 7, null] }],
  ])('is hidden with %s', (_caso, valor) => {
    expect(textosDoChip(lerVersoes(valor))).toBeNull();
  });

  it('takes the newest and the installed version from the entry flags when the record lacks them', () => {
    const l = lerVersoes({
      versoes: [
        { versao: '2.0', mais_nova: true },
        { versao: '1.9', instalada: true },
      ],
    });
    expect(textosDoChip(l)?.rotulo).toBe('Bot versão 1.9, nova 2.0 disponível');
  });
});

describe('version list marks and the update offer', () => {
  it.each([
    ['older', { instalada: '3.1.0', atualizado: false }, [['nova'], ['no seu bot'], []]],
    ['up to date', {}, [['no seu bot'], [], []]],
    ['never started', { provisionado: false, instalada: null }, [['vai entrar'], [], []]],
    ['unknown installed', { instalada: null, atualizado: false }, [['nova'], [], []]],
  ])('%s', (_caso, mudanca, marcas) => {
    const l = lista(mudanca);
    expect(l.versoes.map((v) => marcasDaVersao(l, v))).toEqual(marcas);
  });

  it('selects the newest version first, even when it is not listed first', () => {
    const l = lerVersoes({ versoes: [...historico].reverse(), mais_nova: '3.2.0' });
    expect(versaoInicial(l)).toBe('3.2.0');
    expect(versaoInicial(lerVersoes({ versoes: historico.slice(1), mais_nova: '9' }))).toBe(
      '3.1.0',
    );
  });

  it.each([
    [
      'older, owner',
      { instalada: '3.1.0', atualizado: false },
      '3.2.0',
      true,
      'Atualizar pra 3.2.0',
    ],
    ['fixes, owner', { correcoes_novas: true }, '3.2.0', true, 'Atualizar com as correções'],
    [
      'unknown, owner',
      { instalada: null, atualizado: false },
      '3.2.0',
      true,
      'Atualizar pra 3.2.0',
    ],
    ['older, team member', { instalada: '3.1.0', atualizado: false }, '3.2.0', false, 'so-dono'],
    [
      'older, owner without permission',
      { instalada: '3.1.0', atualizado: false, pode_atualizar: false },
      '3.2.0',
      true,
      'so-dono',
    ],
    [
      'older, an older entry selected',
      { instalada: '3.1.0', atualizado: false },
      '3.1.0',
      true,
      null,
    ],
    ['up to date', {}, '3.2.0', true, null],
    ['never started', { provisionado: false, instalada: null }, '3.2.0', true, null],
  ])('%s', (_caso, mudanca, selecionada, dono, esperado) => {
    const oferta = ofertaDeAtualizar(lista(mudanca), selecionada, dono);
    const resumo = oferta === null ? null : oferta.tipo === 'botao' ? oferta.texto : oferta.tipo;
    expect(resumo).toBe(esperado);
  });
});

describe('the version page', () => {
  it.each([
    [
      'no history',
      { versoes: [], mais_nova: null, instalada: null },
      'Este bot ainda não tem histórico de versões.',
    ],
    [
      'never started',
      { provisionado: false, instalada: null },
      'Quando ligar pela primeira vez, ele já entra na 3.2.0.',
    ],
    ['up to date', {}, 'Seu bot está na versão mais nova (3.2.0).'],
    [
      'fixes',
      { correcoes_novas: true },
      'Seu bot está na 3.2.0, mas saíram correções depois. Atualize no pé da lateral.',
    ],
    [
      'older',
      { instalada: '3.1.0', atualizado: false },
      'Seu bot está na 3.1.0. A 3.2.0 já saiu — atualize no pé da lateral.',
    ],
    [
      'unknown installed',
      { instalada: null, atualizado: false },
      'Seu bot está na versão anterior. A 3.2.0 já saiu — atualize no pé da lateral.',
    ],
  ])('status line: %s', (_caso, mudanca, esperado) => {
    expect(linhaDaPagina(lista(mudanca))).toBe(esperado);
  });

  it('lists systems then add-ons with catalogue names; unknown slugs show as themselves', () => {
    const catalogo = {
      sistemas_principais: [
        { slug: 'sis-robux', nome: 'Kora Delivery', descricao: 'Vende Robux.' },
      ],
      adicionais: [{ slug: 'bio', nome: 'Bio personalizada', descricao: 'Troque a bio.' }],
    };
    const itens = sistemasDoBot(
      { sistemas: ['sis-robux', 'sis-x', 3], adicionais: ['bio'] },
      catalogo,
    );
    expect(itens.map((i) => [i.nome, i.tipo, i.descricao])).toEqual([
      ['Kora Delivery', 'sistema', 'Vende Robux.'],
      ['sis-x', 'sistema', ''],
      ['Bio personalizada', 'add-on', 'Troque a bio.'],
    ]);
    expect(sistemasDoBot(null, undefined)).toEqual([]);
  });
});
