import { describe, expect, it } from 'vitest';
import {
  interruptorLigado,
  lerConfigLoja,
  modoAbertura,
  type CampoInterruptor,
} from '../config/config';
import { conferirPrazo, prazoGuardado } from './prazo';

describe('store settings defaults', () => {
  const casos: [string, unknown, CampoInterruptor, boolean][] = [
    ['sales without the member', { config: {} }, 'sistema_vendas_ativo', true],
    [
      'sales explicitly off',
      { config: { sistema_vendas_ativo: false } },
      'sistema_vendas_ativo',
      false,
    ],
    [
      'sales off only when false',
      { config: { sistema_vendas_ativo: 0 } },
      'sistema_vendas_ativo',
      true,
    ],
    ['help button absent', { config: {} }, 'botao_duvida_ativo', false],
    ['help button on', { config: { botao_duvida_ativo: true } }, 'botao_duvida_ativo', true],
    [
      'public commands truthy but not true',
      { config: { comandos_publicos: 'sim' } },
      'comandos_publicos',
      false,
    ],
    ['no config member at all', {}, 'sistema_vendas_ativo', true],
  ];
  it.each(casos)('%s', (_, v, campo, esperado) => {
    expect(interruptorLigado(lerConfigLoja(v), campo)).toBe(esperado);
  });

  it.each([
    [{ config: { abertura_modo: 'canal' }, abertura_modo_efetivo: 'topico' }, 'canal'],
    [{ config: {}, abertura_modo_efetivo: 'topico' }, 'topico'],
    [{ config: { abertura_modo: 'botao' }, abertura_modo_efetivo: 'topico' }, 'topico'],
    [{ config: {} }, 'canal'],
  ])('open mode of %j is %s', (v, esperado) => {
    expect(modoAbertura(lerConfigLoja(v))).toBe(esperado);
  });
});

describe('store deadline box', () => {
  const recusa = 'O prazo vai de 1 minuto a 7 dias (10080 minutos).';
  it.each([
    ['', { erro: recusa }],
    ['   ', { erro: recusa }],
    ['0', { erro: recusa }],
    ['1,5', { erro: recusa }],
    ['1.5', { erro: recusa }],
    ['1', { minutos: 1 }],
    ['10080', { minutos: 10080 }],
    ['10081', { erro: recusa }],
    [' 45 ', { minutos: 45 }],
  ])('%j → %j', (texto, esperado) => {
    expect(conferirPrazo(texto)).toEqual(esperado);
  });

  it('an unset or malformed stored value reads as unset', () => {
    expect(prazoGuardado({}, 'pagamento_expira_min_padrao')).toBeNull();
    expect(
      prazoGuardado({ pagamento_expira_min_padrao: null }, 'pagamento_expira_min_padrao'),
    ).toBeNull();
    expect(
      prazoGuardado({ pagamento_expira_min_padrao: 2.5 }, 'pagamento_expira_min_padrao'),
    ).toBeNull();
    expect(prazoGuardado({ carrinho_expira_min_padrao: 45 }, 'carrinho_expira_min_padrao')).toBe(
      45,
    );
  });
});
