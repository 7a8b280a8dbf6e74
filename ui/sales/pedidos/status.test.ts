import { describe, expect, it } from 'vitest';
import { palavrasDoStatus } from './status';

describe('Robux order status words', () => {
  it.each<[unknown, string, string | null]>([
    ['aguardando_pagamento', 'Aguardando PIX', 'atencao'],
    ['na_fila', 'Aguardando entrega', 'atencao'],
    ['aguardando_grupo', 'Aguardando entrega', 'atencao'],
    ['aguarda_aprovacao', 'esperando sua aprovação', 'atencao'],
    ['resultado_desconhecido', 'conferir na mão', 'alerta'],
    ['reembolso_falhou', 'reembolso falhou', 'alerta'],
    ['entregue_manual', 'entregue na mão', 'ok'],
    ['entregue_auto', 'entregue', 'ok'],
    ['pagando_grupo', 'pagando pelo grupo', null],
    ['reembolsado', 'reembolsado', null],
    // Unknown ones read as themselves; inherited object keys are not statuses.
    ['aguardando_estorno_parcial', 'aguardando estorno parcial', null],
    ['toString', 'toString', null],
    [undefined, '', null],
  ])('%s → %s (%s)', (status, rotulo, tom) => {
    expect(palavrasDoStatus(status)).toEqual({ rotulo, tom });
  });
});
