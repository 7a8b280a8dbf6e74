import { afterEach, describe, expect, it } from 'vitest';
import {
  CAMPOS_INICIAIS,
  camposLoja,
  codigoDigitado,
  conferirCupom,
  escopoLoja,
  escopoRobux,
  linhaAutomaticos,
  linhaDesconto,
  linhaUsos,
  listaComCupom,
  lerDescontosRobux,
  textoDescontoLoja,
  textoDescontoRobux,
  validadeLoja,
  validadeRobux,
  type CamposCupom,
  type CupomConferido,
} from './cupons';

const campos = (m: Partial<CamposCupom>): CamposCupom => ({
  ...CAMPOS_INICIAIS,
  codigo: 'BEMVINDO',
  ...m,
});

describe('coupon dialog checks and store values', () => {
  const codigo = 'Código: 2 a 32 letras, números, - ou _.';
  it.each([
    ['one character', { codigo: 'A' }, { erro: codigo }],
    ['a space', { codigo: 'AB C' }, { erro: codigo }],
    ['lower case (not typed through the box)', { codigo: 'abc' }, { erro: codigo }],
    ['33 characters', { codigo: 'A'.repeat(33) }, { erro: codigo }],
    ['percent 0', { valor: '0' }, { erro: 'Desconto de 1 a 100%.' }],
    ['percent 101', { valor: '101' }, { erro: 'Desconto de 1 a 100%.' }],
    ['percent empty', { valor: '' }, { erro: 'Desconto de 1 a 100%.' }],
    ['fixed 0', { tipo: 'fixo' as const, valor: '0,00' }, { erro: 'Valor maior que zero.' }],
    ['fixed text', { tipo: 'fixo' as const, valor: 'x' }, { erro: 'Valor maior que zero.' }],
    ['limit 0', { limite: '0' }, { erro: 'Limite de usos: um número inteiro a partir de 1.' }],
    ['limit 1,5', { limite: '1,5' }, { erro: 'Limite de usos: um número inteiro a partir de 1.' }],
    ['code checked before value', { codigo: 'A', valor: '0' }, { erro: codigo }],
  ])('%s is refused', (_, m, esperado) => {
    expect(conferirCupom(campos(m), 32)).toEqual(esperado);
  });

  it.each([
    ['12,5 %', { valor: '12,5' }, { tipo: 'percentual', valor: 13, limite_usos: null }],
    [
      '5,50 reais',
      { tipo: 'fixo' as const, valor: '5,50' },
      { tipo: 'fixo', valor: 550, limite_usos: null },
    ],
    [
      '0,5 reais',
      { tipo: 'fixo' as const, valor: '0,5' },
      { tipo: 'fixo', valor: 50, limite_usos: null },
    ],
    ['limit 3', { limite: '3' }, { tipo: 'percentual', valor: 10, limite_usos: 3 }],
  ])('%s is saved as', (_, m, esperado) => {
    const r = conferirCupom(campos(m), 32);
    if ('erro' in r) throw new Error(r.erro);
    expect(camposLoja(r, null, false, '')).toMatchObject(esperado);
  });

  it('the code box upper-cases and cuts at the maximum', () => {
    expect(codigoDigitado('bem-vindo_1', 32)).toBe('BEM-VINDO_1');
    expect(codigoDigitado('x'.repeat(50), 40)).toHaveLength(40);
  });
});

describe('expiry under different computer zones', () => {
  const antes = process.env.TZ;
  afterEach(() => {
    process.env.TZ = antes;
  });

  it.each([
    ['Asia/Tokyo', '2026-12-31T14:59:59.000Z'],
    ['America/Los_Angeles', '2027-01-01T07:59:59.000Z'],
  ])('in %s', (zona, fimDoDiaLocal) => {
    process.env.TZ = zona;
    // The store's day ends in UTC−3 whatever the zone, and its row shows that day.
    expect(validadeLoja('2026-12-31')).toBe('2026-12-31T23:59:59-03:00');
    expect(linhaUsos(0, null, '2026-12-31T23:59:59-03:00', true)).toBe('0 usos · até 31/12/2026');
    // A Robux coupon ends at the end of the chosen local day.
    expect(validadeRobux('2026-12-31')).toBe(fimDoDiaLocal);
    expect(validadeLoja('')).toBeNull();
  });
});

