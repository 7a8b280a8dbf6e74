import { describe, expect, it } from 'vitest';
import {
  aplicarMudanca,
  centavosDe,
  corDoCargo,
  corpoEquipe,
  descricaoPermissoes,
  detalheCargo,
  lerEquipe,
  lerReais,
} from './cargos';

describe('staff roles', () => {
  it.each<[string[], string]>([
    [['ver_pedidos', 'fazer_entregas'], 'Entregador'],
    [['fazer_entregas', 'ver_pedidos'], 'Entregador'],
    [['ver_pedidos', 'fazer_entregas', 'ver_logs'], '3 permissões'],
    [['ver_pedidos'], 'Suporte'],
    [['ver_logs'], '1 permissão'],
    [
      [
        'ver_pedidos',
        'aprovar_pagamentos',
        'fazer_entregas',
        'cancelar_pedidos',
        'alterar_produtos',
        'alterar_precos',
        'configurar_pagamento',
        'editar_paineis',
        'ver_logs',
        'exportar_informacoes',
      ],
      'Administrador',
    ],
  ])('%j is described as %s', (p, texto) => {
    expect(descricaoPermissoes(p)).toBe(texto);
  });

  it.each<[Record<string, unknown>, string]>([
    [{ cargoExiste: false, abaixoDoBot: false }, 'apagado no Discord'],
    [{ abaixoDoBot: false }, 'acima do bot'],
    [{}, 'Suporte'],
  ])('chip detail of %j', (mais, detalhe) => {
    const [c] = lerEquipe({
      cargos: [{ cargoId: '950000000000000003', permissoes: ['ver_pedidos'], ...mais }],
    }).cargos;
    expect(c && detalheCargo(c)).toBe(detalhe);
  });

  it("a 409 re-applies the one change to the fresh list, keeping the other person's change", () => {
    const fresca = lerEquipe({
      version: 5,
      cargos: [
        { cargoId: 'a', permissoes: ['ver_pedidos'] },
        { cargoId: 'b', permissoes: ['ver_logs'] }, // added by someone else meanwhile
      ],
    });
    const editada = aplicarMudanca(fresca.cargos, {
      tipo: 'por',
      cargoId: 'a',
      cargoNome: 'A',
      permissoes: ['ver_pedidos', 'fazer_entregas'],
    });
    expect(corpoEquipe(fresca.version, editada)).toEqual({
      version: 5,
      cargos: [
        { cargoId: 'a', permissoes: ['ver_pedidos', 'fazer_entregas'] },
        { cargoId: 'b', permissoes: ['ver_logs'] },
      ],
    });
    expect(
      aplicarMudanca(fresca.cargos, { tipo: 'tirar', cargoId: 'a' }).map((c) => c.cargoId),
    ).toEqual(['b']);
    expect(
      aplicarMudanca(fresca.cargos, {
        tipo: 'por',
        cargoId: 'c',
        cargoNome: 'C',
        permissoes: ['ver_pedidos'],
      }).map((c) => c.cargoId),
    ).toEqual(['a', 'b', 'c']);
  });
});

describe('money and colour', () => {
  it.each<[string, number | null]>([
    ['1.234,50', 1234.5],
    ['R$ 100', 100],
    ['0,5', 0.5],
    ['1.000.000', 1000000],
    ['0', null],
    ['', null],
    ['abc', null],
  ])('%j reads as %s reais', (t, v) => {
    expect(lerReais(t)).toBe(v);
  });

  it('cents are rounded', () => {
    expect(centavosDe(1234.5)).toBe(123450);
    expect(centavosDe(19.99)).toBe(1999);
  });

  it.each<[unknown, string | null]>([
    ['#1298db', '#1298db'],
    ['#000000', null],
    ['#fff', null],
    ['red', null],
    [null, null],
  ])('colour %j → %s', (cor, usada) => {
    expect(corDoCargo(cor)).toBe(usada);
  });
});
