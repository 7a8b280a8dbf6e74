import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it } from 'vitest';
import { Confirmar } from './Confirmar';
import { Dialogo } from './Dialogo';
import { dialogoAberto } from './pilha';

afterEach(cleanup);

function Tela() {
  const [primeiro, setPrimeiro] = useState(false);
  const [segundo, setSegundo] = useState(false);
  return (
    <div>
      <button type="button" onClick={() => setPrimeiro(true)}>
        Abrir
      </button>
      {primeiro ? (
        <Dialogo titulo="Primeiro" aoFechar={() => setPrimeiro(false)}>
          <input type="text" aria-label="Nome" data-autofoco />
          <button type="button" onClick={() => setSegundo(true)}>
            Mais
          </button>
        </Dialogo>
      ) : null}
      {segundo ? (
        <Dialogo titulo="Segundo" aoFechar={() => setSegundo(false)}>
          <button type="button">Ok</button>
        </Dialogo>
      ) : null}
    </div>
  );
}

const ativo = () => document.activeElement;
const esc = () => fireEvent.keyDown(ativo() ?? document.body, { key: 'Escape' });

describe('Dialogo', () => {
  it('is a labelled modal that takes the focus and gives it back', () => {
    render(<Tela />);
    const abrir = screen.getByRole('button', { name: 'Abrir' });
    abrir.focus();
    fireEvent.click(abrir);
    const dialogo = screen.getByRole('dialog', { name: 'Primeiro' });
    expect(dialogo.getAttribute('aria-modal')).toBe('true');
    expect(ativo()).toBe(screen.getByRole('textbox', { name: 'Nome' }));
    fireEvent.click(screen.getByRole('button', { name: 'Fechar' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(ativo()).toBe(abrir);
  });

  it('Escape closes only the top-most dialog', () => {
    render(<Tela />);
    fireEvent.click(screen.getByRole('button', { name: 'Abrir' }));
    const mais = screen.getByRole('button', { name: 'Mais' });
    mais.focus();
    fireEvent.click(mais);
    expect(screen.getAllByRole('dialog')).toHaveLength(2);

    esc();
    expect(screen.queryByRole('dialog', { name: 'Segundo' })).toBeNull();
    expect(screen.getByRole('dialog', { name: 'Primeiro' })).toBeTruthy();
    expect(ativo()).toBe(mais);
    expect(dialogoAberto()).toBe(true);

    esc();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(dialogoAberto()).toBe(false);
  });

  it('keeps Tab inside the box', () => {
    render(<Tela />);
    fireEvent.click(screen.getByRole('button', { name: 'Abrir' }));
    const fechar = screen.getByRole('button', { name: 'Fechar' });
    const mais = screen.getByRole('button', { name: 'Mais' });
    mais.focus();
    fireEvent.keyDown(mais, { key: 'Tab' });
    expect(ativo()).toBe(fechar);
    fireEvent.keyDown(fechar, { key: 'Tab', shiftKey: true });
    expect(ativo()).toBe(mais);
    // Focus that escapes anyway (e.g. a click outside) is pulled back in.
    screen.getByRole('button', { name: 'Abrir', hidden: true }).focus();
    expect(screen.getByRole('dialog').contains(ativo())).toBe(true);
  });

  it('a press on the backdrop closes, a press inside does not', () => {
    render(<Tela />);
    fireEvent.click(screen.getByRole('button', { name: 'Abrir' }));
    const dialogo = screen.getByRole('dialog');
    fireEvent.mouseDown(dialogo);
    expect(screen.queryByRole('dialog')).not.toBeNull();
    fireEvent.mouseDown(dialogo.parentElement as HTMLElement);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('Confirmar', () => {
  function ComConfirmar({ acao }: { acao: () => Promise<void> }) {
    const [aberto, setAberto] = useState(true);
    return aberto ? (
      <Confirmar
        titulo="Apagar o produto?"
        rotuloConfirmar="Apagar"
        perigo
        aoConfirmar={acao}
        aoFechar={() => setAberto(false)}
      >
        Isso não dá pra desfazer.
      </Confirmar>
    ) : (
      <p>fechado</p>
    );
  }

  it('stays open with the failure text, closes on success', async () => {
    let falhar = true;
    render(
      <ComConfirmar
        acao={() => (falhar ? Promise.reject(new Error('Produto em uso.')) : Promise.resolve())}
      />,
    );
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Apagar' }));
      await Promise.resolve();
    });
    expect(screen.getByRole('alert').textContent).toBe('Produto em uso.');
    expect(screen.getByRole('dialog', { name: 'Apagar o produto?' })).toBeTruthy();

    falhar = false;
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Apagar' }));
      await Promise.resolve();
    });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByText('fechado')).toBeTruthy();
  });
});
