import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { BannerAtualizacao } from './Banner';
import { criarAtualizacao } from './estado';

afterEach(cleanup);

function montar(instalar: () => Promise<unknown>) {
  const comando = vi.fn((nome: string) =>
    nome === 'instalar_atualizacao'
      ? instalar()
      : Promise.resolve({ versao: '0.8.54', notas: null }),
  );
  const a = criarAtualizacao({ comando, agora: () => 0, oculta: () => false });
  render(<BannerAtualizacao fonte={a} />);
  return { a, comando };
}

describe('update banner', () => {
  it('offers the version; "Depois" hides it', async () => {
    const { a } = montar(() => Promise.resolve(null));
    await act(() => a.verificar());
    expect(screen.getByText('Versão 0.8.54 da Kora disponível.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Depois' }));
    expect(screen.queryByText(/Versão 0.8.54/)).toBeNull();
  });

  it('while downloading: percentage and bar only with a known total, "Depois" hidden', async () => {
    const { a } = montar(() => new Promise(() => undefined));
    await act(() => a.verificar());
    fireEvent.click(screen.getByRole('button', { name: 'Atualizar agora' }));
    await act(() => a.aoProgresso({ baixado: 100, total: null, fase: 'baixando' }));
    expect(screen.getByRole('status').textContent).toBe('Baixando a versão 0.8.54…');
    expect(screen.queryByRole('progressbar')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Depois' })).toBeNull();
    const botao = screen.getByRole<HTMLButtonElement>('button', { name: 'Atualizando…' });
    expect(botao.disabled).toBe(true);

    await act(() => a.aoProgresso({ baixado: 250, total: 1000, fase: 'baixando' }));
    expect(screen.getByRole('status').textContent).toBe('Baixando a versão 0.8.54… 25%');
    const barra = screen.getByRole('progressbar');
    expect(barra.getAttribute('aria-valuenow')).toBe('25');
    expect((barra.firstElementChild as HTMLElement).style.width).toBe('25%');
  });

  it('a failure shows the error and "Tentar de novo"', async () => {
    const { a } = montar(() => Promise.reject(new Error('x')));
    await act(() => a.verificar());
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Atualizar agora' }));
      await Promise.resolve();
    });
    expect(
      screen.getByText('Não deu pra baixar a atualização. Confira a internet e tente de novo.'),
    ).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Tentar de novo' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Depois' })).toBeTruthy();
  });
});
