import { describe, expect, it } from 'vitest';
import {
  anexarVariavel,
  corpoInterno,
  corpoPublico,
  formInterno,
  formPublico,
  lerPainelTicket,
  linhaInterno,
  linhaPainel,
  nomeNovoValido,
  problemaPublico,
  problemaInterno,
} from './paineis';

const painel = (extra: Record<string, unknown> = {}) =>
  lerPainelTicket({
    id: 'p1',
    tipo: 'ticket',
    nome: 'Suporte',
    embed_titulo: 'Central',
    embed_descricao: 'Clique',
    embed_cor: '#5865F2',
    tipo_abertura: 'botao',
    botao_texto: 'Abrir ticket',
    ...extra,
  });

describe('public half save body', () => {
  it('drops blank options, trims and cuts, roles once, empties to null, order normalised', () => {
    const f = {
      ...formPublico(painel()),
      nome: '   ',
      embed_imagem: '  ',
      embed_rodape: '',
      botao_emoji: '',
      canal_destino_id: '',
      ordem: ['abrir' as const],
      opcoes: [
        { id: 'a', rotulo: '   ', descricao: 'x', emoji: '🛒', cargos: [] },
        {
          id: 'b',
          rotulo: `  ${'x'.repeat(120)}  `,
          descricao: '   ',
          emoji: ' ',
          cargos: ['1', '2', '1'],
        },
      ],
    };
    expect(corpoPublico(f, 'Guardado')).toMatchObject({
      nome: 'Guardado',
      embed_imagem: null,
      embed_rodape: null,
      botao_emoji: null,
      canal_destino_id: null,
      ordem: ['banner', 'cabecalho', 'blocos', 'abrir'],
      opcoes: [
        { id: 'b', rotulo: 'x'.repeat(100), descricao: null, emoji: null, cargos: ['1', '2'] },
      ],
    });
  });

  it.each<[Record<string, unknown>, string | null]>([
    [{}, null],
    [{ embed_titulo: '  ' }, 'Escreva o título do painel.'],
    [{ nome: ' a ' }, 'Dê um nome pro painel (pelo menos 2 letras).'],
    // Title is checked before the name.
    [{ embed_titulo: '', nome: 'a' }, 'Escreva o título do painel.'],
  ])('validation %j → %s', (mudanca, esperado) => {
    expect(problemaPublico({ ...formPublico(painel()), ...mudanca })).toBe(esperado);
  });
});

describe('inside half', () => {
  it.each<[Record<string, unknown>, number, number]>([
    // aviso, fechar read → sent when the warning is on
    [{ inatividade_aviso_min: 60, inatividade_fechar_min: 360 }, 60, 360],
    // the service's 0 reads as 1 hour
    [{ inatividade_aviso_min: 30, inatividade_fechar_min: 0 }, 30, 60],
  ])('idle %j', (campos, aviso, fecha) => {
    const f = formInterno(painel(campos));
    expect([f.aviso, f.fecha]).toEqual([aviso, fecha]);
    expect(corpoInterno(f)).toMatchObject({
      inatividade_aviso_min: aviso,
      inatividade_fechar_min: fecha,
    });
    // Off sends 0 as the close time; on again shows the last choice.
    const desligado = { ...f, aviso: 0 };
    expect(corpoInterno(desligado)).toMatchObject({
      inatividade_aviso_min: 0,
      inatividade_fechar_min: 0,
    });
    expect({ ...desligado, aviso: 30 }.fecha).toBe(fecha);
  });

  it('messages trimmed to null, staff buttons in table order, at least one', () => {
    const f = {
      ...formInterno(painel()),
      msg_abertura: '  ',
      msg_assumido: ' oi ',
      botoes_ticket: ['fechar' as const, 'assumir' as const],
      canal_logs_id: '',
    };
    expect(corpoInterno(f)).toMatchObject({
      msg_abertura: null,
      msg_assumido: 'oi',
      msg_fechado: null,
      botoes_ticket: ['assumir', 'fechar'],
      canal_logs_id: null,
    });
    expect(problemaInterno({ ...f, botoes_ticket: [] })).toBe(
      'Deixe pelo menos um botão da equipe.',
    );
    // A panel without staff buttons uses the default five.
    expect(formInterno(painel({ botoes_ticket: [] })).botoes_ticket).toEqual([
      'assumir',
      'transferir',
      'prioridade',
      'fechar',
      'fechar_motivo',
    ]);
  });

  it.each([
    ['', '{usuario}'],
    ['Oi', 'Oi {usuario}'],
    ['Oi ', 'Oi {usuario}'],
    ['Oi\n', 'Oi\n{usuario}'],
  ])('variable appended to %j', (antes, depois) => {
    expect(anexarVariavel(antes, '{usuario}')).toBe(depois);
  });
});

describe('step lines and the new-panel name', () => {
  const opcao = (rotulo: string) => ({
    id: rotulo,
    rotulo,
    descricao: null,
    emoji: null,
    cargos: [],
  });
  it.each<[Record<string, unknown>, string | null, string]>([
    [
      {},
      null,
      'ainda não publicado · O cartão do canal que o membro usa pra abrir ticket, com um botão.',
    ],
    [
      { tipo_abertura: 'select', opcoes: [opcao('  ')], mensagem_id: '1' },
      '#suporte',
      'publicado em #suporte · O cartão do canal que o membro usa pra abrir ticket, com lista de 1 opção.',
    ],
    [
      { tipo_abertura: 'select', opcoes: [opcao('a'), opcao('b'), opcao(' ')] },
      null,
      'ainda não publicado · O cartão do canal que o membro usa pra abrir ticket, com lista de 2 opções.',
    ],
  ])('panel %j', (campos, canal, linha) => {
    expect(linhaPainel(painel(campos), canal)).toBe(linha);
  });

  it.each<[Record<string, unknown>, string]>([
    [{}, 'texto padrão · A mensagem de dentro do ticket, com 5 botões da equipe.'],
    [
      { msg_abertura: 'Oi', botoes_ticket: ['fechar'] },
      'editado por você · A mensagem de dentro do ticket, com 1 botão da equipe.',
    ],
  ])('inside %j', (campos, linha) => {
    expect(linhaInterno(painel(campos))).toBe(linha);
  });

  it.each([
    ['Suporte', true],
    [' a ', false],
    ['ab', true],
    ['x'.repeat(51), false],
  ])('%j accepted: %s', (nome, ok) => {
    expect(nomeNovoValido(nome)).toBe(ok);
  });
});
