import { describe, expect, it } from 'vitest';
import {
  dinheiroSalvo,
  lerRecuperar,
  lerResultados,
  mostrarNumeros,
  pctMenorFaixa,
  proximaFaixa,
} from './recuperar';

describe('recovery record', () => {
  it('values are clamped to the record ranges', () => {
    const r = lerRecuperar(
      {
        chance: 250,
        validadeMin: 0,
        limite: { vezes: 99, dias: 0 },
        faixas: [
          { deRobux: 1000, pct: 80 },
          { deRobux: -5, pct: 0 },
        ],
        pix: { ativo: true, minutos: 5000, validadeHoras: 0.2 },
        motivos: [1, 2, 3, 4, 5, 6].map((n) => ({ id: `m${n}`, rotulo: `M${n}`, acao: 'oferta' })),
      },
      false,
    );
    expect(r).toMatchObject({ chance: 100, validadeMin: 1, vezes: 20, dias: 1 });
    expect(r.pix).toEqual({ ativo: true, minutos: 1440, validadeHoras: 1 });
    expect(r.faixas).toEqual([
      { de: 1000, pct: 50 },
      { de: 0, pct: 1 },
    ]);
    expect(r.motivos).toHaveLength(5);
  });

  it('the store reads tiers in reais, the Robux bot in Robux', () => {
    const v = { faixas: [{ deReais: 50, deRobux: 9000, pct: 5 }] };
    expect(lerRecuperar(v, true).faixas[0]?.de).toBe(50);
    expect(lerRecuperar(v, false).faixas[0]?.de).toBe(9000);
  });

  it.each([
    [{ recuperadas: 0, motivos: [] }, false],
    [{ recuperadas: 1, motivos: [] }, true],
    [{ recuperadas: 0, motivos: [{ motivo: 'Achei caro', pct: 60 }] }, true],
  ])('figures for %j: %s', (v, esperado) => {
    expect(mostrarNumeros(lerResultados(v))).toBe(esperado);
  });

  it('preview and tier helpers', () => {
    const faixas = [
      { de: 500, pct: 12 },
      { de: 100, pct: 7 },
    ];
    expect(pctMenorFaixa(faixas)).toBe(7);
    expect(pctMenorFaixa([])).toBe(0);
    expect(proximaFaixa([{ de: 1000, pct: 48 }], false)).toEqual({ de: 6000, pct: 50 });
    expect(proximaFaixa([{ de: 50, pct: 5 }], true)).toEqual({ de: 150, pct: 10 });
    expect(dinheiroSalvo(1234.5)).toBe('R$ 1.234,50');
  });
});
