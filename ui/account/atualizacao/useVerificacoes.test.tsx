import { act, cleanup, render } from '@testing-library/preact';
import { afterEach, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({ ouvintes: new Map<string, (p: unknown) => void>() }));
vi.mock('../../core/ponte', () => ({
  invoke: () => Promise.resolve(null),
  listen: (evento: string, f: (p: unknown) => void) => {
    ponte.ouvintes.set(evento, f);
    return () => ponte.ouvintes.delete(evento);
  },
}));

import type { Atualizacao } from './estado';
import { useVerificacoesAtualizacao } from './useVerificacoes';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

it('checks at start, every 15 min, on focus and on becoming visible; relays progress', () => {
  vi.useFakeTimers();
  const fonte = { verificar: vi.fn(() => Promise.resolve()), aoProgresso: vi.fn() };
  function Sonda() {
    useVerificacoesAtualizacao(fonte as unknown as Atualizacao);
    return null;
  }
  const { unmount } = render(<Sonda />);
  expect(fonte.verificar).toHaveBeenCalledTimes(1);
  vi.advanceTimersByTime(15 * 60_000);
  expect(fonte.verificar).toHaveBeenCalledTimes(2);
  window.dispatchEvent(new Event('focus'));
  expect(fonte.verificar).toHaveBeenCalledTimes(3);
  document.dispatchEvent(new Event('visibilitychange'));
  expect(fonte.verificar).toHaveBeenCalledTimes(4);
  ponte.ouvintes.get('atualizacao-progresso')?.({ baixado: 1, total: 2, fase: 'baixando' });
  expect(fonte.aoProgresso).toHaveBeenCalledWith({ baixado: 1, total: 2, fase: 'baixando' });
  void act(() => unmount());
  window.dispatchEvent(new Event('focus'));
  expect(fonte.verificar).toHaveBeenCalledTimes(4);
  expect(ponte.ouvintes.size).toBe(0);
});
