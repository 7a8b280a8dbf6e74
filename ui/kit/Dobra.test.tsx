import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, expect, it } from 'vitest';
import { Dobra } from './Dobra';

afterEach(cleanup);

it('folded content is inert until the head opens it', () => {
  render(
    <Dobra cabeca={(aberto) => (aberto ? 'Precisa de você' : 'Precisa de você · 2')}>
      <button type="button">Ver pedidos</button>
    </Dobra>,
  );
  const cabeca = screen.getByRole('button', { name: /Precisa de você · 2/ });
  const corpo = document.getElementById(cabeca.getAttribute('aria-controls') ?? '');
  expect(cabeca.getAttribute('aria-expanded')).toBe('false');
  expect(corpo?.hasAttribute('inert')).toBe(true);

  fireEvent.click(cabeca);
  expect(cabeca.getAttribute('aria-expanded')).toBe('true');
  expect(cabeca.textContent).toBe('Precisa de você');
  expect(corpo?.hasAttribute('inert')).toBe(false);

  fireEvent.click(cabeca);
  expect(corpo?.hasAttribute('inert')).toBe(true);
});
