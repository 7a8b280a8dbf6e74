import { cleanup, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('../../core/ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { limpar } from '../../core/cache';
import { Raiz } from '../../core/Raiz';

// The page's update state outlives each render; a day apart, every case gets its own check.
let dia = 0;
beforeEach(() => {
  limpar();
  localStorage.clear();
  dia += 1;
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 11, dia));
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

it.each([
  [
    'sign-in',
    { status: 401, corpo: { error: { code: 'NAO_AUTORIZADO', message: 'Entre de novo.' } } },
  ],
  ['offline', new Error('SEM_CONEXAO')],
])('the banner stands above the %s screen', async (_fase, perfil) => {
  ponte.invoke.mockReset();
  ponte.invoke.mockImplementation((comando) => {
    if (comando === 'api')
      return perfil instanceof Error ? Promise.reject(perfil) : Promise.resolve(perfil);
    if (comando === 'verificar_atualizacao')
      return Promise.resolve({ versao: '0.8.54', notas: null });
    if (comando === 'config_app') return Promise.resolve({ versao: '0.8.53', teste: false });
    return Promise.resolve(null);
  });
  const { container } = render(<Raiz />);
  await vi.waitFor(() =>
    expect(ponte.invoke.mock.calls.filter((c) => c[0] === 'verificar_atualizacao')).toHaveLength(1),
  );
  const texto = await screen.findByText('Versão 0.8.54 da Kora disponível.');
  await screen.findByRole('heading', { level: 1 });
  const banner = texto.closest('[data-guia="banner-atualizacao"]');
  expect(banner).toBe(container.firstElementChild);
  expect(banner?.nextElementSibling?.className).toMatch(/tela-(entrar|offline)/);
});
