import { describe, expect, it } from 'vitest';
import {
  aplicarMudanca,
  aplicarMudancaFaixa,
  centavosDe,
  corpoFaixaLoja,
  corpoEquipe,
  descricaoPermissoes,
  detalheCargo,
  lerCargosGastoLoja,
  lerCargosGastoRobux,
  lerEquipe,
  lerReais,
  nomeDaFaixa,
  type FaixaRobux,
} from './cargos';
import { corDoCargo } from '../../discord';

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

describe('spend tiers', () => {
  const faixa = (id: string, valor: number): FaixaRobux => ({
    id,
    nome: id,
    valor,
    cargoId: '95000000000000000' + id.length,
    cargoNome: id,
    beneficio: '',
  });

  it('Robux tiers are sorted by value and keep only the highest role when the flag is missing', () => {
    const r = lerCargosGastoRobux({ regras: [faixa('b', 500), faixa('a', 100), { id: 'x' }] });
    expect(r.faixas.map((f) => f.id)).toEqual(['a', 'b']);
    expect(r.removerCargoAnterior).toBe(true);
    expect(lerCargosGastoRobux({ removerCargoAnterior: false }).removerCargoAnterior).toBe(false);
  });

  it.each<[string, Parameters<typeof aplicarMudancaFaixa>[1], string[], boolean]>([
    ['add', { tipo: 'por', faixa: faixa('c', 50) }, ['a', 'outra', 'c'], true],
    ['edit', { tipo: 'por', faixa: { ...faixa('a', 300), nome: 'VIP' } }, ['a', 'outra'], true],
    ['remove', { tipo: 'tirar', id: 'a' }, ['outra'], true],
    ['accumulate', { tipo: 'remover-anterior', valor: false }, ['a', 'outra'], false],
  ])(
    "%s merges into the fresh record, keeping its other members and the other person's tier",
    (_, m, ids, remover) => {
      const fresco = {
        version: 7,
        avisarNoPrivado: true,
        removerCargoAnterior: true,
        regras: [faixa('a', 100), faixa('outra', 200)],
      };
      const enviado = aplicarMudancaFaixa(fresco, m);
      expect(enviado).toMatchObject({
        version: 7,
        avisarNoPrivado: true,
        removerCargoAnterior: remover,
      });
      expect((enviado.regras as FaixaRobux[]).map((f) => f.id)).toEqual(ids);
      expect(fresco.regras).toHaveLength(2);
    },
  );

  it("an edit replaces the tier's value and name", () => {
    const enviado = aplicarMudancaFaixa(
      { regras: [faixa('a', 100)] },
      { tipo: 'por', faixa: { ...faixa('a', 1234.5), nome: 'Fiel' } },
    );
    expect(enviado.regras).toEqual([{ ...faixa('a', 1234.5), nome: 'Fiel' }]);
  });

  it.each<[string, string, string]>([
    ['', 'Cliente', 'Cliente'],
    ['   ', 'Faixa', 'Faixa'],
    [' VIP ', 'Cliente', 'VIP'],
    ['x'.repeat(70), 'Faixa', 'x'.repeat(60)],
  ])('tier name %j (fallback %s) → %s', (digitado, padrao, nome) => {
    expect(nomeDaFaixa(digitado, padrao)).toBe(nome);
  });

  it('store POST body: "1.234,50" is 123450 cents, an empty name is "Faixa", the version read', () => {
    const reais = lerReais('1.234,50');
    expect(reais).toBe(1234.5);
    expect(corpoFaixaLoja(4, '', reais ?? 0, '950000000000000002')).toEqual({
      version: 4,
      nome: 'Faixa',
      valor_minimo_centavos: 123450,
      cargo_id: '950000000000000002',
      ativo: true,
    });
  });

  it('store tiers are read from cents and sorted', () => {
    const l = lerCargosGastoLoja({
      version: 3,
      cargos_gasto: [
        { id: 'b', nome: 'B', valor_minimo_centavos: 9000, cargo_id: '2' },
        { id: 'a', nome: 'A', valor_minimo_centavos: 5000, cargo_id: '1', ativo: false },
      ],
    });
    expect(l.version).toBe(3);
    expect(l.faixas.map((f) => [f.id, f.valorCentavos, f.ativo])).toEqual([
      ['a', 5000, false],
      ['b', 9000, true],
    ]);
  });
});
