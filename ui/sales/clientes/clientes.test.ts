import { describe, expect, it } from 'vitest';
import {
  corpoBloqueio,
  detalheDoCliente,
  filtrarClientes,
  idBloqueavel,
  lerCliente,
  lerClientes,
  nomeDoCliente,
  textoBloqueado,
  type Cliente,
} from './clientes';

const cliente = (mais: Record<string, unknown>): Cliente =>
  lerCliente({ discordId: '310000000000000555', ...mais }) as Cliente;

describe('customer display name and detail', () => {
  it.each<[Record<string, unknown>, string, string]>([
    [{ discord: 'ana', nickRoblox: 'Roblox_ana' }, 'ana', 'Roblox: Roblox_ana'],
    [
      { discord: '<@310000000000000555>', nickRoblox: 'Roblox_555' },
      'Roblox_555',
      'ID 310000000000000555',
    ],
    [{ discord: '<@!310000000000000555>', nickRoblox: null }, 'ID 310000000000000555', ''],
    [{ discord: '  ', nickRoblox: null }, 'ID 310000000000000555', ''],
    [{ discord: 'bia' }, 'bia', ''],
  ])('%j → %s / %s', (mais, nome, detalhe) => {
    const c = cliente(mais);
    expect(nomeDoCliente(c)).toBe(nome);
    expect(detalheDoCliente(c)).toBe(detalhe);
  });

  it('the last purchase joins the detail', () => {
    const agora = Date.parse('2026-03-01T12:00:00Z');
    const c = cliente({ discord: 'ana', nickRoblox: 'R', ultimoEm: '2026-03-01T11:00:00Z' });
    expect(detalheDoCliente(c, agora)).toBe('Roblox: R · há 1 h');
  });

  it('filters on screen by names and id, "@" and accents ignored', () => {
    const lista = lerClientes({
      clientes: [
        { discordId: '310000000000000101', discord: 'Júlia', nickRoblox: 'jj' },
        { discordId: '310000000000000102', discord: 'caio' },
        { sem: 'id' },
      ],
    });
    expect(filtrarClientes(lista, '@julia').map((c) => c.discordId)).toEqual([
      '310000000000000101',
    ]);
    expect(filtrarClientes(lista, '0102').map((c) => c.discordId)).toEqual(['310000000000000102']);
    expect(filtrarClientes(lista, '')).toHaveLength(2);
  });
});

describe('block', () => {
  it.each<[string | null, string, number, Record<string, unknown>, string]>([
    [null, '', 0, {}, 'Cliente bloqueado.'],
    [
      'ana',
      '  golpe ',
      7,
      { nome: 'ana', motivo: 'golpe', diasBloqueio: 7 },
      'Bloqueado por 7 dias.',
    ],
    [null, '', 1, { diasBloqueio: 1 }, 'Bloqueado por 1 dia.'],
    ['ana', '', 30, { nome: 'ana', diasBloqueio: 30 }, 'Bloqueado por 30 dias.'],
  ])('name %j, reason %j, %i days', (nome, motivo, dias, extra, texto) => {
    expect(corpoBloqueio('310000000000000555', nome, motivo, dias)).toEqual({
      acao: 'bloquear_cliente',
      clienteId: '310000000000000555',
      ...extra,
    });
    expect(textoBloqueado(dias)).toBe(texto);
  });

  it.each([
    ['1234567890123456', false],
    ['12345678901234567', true],
    ['12345678901234567890', true],
    ['123456789012345678901', false],
    ['1234567890123456a', false],
  ])('id %s may be blocked: %s', (id, ok) => {
    expect(idBloqueavel(id)).toBe(ok);
  });
});
