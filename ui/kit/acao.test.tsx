import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DURACAO_SUCESSO_MS, useAcao } from './acao';
import { LinhaStatus } from './LinhaStatus';

let resultado: boolean | undefined;

function Tela({ acao }: { acao: () => Promise<unknown> }) {
  const a = useAcao();
  return (
    <div>
      <button
        type="button"
        disabled={a.ocupado}
        onClick={() => void a.rodar(acao, 'Salvo.').then((ok) => (resultado = ok))}
      >
        Salvar
      </button>
      <LinhaStatus erro={a.erro} sucesso={a.sucesso} />
      <span data-testid="sucesso">{a.sucesso ?? ''}</span>
    </div>
  );
}

async function clicar() {
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name: 'Salvar' }));
    await Promise.resolve();
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  resultado = undefined;
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('useAcao', () => {
  it('shows the success text for 3.5 s and reports success', async () => {
    render(<Tela acao={() => Promise.resolve()} />);
    await clicar();
    expect(resultado).toBe(true);
    expect(screen.getByTestId('sucesso').textContent).toBe('Salvo.');
    expect(screen.getByRole('status').textContent).toBe('Salvo.');
    await act(() => void vi.advanceTimersByTime(DURACAO_SUCESSO_MS - 1));
    expect(screen.getByTestId('sucesso').textContent).toBe('Salvo.');
    await act(() => void vi.advanceTimersByTime(1));
    expect(screen.getByTestId('sucesso').textContent).toBe('');
    // The status line lets the text slide out before removing it.
    await act(() => void vi.advanceTimersByTime(500));
    expect(screen.getByRole('status').textContent).toBe('');
  });

  it.each([
    [new Error('Sem conexão com a Kora.'), 'Sem conexão com a Kora.'],
    [{ message: 'Alguém salvou antes.' }, 'Alguém salvou antes.'],
    ['texto solto', 'texto solto'],
    [404, '404'],
  ])('failure %o shows %s as an alert and reports failure', async (erro, texto) => {
    const acao = async () => {
      await Promise.resolve();
      // Screens may reject with anything; the runner must cope.
      // eslint-disable-next-line @typescript-eslint/only-throw-error
      throw erro;
    };
    render(<Tela acao={acao} />);
    await clicar();
    expect(resultado).toBe(false);
    expect(screen.getByRole('alert').textContent).toBe(texto);
    expect(screen.getByTestId('sucesso').textContent).toBe('');
  });

  it('is busy while running and clears the previous error on a new run', async () => {
    let terminar: () => void = () => undefined;
    let falhar = true;
    const acao = () =>
      falhar
        ? Promise.reject(new Error('Não deu.'))
        : new Promise<void>((resolve) => {
            terminar = resolve;
          });
    render(<Tela acao={acao} />);
    await clicar();
    expect(screen.getByRole('alert').textContent).toBe('Não deu.');

    falhar = false;
    resultado = undefined;
    await clicar();
    const botao = screen.getByRole('button', { name: 'Salvar' });
    expect(botao).toHaveProperty('disabled', true);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(resultado).toBeUndefined();

    await act(async () => {
      terminar();
      await Promise.resolve();
    });
    expect(botao).toHaveProperty('disabled', false);
    expect(resultado).toBe(true);
  });
});
