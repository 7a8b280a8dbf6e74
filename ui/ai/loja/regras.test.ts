import { describe, expect, it } from 'vitest';
import type { RegistroAssinatura } from '../../core';
import {
  adicionarAssunto,
  adicionarRegra,
  conteudoParaEnviar,
  dividirRegra,
  faqParaEnviar,
  iaNaLojaLigada,
  instrucoesParaEnviar,
  lerConteudo,
  lerRegras,
  perguntarAntes,
  planoLigar,
  podeSalvarConteudo,
  podeSalvarFaq,
  regrasParaEnviar,
  type RegraCanal,
} from './regras';

const regra = (canal: string, ativo = true, extra: Partial<RegraCanal> = {}): RegraCanal => ({
  tipo: 'responder_canal',
  canal_id: canal,
  ativo,
  permissoes: { gatilho: 'perguntas' },
  ...extra,
});

const bot = (b: Record<string, unknown>): RegistroAssinatura => ({
  assinatura: { id: 's' },
  bot: b,
});

describe('channel rules', () => {
  const vinte = Array.from({ length: 20 }, (_, i) =>
    regra(`9600000000000001${String(i).padStart(2, '0')}`),
  );
  it.each([
    ['a new channel', [regra('960000000000000001')], '960000000000000002', 2],
    ['the 21st channel', vinte, '960000000000000099', null],
    [
      'a channel that already has a rule',
      [regra('960000000000000001', false)],
      '960000000000000001',
      null,
    ],
    ['no channel chosen', [], '', null],
  ])('%s', (_, regras, canal, tamanho) => {
    const r = adicionarRegra(regras, canal, 'todas');
    expect(r === null ? null : r.length).toBe(tamanho);
    if (r)
      expect(r.at(-1)).toEqual({
        tipo: 'responder_canal',
        canal_id: canal,
        ativo: true,
        permissoes: { gatilho: 'todas' },
      });
  });

  it('sends `id` only for stored rules and reads a missing trigger as "todas"', () => {
    const lidas = lerRegras([
      {
        id: 'atu-1',
        tipo: 'responder_canal',
        canal_id: '960000000000000001',
        ativo: true,
        permissoes: { gatilho: 'mencao' },
      },
      { tipo: 'responder_canal', canal_id: 960000000000000, ativo: false },
      { id: '', canal_id: '960000000000000003', ativo: true, permissoes: { gatilho: 'xyz' } },
      'lixo',
    ]);
    expect(regrasParaEnviar(lidas)).toEqual([
      {
        id: 'atu-1',
        tipo: 'responder_canal',
        canal_id: '960000000000000001',
        ativo: true,
        permissoes: { gatilho: 'mencao' },
      },
      { tipo: 'responder_canal', canal_id: '960000000000000', ativo: false, permissoes: {} },
      { tipo: 'responder_canal', canal_id: '960000000000000003', ativo: true, permissoes: {} },
    ]);
  });
});

describe('store AI on', () => {
  it.each([
    ['connected, one active rule', { ia_atuacoes: [regra('1', true)] }, true],
    ['connected, rules all paused', { ia_atuacoes: [regra('1', false)] }, false],
    [
      'disconnected with an active rule',
      { ia_enabled: false, ia_atuacoes: [regra('1', true)] },
      false,
    ],
    ['connected by default, no rules', {}, false],
  ])('%s', (_, b, ligada) => {
    expect(iaNaLojaLigada(bot(b))).toBe(ligada);
  });

  it.each([
    [
      'disconnected, no rules: connect, open Canais, write no rule',
      { ia_enabled: false },
      { conectar: true, abrirCanais: true, regras: null },
    ],
    [
      'connected, no rules: only open Canais',
      { ia_atuacoes: [] },
      { conectar: false, abrirCanais: true, regras: null },
    ],
    [
      'paused rules: all activated',
      { ia_atuacoes: [regra('1', false, { id: 'a' }), regra('2', false)] },
      {
        conectar: false,
        abrirCanais: false,
        regras: [regra('1', true, { id: 'a' }), regra('2', true)],
      },
    ],
    [
      'disconnected with an active rule: connect only',
      { ia_enabled: false, ia_atuacoes: [regra('1')] },
      { conectar: true, abrirCanais: false, regras: null },
    ],
  ])('%s', (_, b, plano) => {
    expect(planoLigar(bot(b))).toEqual(plano);
  });

  it.each([
    [{ planoConta: false, temChaves: false, motor: 'ia-incluido' }, true],
    [{ planoConta: true, temChaves: false, motor: 'ia-incluido' }, false],
    [{ planoConta: false, temChaves: true, motor: 'ia-incluido' }, false],
    [{ planoConta: false, temChaves: false, motor: 'ia-pro' }, false],
  ])('asks first for %o: %s', (c, sim) => {
    expect(perguntarAntes(c)).toBe(sim);
  });
});

