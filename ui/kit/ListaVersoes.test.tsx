import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, expect, it } from 'vitest';
import { ListaVersoes } from './ListaVersoes';

afterEach(() => cleanup());

function Lista() {
  const [escolhida, setEscolhida] = useState('2.0.0');
  return (
    <ListaVersoes
      rotulo="Versões"
      itens={[
        { versao: '3.0.0', data: '2026-11-20', marcas: [{ texto: 'nova', destaque: true }] },
        { versao: '2.0.0', data: '2026-10-02' },
        { versao: '1.0.0' },
      ]}
      escolhida={escolhida}
      aoEscolher={setEscolhida}
    />
  );
}

const escolhida = () => screen.getByRole('option', { selected: true }).getAttribute('data-versao');

it('keys move the choice without wrapping, and the chosen option holds focus and the tab stop', () => {
  render(<Lista />);
  const caixa = screen.getByRole('listbox', { name: 'Versões' });
  expect(screen.getByRole('option', { name: /^3\.0\.0/ }).textContent).toBe('3.0.020 nov 2026nova');
  for (const [tecla, versao] of [
    ['ArrowUp', '3.0.0'],
    ['ArrowUp', '3.0.0'],
    ['End', '1.0.0'],
    ['ArrowDown', '1.0.0'],
    ['Home', '3.0.0'],
    ['ArrowDown', '2.0.0'],
  ] as const) {
    fireEvent.keyDown(caixa, { key: tecla });
    expect(escolhida()).toBe(versao);
    expect(document.activeElement?.getAttribute('data-versao')).toBe(versao);
  }
  expect(screen.getAllByRole('option').map((o) => o.tabIndex)).toEqual([-1, 0, -1]);
});
