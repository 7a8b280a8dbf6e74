import { describe, expect, it } from 'vitest';
import { desdeDoPeriodo, entradaLoja, entradaRobux, filtrarLogs, lerLogs, mudancas } from './logs';

describe('log entries', () => {
  it.each<[Record<string, unknown>, Partial<ReturnType<typeof entradaRobux>>]>([
    [
      {
        modulo: 'Pedidos',
        evento: 'reembolso',
        detalhe: 'Pelo painel',
        pedidoNumero: '1048',
        usuario: 'dono',
        origem: 'site',
        resultado: 'ok',
      },
      {
        titulo: 'Pedidos · reembolso',
        detalhe: 'Pelo painel (pedido #1048)',
        quem: 'dono',
        origem: 'painel',
        tom: 'ok',
      },
    ],
    [
      {
        evento: 'falhou',
        detalhe: 'Sem saldo',
        pedidoNumero: 77,
        origem: 'automacao',
        resultado: 'erro',
      },
      { titulo: 'falhou', detalhe: 'Sem saldo (pedido #77)', origem: 'automação', tom: 'erro' },
    ],
    [
      { modulo: 'Estoque', origem: 'marte', resultado: 'alerta' },
      { titulo: 'Estoque', detalhe: '', origem: 'marte', tom: 'alerta' },
    ],
    [
      { resultado: 'sucesso', origem: 'cliente' },
      { titulo: '', origem: 'cliente', tom: 'ok' },
    ],
  ])('Robux %j', (e, esperado) => {
    expect(entradaRobux(e)).toMatchObject(esperado);
  });

  it.each<[Record<string, unknown>, Partial<ReturnType<typeof entradaLoja>>]>([
    [
      {
        rotulo: 'Produtos',
        acao: 'produto.preco_alterado',
        detalhe: 'Conta',
        motivo: 'x',
        autor: { nome: 'dono', tipo: 'site' },
      },
      {
        titulo: 'Produtos · produto preco alterado',
        detalhe: 'Conta',
        quem: 'dono',
        origem: 'painel',
        tom: 'ok',
      },
    ],
    [
      {
        acao: 'reembolso.recusado',
        detalhe: null,
        motivo: 'Sem permissão',
        autor: { nome: 'aj', tipo: 'equipe' },
        recusa: true,
      },
      { titulo: 'reembolso recusado', detalhe: 'Sem permissão', origem: 'equipe', tom: 'erro' },
    ],
  ])('store %j', (e, esperado) => {
    expect(entradaLoja(e)).toMatchObject(esperado);
  });

  it('"Só problemas" on the store keeps only refused actions; the search reads title, detail, who', () => {
    const lista = lerLogs(
      {
        eventos: [
          { id: 1, rotulo: 'A', acao: 'x', autor: { nome: 'Bia' } },
          { id: 2, rotulo: 'B', acao: 'y', recusa: true, motivo: 'Sem saldo' },
        ],
      },
      'loja',
    );
    expect(filtrarLogs(lista, true, '').map((e) => e.id)).toEqual(['2']);
    expect(filtrarLogs(lista, false, 'bia').map((e) => e.id)).toEqual(['1']);
    expect(filtrarLogs(lista, false, 'SALDO').map((e) => e.id)).toEqual(['2']);
  });

  it('before/after: one row per field of either side; non-text values as compact JSON', () => {
    const e = entradaRobux({
      antes: { precoPorMil: 32.5, limites: { max: 40000 }, nome: '<b>x</b>' },
      depois: { precoPorMil: 34.9, novo: true },
    });
    expect(mudancas(e)).toEqual([
      { campo: 'precoPorMil', antes: '32.5', depois: '34.9' },
      { campo: 'limites', antes: '{"max":40000}', depois: '—' },
      { campo: 'nome', antes: '<b>x</b>', depois: '—' },
      { campo: 'novo', antes: '—', depois: 'true' },
    ]);
  });

  it('the store read starts n × 24 h ago', () => {
    const agora = Date.parse('2026-03-10T12:00:00Z');
    expect(desdeDoPeriodo('7d', agora)).toBe('2026-03-03T12:00:00.000Z');
    expect(desdeDoPeriodo('1d', agora)).toBe('2026-03-09T12:00:00.000Z');
  });
});
