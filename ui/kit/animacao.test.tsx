import type { Signal } from '@preact/signals';
import { act, cleanup, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DURACAO_CONTAGEM_MS, DURACAO_DINHEIRO_MS, suavizar } from './animacao';
import { Figura, TotalDinheiro } from './Figura';
import { movimentoReduzido } from './movimento';
import { useIntervalo, useTemporizador } from './tempo';

const reduzido = movimentoReduzido as Signal<boolean>;
const NBSP = '\u00a0';

beforeEach(() => {
  vi.useFakeTimers();
  reduzido.value = false;
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const texto = (id: string) => screen.getByTestId(id).textContent;
const avancar = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

describe('figures', () => {
  it('ease-out cubic', () => {
    expect([suavizar(0), suavizar(0.5), suavizar(1), suavizar(2)]).toEqual([0, 0.875, 1, 1]);
  });

  it('count up from 0 the first time only, "—" while unknown', async () => {
    const { rerender } = render(
      <p data-testid="f">
        <Figura valor={null} />
      </p>,
    );
    expect(texto('f')).toBe('—');
    rerender(
      <p data-testid="f">
        <Figura valor={1000} />
      </p>,
    );
    await avancar(16);
    const inicio = Number(texto('f')?.replace('.', ''));
    expect(inicio).toBeLessThan(1000);
    await avancar(DURACAO_CONTAGEM_MS / 2);
    const meio = Number(texto('f')?.replace('.', ''));
    expect(meio).toBeGreaterThan(inicio);
    expect(meio).toBeLessThan(1000);
    await avancar(DURACAO_CONTAGEM_MS);
    expect(texto('f')).toBe('1.000');

    rerender(
      <p data-testid="f">
        <Figura valor={1500} />
      </p>,
    );
    await avancar(16);
    expect(texto('f')).toBe('1.500');
  });

  it('land at once under reduced motion', async () => {
    reduzido.value = true;
    render(
      <p data-testid="f">
        <Figura valor={42} />
      </p>,
    );
    await avancar(0);
    expect(texto('f')).toBe('42');
  });

  it('money totals slide between values', async () => {
    const { rerender } = render(
      <p data-testid="t">
        <TotalDinheiro valor={19.9} />
      </p>,
    );
    expect(texto('t')).toBe(`R$${NBSP}19,90`);
    rerender(
      <p data-testid="t">
        <TotalDinheiro valor={199} />
      </p>,
    );
    await avancar(DURACAO_DINHEIRO_MS / 2);
    expect(texto('t')).not.toBe(`R$${NBSP}199,00`);
    await avancar(DURACAO_DINHEIRO_MS);
    expect(texto('t')).toBe(`R$${NBSP}199,00`);
  });
});

describe('timers', () => {
  it('stop when the component unmounts', async () => {
    const batidas = vi.fn();
    const disparos = vi.fn();
    function Relogio({ ms }: { ms: number | null }) {
      useIntervalo(batidas, ms);
      const t = useTemporizador();
      t.agendar(disparos, 1000);
      return null;
    }
    const { rerender, unmount } = render(<Relogio ms={100} />);
    await avancar(350);
    expect(batidas).toHaveBeenCalledTimes(3);
    rerender(<Relogio ms={null} />);
    await avancar(500);
    expect(batidas).toHaveBeenCalledTimes(3);
    unmount();
    await avancar(5000);
    expect(disparos).not.toHaveBeenCalled();
  });
});