const conferido = (codigo: string, valor = 10): CupomConferido => ({
  codigo,
  tipo: 'percentual',
  valor,
  limite: null,
});

describe('Robux list save', () => {
  const lista = lerDescontosRobux({
    version: 4,
    descontos: [
      {
        id: 'a1',
        automatico: true,
        nome: 'Primeira',
        codigo: '',
        tipo: 'percentual',
        valor: 5,
        extra: 'x',
      },
      { id: 'c1', codigo: 'KORA10', tipo: 'percentual', valor: 10, usos: 7, maxUsos: 50 },
      {
        id: 'a2',
        automatico: true,
        nome: 'Leve 3',
        codigo: '',
        tipo: 'bogo',
        valor: 2,
        bogoLevar: 3,
      },
    ],
  }).descontos;

  it('a new code goes to the end; automatic entries stay as read', () => {
    const nova = listaComCupom(lista, conferido('NATAL'), ['Blox Fruits'], '');
    expect(nova.map((d) => d.codigo || d.id)).toEqual(['a1', 'KORA10', 'a2', 'NATAL']);
    expect(nova[0]).toBe(lista[0]);
    expect(nova[2]).toBe(lista[2]);
    expect(nova[3]).toMatchObject({
      id: '',
      usos: 0,
      jogos: ['Blox Fruits'],
      automatico: false,
      ativo: true,
    });
  });

  it('an existing code is replaced, keeping its id and uses', () => {
    const nova = listaComCupom(lista, conferido('KORA10', 15), [], '');
    expect(nova.filter((d) => d.codigo === 'KORA10')).toEqual([
      expect.objectContaining({ id: 'c1', usos: 7, valor: 15, maxUsos: null }),
    ]);
    expect(nova).toHaveLength(3);
  });

  it('the automatic-count line', () => {
    expect(linhaAutomaticos(0)).toBeNull();
    expect(linhaAutomaticos(1)).toBe(
      '1 desconto automático (por condição, sem código) seguem valendo; eles são editados no site.',
    );
    expect(linhaAutomaticos(2)).toBe(
      '2 descontos automáticos (por condição, sem código) seguem valendo; eles são editados no site.',
    );
  });
});

describe('row texts', () => {
  const nome = (id: string) => (id === 'prod-1' ? 'Conta Premium' : undefined);
  it.each([
    [
      linhaDesconto(
        textoDescontoLoja({ tipo: 'percentual', valor: 10 }),
        escopoLoja({ produto_id: null, primeira_compra: false }, nome),
      ),
      '10% off · loja toda',
    ],
    [
      linhaDesconto(
        textoDescontoLoja({ tipo: 'fixo', valor: 550 }),
        escopoLoja({ produto_id: 'prod-1', primeira_compra: true }, nome),
      ),
      'R$\u00a05,50 off · Conta Premium · só primeira compra',
    ],
    [escopoLoja({ produto_id: 'prod-9', primeira_compra: false }, nome), 'produto removido'],
    [
      linhaDesconto(textoDescontoRobux({ tipo: 'bogo', valor: 2, bogoLevar: 3 }), escopoRobux([])),
      'leve 3 pagando 2',
    ],
    [
      linhaDesconto(
        textoDescontoRobux({ tipo: 'percentual', valor: 10, bogoLevar: 0 }),
        escopoRobux(['Blox Fruits']),
      ),
      '10% off · só Blox Fruits',
    ],
    [escopoRobux(['A', 'B', 'C']), 'só 3 jogos'],
    [linhaUsos(1, null, null, true), '1 uso · sem validade'],
    [linhaUsos(12, 100, null, true), '12 usos de 100 · sem validade'],
  ])('%s', (obtido, esperado) => {
    expect(obtido).toBe(esperado);
  });
});
