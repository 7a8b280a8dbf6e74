import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it } from 'vitest';
import { BarrasDiarias, Grafico } from './Grafico';
import {
  alturaDoValor,
  barras,
  barrasDiarias,
  caminhoLinha,
  indiceSob,
  indicesRotulos,
  pontos,
  posicaoDica,
  ultimosDias,
} from './grafico';

afterEach(cleanup);

describe('period chart geometry', () => {
  it.each([
    [0, 10, 174],
    [10, 10, 14],
    [5, 10, 94],
    [3, 1, 174 - 3 * 160], // max is the caller's: values are not clamped
  ])('value %s of max %s sits at y %s', (v, max, y) => {
    expect(alturaDoValor(v, max)).toBeCloseTo(y, 9);
  });

  it('a lone point sits in the middle; an all-small series scales to max 1', () => {
    expect(pontos([0.5])).toEqual([{ x: 300, y: 94 }]);
  });

  it.each([
    // Peak in the middle: the tangent there is 0 (slope changes sign).
    [[0, 10, 5], 'M0 174 C100 120.7 200 14 300 14 C400 14 500 67.3 600 94'],
    // α² + β² = 26 on the first segment: both tangents scaled by 3 ÷ √26.
    [[0, 1, 10], 'M0 174 C100 170.9 200 173.7 300 158 C400 142.3 500 62 600 14'],
    // A flat run stays flat (both tangents 0), no overshoot.
    [[4, 4, 8], 'M0 94 C100 94 200 94 300 94 C400 94 500 40.7 600 14'],
  ])('line through %j', (valores, caminho) => {
    expect(caminhoLinha(pontos(valores))).toBe(caminho);
  });

  it('bars fill 0.68 of their slot, 3 units at least above 0 and 2 when empty', () => {
    const [vazia, pequena, cheia] = barras([0, 1, 100]);
    expect(vazia).toMatchObject({ x: 32, largura: 136, altura: 2, y: 172 });
    expect(pequena).toMatchObject({ x: 232, altura: 3, y: 171 });
    expect(cheia?.altura).toBeCloseTo(160, 9);
    expect(cheia?.y).toBeCloseTo(14, 9);
  });

  it.each([
    [30, [0, 5, 10, 15, 20, 25, 29]],
    [24, [0, 4, 8, 12, 16, 20, 23]],
    [7, [0, 2, 4, 6]],
    [6, [0, 1, 2, 3, 4, 5]],
    [1, [0]],
    [0, []],
  ])('with %i values the axis labels %j', (n, indices) => {
    expect(indicesRotulos(n)).toEqual(indices);
  });

  it.each([
    [0, 12],
    [30, 12],
    [300, 50],
    [590, 88],
    [600, 88],
  ])('tip at x %s stands at %s %%', (x, pct) => {
    expect(posicaoDica(x)).toBe(pct);
  });

  it.each<[number, number, 'linha' | 'barras', number]>([
    [0, 5, 'linha', 0],
    [80, 5, 'linha', 1], // nearest of 0, 150, 300…
    [599, 5, 'linha', 4],
    [119, 5, 'barras', 0], // slots of 120
    [120, 5, 'barras', 1],
    [700, 5, 'barras', 4],
  ])('pointer at %s over %i values (%s) marks %i', (x, n, modo, i) => {
    expect(indiceSob(x, n, modo)).toBe(i);
  });
});

describe('daily bars', () => {
  it('fills the last n local days ending today, days without data as 0', () => {
    const agora = new Date(2026, 2, 10, 15, 30);
    const dias = ultimosDias(
      4,
      [
        { dia: '2026-03-08', total: 20, quantidade: 1 },
        { dia: '2026-03-10T09:00:00', total: 5, quantidade: 1 },
        { dia: '2026-03-10T11:00:00', total: 7, quantidade: 2 },
        { dia: '2026-02-01', total: 99 }, // outside the window
      ],
      agora,
    );
    expect(dias.map((d) => [d.data.getDate(), d.total, d.quantidade])).toEqual([
      [7, 0, undefined],
      [8, 20, 1],
      [9, 0, undefined],
      [10, 12, 3],
    ]);
  });

  it('crosses a month end by calendar days', () => {
    const dias = ultimosDias(3, [], new Date(2026, 2, 1, 0, 5));
    expect(dias.map((d) => `${d.data.getMonth() + 1}/${d.data.getDate()}`)).toEqual([
      '2/27',
      '2/28',
      '3/1',
    ]);
  });

  it('bar heights: total ÷ max × 36, at least 1.5 above 0, 0.6 at 0', () => {
    expect(barrasDiarias([0, 1, 100]).map((b) => b.altura)).toEqual([0.6, 1.5, 36]);
  });

  it('today is highlighted and every day has its tooltip', () => {
    const dias = ultimosDias(3, [{ dia: '2026-03-09', total: 10 }], new Date(2026, 2, 10));
    const { container } = render(
      <BarrasDiarias
        dias={dias}
        dica={(d) => `${d.data.getDate()}: ${d.total}`}
        rotulo="Vendas dos últimos 3 dias"
      />,
    );
    const rects = container.querySelectorAll('rect');
    expect([...rects].map((r) => r.classList.contains('realce'))).toEqual([false, false, true]);
    expect([...rects].map((r) => r.querySelector('title')?.textContent)).toEqual([
      '8: 0',
      '9: 10',
      '10: 0',
    ]);
    expect(screen.getByRole('img', { name: 'Vendas dos últimos 3 dias' })).toBeTruthy();
  });
});

describe('period chart', () => {
  const comum = {
    rotulos: ['01/03', '02/03', '03/03'],
    formatar: (v: number) => `${v} Robux`,
    rotulo: 'Robux entregues',
    vazio: 'Nada ainda',
  };

  it('an all-zero series shows the empty text instead of a flat chart', () => {
    const { container } = render(<Grafico {...comum} valores={[0, 0, 0]} modo="linha" />);
    expect(container.querySelector('svg')).toBeNull();
    expect(screen.getByText('Nada ainda')).toBeTruthy();
  });

  it('stands in a table of every value for assistive technology', () => {
    render(<Grafico {...comum} valores={[0, 10, 5]} modo="barras" />);
    const tabela = screen.getByRole('table', { name: 'Robux entregues' });
    expect([...tabela.querySelectorAll('tr')].map((tr) => tr.textContent)).toEqual([
      '01/030 Robux',
      '02/0310 Robux',
      '03/035 Robux',
    ]);
  });

  it('the keyboard moves the tip like the pointer; the last bar is highlighted', () => {
    const { container } = render(<Grafico {...comum} valores={[0, 10, 5]} modo="barras" />);
    const area = screen.getByRole('group', { name: 'Robux entregues' });
    expect(container.querySelectorAll('rect.realce')).toHaveLength(1);
    expect(container.querySelectorAll('rect')[2]?.classList.contains('realce')).toBe(true);
    fireEvent.keyDown(area, { key: 'ArrowLeft' });
    const dica = container.querySelector('.grafico-dica');
    expect(dica?.textContent).toBe('10 Robux02/03');
    expect((dica as HTMLElement).style.left).toBe('50%');
    fireEvent.keyDown(area, { key: 'Home' });
    expect((container.querySelector('.grafico-dica') as HTMLElement).style.left).toBe(
      '16.666666666666664%',
    );
  });
});
