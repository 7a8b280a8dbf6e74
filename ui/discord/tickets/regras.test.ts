import { describe, expect, it } from 'vitest';
import {
  buscarTickets,
  daAba,
  duracao,
  fechaMostrado,
  inatividadeEnviada,
  lerTickets,
  limparValorPix,
  normalizarOpcoes,
  normalizarOrdem,
  novoIdOpcao,
  rotuloEvento,
  soDePaineisTicket,
  soDigitos,
  transferenciaValida,
  valorPixValido,
  type OpcaoTicket,
} from './regras';

describe('card part order', () => {
  it.each<[unknown, string[] | null]>([
    [['abrir'], ['banner', 'cabecalho', 'blocos', 'abrir']],
    [
      ['blocos', 'banner'],
      ['blocos', 'abrir', 'banner', 'cabecalho'],
    ],
    [
      ['abrir', 'abrir', 'x', 'cabecalho'],
      ['banner', 'abrir', 'cabecalho', 'blocos'],
    ],
    [
      ['cabecalho', 'banner', 'abrir', 'blocos'],
      ['cabecalho', 'banner', 'abrir', 'blocos'],
    ],
    [[], null],
    [['nada'], null],
    [null, null],
  ])('%j → %j', (ordem, esperado) => {
    expect(normalizarOrdem(ordem)).toEqual(esperado);
  });
});

describe('options', () => {
  const op = (o: Partial<OpcaoTicket>): OpcaoTicket => ({
    id: 'a',
    rotulo: '',
    descricao: null,
    emoji: null,
    cargos: [],
    ...o,
  });
  it('drops blank labels, trims and cuts, empties to null, roles once', () => {
    expect(
      normalizarOpcoes([
        op({ id: '1', rotulo: '   ' }),
        op({
          id: '2',
          rotulo: `  ${'x'.repeat(120)} `,
          descricao: '   ',
          emoji: ' 🎫 ',
          cargos: ['9', '9', '8'],
        }),
        op({ id: '3', rotulo: 'Compras', descricao: ` ${'d'.repeat(130)}`, emoji: '' }),
      ]),
    ).toEqual([
      { id: '2', rotulo: 'x'.repeat(100), descricao: null, emoji: '🎫', cargos: ['9', '8'] },
      { id: '3', rotulo: 'Compras', descricao: 'd'.repeat(100), emoji: null, cargos: [] },
    ]);
  });
  it('new ids are 8 base-36 characters not already used', () => {
    const seq = [0, 0, 0, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0];
    let i = 0;
    const id = novoIdOpcao(['00000000'], () => seq[i++ % seq.length] ?? 0);
    expect(id).toMatch(/^[0-9a-z]{8}$/);
    expect(id).not.toBe('00000000');
  });
});

describe('idle choices', () => {
  it.each([
    [
      'off sends 0 as the close time',
      0,
      360,
      { inatividade_aviso_min: 0, inatividade_fechar_min: 0 },
    ],
    [
      'on sends the chosen close time',
      30,
      360,
      { inatividade_aviso_min: 30, inatividade_fechar_min: 360 },
    ],
  ])('%s', (_c, aviso, fecha, esperado) => {
    expect(inatividadeEnviada(aviso, fecha)).toEqual(esperado);
  });
  it('the service 0 reads as one hour', () => {
    expect([fechaMostrado(0), fechaMostrado(null), fechaMostrado(1440)]).toEqual([60, 60, 1440]);
  });
});

describe('ticket command inputs', () => {
  it.each([
    ['0,00', false],
    ['1234567', false],
    ['10.5', true],
    ['10,50', true],
    ['10,505', false],
    ['0,01', true],
    [',5', false],
    ['', false],
  ])('PIX %s → %s', (valor, ok) => {
    expect(valorPixValido(valor)).toBe(ok);
  });
  it('PIX input keeps digits, comma and dot', () => {
    expect(limparValorPix('R$ 1a0,5x')).toBe('10,5');
  });
  it.each([
    ['1'.repeat(14), false],
    ['1'.repeat(15), true],
    ['1'.repeat(20), true],
    ['1'.repeat(21), false],
  ])('transfer id %s → %s', (id, ok) => {
    expect(transferenciaValida(id)).toBe(ok);
  });
  it('transfer input keeps digits only', () => {
    expect(soDigitos('<@ 1234-56 >')).toBe('123456');
  });
});

describe('durations', () => {
  it.each<[number | null, string]>([
    [null, '—'],
    [0.5, 'menos de 1 min'],
    [12.4, '12 min'],
    [59.4, '59 min'],
    [60, '1 h'],
    [95, '1 h 35 min'],
    [119.7, '2 h'],
    [1440, '1 dia'],
    [2900, '2 dias'],
  ])('%s min → %s', (min, texto) => {
    expect(duracao(min)).toBe(texto);
  });
});

describe('ticket list', () => {
  const lista = lerTickets([
    {
      id: 'a',
      ticket_local_id: 1,
      painel_id: 'p-ticket',
      status: 'aberto',
      autor_nome: 'Ana Clara',
      canal_nome: 'ticket-1',
      autor_discord_id: '330000000000000101',
    },
    {
      id: 'b',
      ticket_local_id: 2,
      painel_id: 'p-loja',
      status: 'aberto',
      autor_nome: 'comprador',
      canal_nome: 'carrinho-2',
    },
    {
      id: 'c',
      ticket_local_id: 3,
      painel_id: 'p-ticket',
      status: 'fechado',
      autor_nome: 'Ícaro',
      canal_nome: 'ticket-3',
    },
  ]);
  it('a store cart is never listed once panels are loaded; all while loading', () => {
    expect(soDePaineisTicket(lista, ['p-ticket']).map((x) => x.id)).toEqual(['a', 'c']);
    expect(soDePaineisTicket(lista, null)).toHaveLength(3);
  });
  it.each([
    ['ana', ['a']],
    ['TICKET-3', ['c']],
    ['icaro', ['c']],
    ['00000010', ['a']],
    ['', ['a', 'b', 'c']],
  ])('search %s', (busca, ids) => {
    expect(buscarTickets(lista, busca).map((x) => x.id)).toEqual(ids);
  });
  it('tabs', () => {
    expect(daAba(lista, 'abertos').map((x) => x.id)).toEqual(['a', 'b']);
    expect(daAba(lista, 'fechados').map((x) => x.id)).toEqual(['c']);
  });
  it('event labels', () => {
    expect([rotuloEvento('membro_adicionado'), rotuloEvento('pix_gerado')]).toEqual([
      'Pôs alguém no ticket',
      'pix gerado',
    ]);
  });
});
