import { describe, expect, it } from 'vitest';
import {
  CAMPO_MIN,
  CAMPO_PRECO,
  CAMPO_PRECO_GAMEPASS,
  CAMPOS_QUANTO,
  lerCampo,
  lerCampos,
  lerPrazoPix,
  lerSettings,
  mudancasGrupo,
  textoDoCampo,
  textosDoRegistro,
  CAMPOS_GRUPO,
} from './campos';

const carrinhos = CAMPOS_QUANTO[2]!;

describe('box parsers', () => {
  it.each<[string, string, number | null | 'erro']>([
    ['money 35,5', '35,5', 35.5],
    ['money 35.5', '35.5', 35.5],
    ['money refuses a thousands separator', '1.000,00', 'erro'],
    ['money refuses a sign', '-1', 'erro'],
    ['money refuses an exponent', '1e3', 'erro'],
    ['money refuses hex', '0x10', 'erro'],
    ['a price of 0 gives Robux away', '0', 'erro'],
    ['an empty price is not allowed', '', 'erro'],
  ])('%s', (_c, texto, esperado) => {
    const l = lerCampo(CAMPO_PRECO, texto);
    if (esperado === 'erro')
      expect(l).toEqual({ ok: false, erro: 'Confira: Preço de 1.000 Robux (R$).' });
    else expect(l).toEqual({ ok: true, valor: esperado });
  });

  it.each<[string, string, number | null | 'erro']>([
    ['1.000 is a thousand', '1.000', 1000],
    ['1,5 is not whole', '1,5', 'erro'],
    ['-1 is refused', '-1', 'erro'],
    ['padded digits', ' 250 ', 250],
    ['empty is not allowed', '', 'erro'],
  ])('minimum purchase: %s', (_c, texto, esperado) => {
    const l = lerCampo(CAMPO_MIN, texto);
    if (esperado === 'erro')
      expect(l).toEqual({ ok: false, erro: 'Confira: Compra mínima (Robux).' });
    else expect(l).toEqual({ ok: true, valor: esperado });
  });

  it.each<[string, (typeof CAMPOS_QUANTO)[number], string, number | null]>([
    ['an empty Game Pass price is null', CAMPO_PRECO_GAMEPASS, '', null],
    ['an empty cart limit is 0', carrinhos, '', 0],
    ['a cart limit of 0 stays 0', carrinhos, '0', 0],
  ])('%s', (_c, campo, texto, valor) => {
    expect(lerCampo(campo, texto)).toEqual({ ok: true, valor });
  });

  it.each<[unknown, string]>([
    [null, ''],
    [0, ''],
    [3, '3'],
  ])('cart limit %j shows %j', (v, t) => expect(textoDoCampo(carrinhos, v)).toBe(t));

  it('shows decimals with a point and a null Game Pass price empty', () => {
    expect(textoDoCampo(CAMPO_PRECO, 34.9)).toBe('34.9');
    expect(textoDoCampo(CAMPO_PRECO_GAMEPASS, null)).toBe('');
  });
});

describe('settings form', () => {
  it.each<[string, Record<string, string>, string | null]>([
    ['equal min and max pass', { robuxMin: '1000', robuxMax: '1.000' }, null],
    [
      'max one below min is refused',
      { robuxMin: '1000', robuxMax: '999' },
      'A compra máxima precisa ser maior que a mínima.',
    ],
    [
      'the first bad box is named',
      { precoPorMil: 'x', robuxMin: 'y' },
      'Confira: Preço de 1.000 Robux (R$).',
    ],
  ])('%s', (_c, mudanca, erro) => {
    const l = lerSettings({ ...textosBase(), ...mudanca });
    expect(l.ok ? null : l.erro).toBe(erro);
  });
  function textosBase(): Record<string, string> {
    return {
      precoPorMil: '35',
      precoGamepassPorMil: '',
      robuxMin: '100',
      robuxMax: '1000',
      maxCarrinhosPorCliente: '',
      maxCarrinhosGamepassPorCliente: '2',
      timeoutSemQrMin: '15',
    };
  }
});

describe('group limits diff', () => {
  const config = {
    grupoId: '1',
    precoGrupoPorMil: 32,
    maxRobuxPorPayout: 10000,
    maxRobuxPorDia: 0,
    maxRobuxPorClienteDia: 20000,
    maxPayoutsPorHora: 30,
  };
  // The boxes as the page fills them from a stored record, read back.
  const lidos = (c: Record<string, unknown>): Record<string, number | null> => {
    const l = lerCampos(CAMPOS_GRUPO, textosDoRegistro(CAMPOS_GRUPO, c));
    if (!l.ok) throw new Error(l.erro);
    return l.valores;
  };
  it.each<
    [string, Record<string, unknown>, Record<string, number | null>, Record<string, unknown>]
  >([
    ['untouched boxes change nothing', config, {}, {}],
    // Missing stored limits read back as empty boxes: no write, no code asked.
    ['missing stored values count as empty', { grupoId: '1' }, {}, {}],
    ['a changed limit', config, { maxRobuxPorDia: 500 }, { maxRobuxPorDia: 500 }],
    ['a cleared price', config, { precoGrupoPorMil: null }, { precoGrupoPorMil: null }],
  ])('%s', (_c, guardado, mudanca, esperado) => {
    expect(mudancasGrupo({ ...lidos(guardado), ...mudanca }, guardado)).toEqual(esperado);
  });
});

describe('PIX deadline', () => {
  it.each<[string, number | null]>([
    ['4', null],
    ['5', 5],
    ['60', 60],
    ['61', null],
    ['', 0],
    ['0', 0],
    ['7,5', null],
  ])('%j → %j', (texto, esperado) => expect(lerPrazoPix(texto)).toBe(esperado));
});