describe('persona', () => {
  const padrao = lerConteudo(undefined);

  it.each([
    ['nothing stored', undefined, padrao],
    [
      'hours stored without days get Monday to Friday',
      { horario: { ativo: true, abre: '13:00' } },
      { ...padrao, horario: { ...padrao.horario, ativo: true, abre: '13:00' } },
    ],
    [
      'unknown tone and bad times fall back',
      {
        estilo: { tom: 'bravo', emoji: true },
        horario: { dias: ['dom', 'seg', 'xx'], fecha: '6pm' },
      },
      {
        ...padrao,
        estilo: { ...padrao.estilo, emoji: true },
        horario: { ...padrao.horario, dias: ['seg', 'dom'] },
      },
    ],
  ])('%s', (_, v, esperado) => {
    expect(lerConteudo(v)).toEqual(esperado);
  });

  it('defaults are the documented ones', () => {
    expect(padrao).toEqual({
      estilo: { tom: 'neutro', tamanho: 'curta', emoji: false, nunca_dizer: [] },
      textos: { como_comprar: null, prazo_entrega: null, observacoes: null },
      horario: {
        ativo: false,
        dias: ['seg', 'ter', 'qua', 'qui', 'sex'],
        abre: '09:00',
        fecha: '18:00',
        mensagem_fora: null,
      },
    });
  });

  const com = (f: (c: ReturnType<typeof lerConteudo>) => void) => {
    const c = structuredClone(padrao);
    f(c);
    return c;
  };
  it.each([
    ['unchanged', padrao, false],
    ['tone changed', com((c) => (c.estilo.tom = 'direto')), true],
    ['a text typed then emptied (still null)', com((c) => (c.textos.observacoes = '   ')), false],
    [
      'hours on with no day',
      com((c) => {
        c.horario.ativo = true;
        c.horario.dias = [];
      }),
      false,
    ],
    [
      'hours on with a day',
      com((c) => {
        c.horario.ativo = true;
        c.horario.dias = ['sab'];
      }),
      true,
    ],
    ['text over 400', com((c) => (c.textos.prazo_entrega = 'x'.repeat(401))), false],
    ['text of 800 in "como comprar"', com((c) => (c.textos.como_comprar = 'x'.repeat(800))), true],
  ])('save enabled: %s', (_, rascunho, pode) => {
    expect(podeSalvarConteudo(padrao, rascunho)).toBe(pode);
  });

  it('writes emptied texts as null', () => {
    const c = com((x) => {
      x.textos.como_comprar = '';
      x.textos.prazo_entrega = '2 dias';
      x.horario.mensagem_fora = ' ';
    });
    expect(conteudoParaEnviar(c).textos).toEqual({
      como_comprar: null,
      prazo_entrega: '2 dias',
      observacoes: null,
    });
    expect(conteudoParaEnviar(c).horario.mensagem_fora).toBeNull();
  });

  it.each([
    [[], 'falar de concorrente', ['falar de concorrente']],
    [['Preço'], ' preço ', ['Preço']],
    [['a'], '   ', ['a']],
    [['a'], 'x'.repeat(81), ['a']],
    [
      Array.from({ length: 10 }, (_, i) => `t${i}`),
      'novo',
      Array.from({ length: 10 }, (_, i) => `t${i}`),
    ],
  ])('forbidden topics %o + %s', (lista, novo, esperado) => {
    expect(adicionarAssunto(lista, novo)).toEqual(esperado);
  });

  it.each([
    ['', null],
    ['   ', null],
    ['Vendo contas.', 'Vendo contas.'],
  ])('instructions %j are written as %j', (v, e) => {
    expect(instrucoesParaEnviar(v)).toBe(e);
  });
});

describe('ready answers', () => {
  const salvo = [{ id: 'f1', pergunta: 'Aceita cartão?', resposta: 'Sim.', ativo: true }];
  it.each([
    ['unchanged', salvo, false],
    ['a new empty one', [...salvo, { pergunta: '', resposta: '', ativo: true }], false],
    ['question of 2 characters', [{ ...salvo[0]!, pergunta: 'ok' }], false],
    ['question of 3 and an answer', [{ ...salvo[0]!, pergunta: 'Pix' }], true],
    ['blank answer', [{ ...salvo[0]!, resposta: '  ' }], false],
    ['answer over 1000', [{ ...salvo[0]!, resposta: 'x'.repeat(1001) }], false],
    ['switched off', [{ ...salvo[0]!, ativo: false }], true],
    ['all removed', [], true],
  ])('save enabled: %s', (_, rascunho, pode) => {
    expect(podeSalvarFaq(salvo, rascunho)).toBe(pode);
  });

  it('sends trimmed texts without ids', () => {
    expect(
      faqParaEnviar([{ id: 'f1', pergunta: ' Pix? ', resposta: ' Sim ', ativo: false }]),
    ).toEqual({
      itens: [{ pergunta: 'Pix?', resposta: 'Sim', ativo: false }],
    });
  });
});

describe('fixed rules', () => {
  it.each([
    ['Nunca pede senha.', { titulo: 'Nunca pede senha.', corpo: null }],
    [
      'Não promete prazo. Quem decide é a equipe. Sempre.',
      { titulo: 'Não promete prazo.', corpo: 'Quem decide é a equipe. Sempre.' },
    ],
    ['Versão 1.2 vale.', { titulo: 'Versão 1.2 vale.', corpo: null }],
  ])('%s', (r, e) => {
    expect(dividirRegra(r)).toEqual(e);
  });
});
