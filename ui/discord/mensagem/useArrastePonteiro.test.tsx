import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Dialogo } from '../../kit/Dialogo';
import { moverItem } from './modelo';
import { useArrastePonteiro } from './useArrastePonteiro';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

let ordem: string[] = [];
function Lista() {
  const [itens, setItens] = useState(['a', 'b', 'c']);
  ordem = itens;
  const { linha, alca } = useArrastePonteiro({
    quantidade: itens.length,
    aoMover: (de, para) => setItens(moverItem(itens, de, para)),
  });
  return (
    <ul>
      {itens.map((t, i) => (
        <li key={t} ref={linha(i)} data-item={t}>
          <button type="button" aria-label={`mover ${t}`} {...alca(i)} />
        </li>
      ))}
    </ul>
  );
}

// Rows of 40 px at y = 0, 50, 100.
function caixas() {
  for (const el of document.querySelectorAll<HTMLElement>('li')) {
    const i = ['a', 'b', 'c'].indexOf(el.dataset.item ?? '');
    el.getBoundingClientRect = () =>
      ({ left: 0, right: 300, top: i * 50, bottom: i * 50 + 40 }) as DOMRect;
  }
}

function ponteiro(tipo: string, alvo: Element | Window, y: number) {
  const e = new MouseEvent(tipo, { bubbles: true, clientX: 10, clientY: y, button: 0 });
  fireEvent(alvo, e);
}

describe('pointer drag list', () => {
  it('Arrow Up / Down on a handle moves one place and keeps the focus on it', () => {
    render(<Lista />);
    fireEvent.keyDown(screen.getByRole('button', { name: 'mover a' }), { key: 'ArrowDown' });
    expect(ordem).toEqual(['b', 'a', 'c']);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'mover a' }));
    fireEvent.keyDown(screen.getByRole('button', { name: 'mover b' }), { key: 'ArrowUp' });
    expect(ordem).toEqual(['b', 'a', 'c']);
  });

  it('a drag past the rows glides for 200 ms, then moves', async () => {
    vi.useFakeTimers();
    render(<Lista />);
    caixas();
    const a = screen.getByRole('button', { name: 'mover a' });
    ponteiro('pointerdown', a, 20);
    ponteiro('pointermove', window, 23);
    expect(document.querySelector('li.arrastando')).toBeNull();
    ponteiro('pointermove', window, 130);
    expect(document.querySelector('li.arrastando')?.getAttribute('data-item')).toBe('a');
    ponteiro('pointerup', window, 130);
    expect(ordem).toEqual(['a', 'b', 'c']);
    await act(() => {
      vi.advanceTimersByTime(200);
    });
    expect(ordem).toEqual(['b', 'c', 'a']);
  });

  it('Escape during a drag sends the row home', async () => {
    vi.useFakeTimers();
    render(<Lista />);
    caixas();
    ponteiro('pointerdown', screen.getByRole('button', { name: 'mover c' }), 120);
    ponteiro('pointermove', window, 10);
    fireEvent.keyDown(document, { key: 'Escape' });
    await act(() => {
      vi.advanceTimersByTime(400);
    });
    ponteiro('pointerup', window, 10);
    expect(ordem).toEqual(['a', 'b', 'c']);
    expect(document.querySelector('li.arrastando')).toBeNull();
  });
});

describe('pointer drag inside a dialog', () => {
  it('Escape during a drag sends the row home and leaves the dialog open', async () => {
    vi.useFakeTimers();
    const fechar = vi.fn();
    render(
      <Dialogo titulo="Janela" aoFechar={fechar}>
        <Lista />
      </Dialogo>,
    );
    caixas();
    ponteiro('pointerdown', screen.getByRole('button', { name: 'mover c' }), 120);
    ponteiro('pointermove', window, 10);
    fireEvent.keyDown(document, { key: 'Escape' });
    await act(() => {
      vi.advanceTimersByTime(200);
    });
    expect(ordem).toEqual(['a', 'b', 'c']);
    expect(fechar).not.toHaveBeenCalled();
    // With the drag over, Escape is the dialog's again.
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(fechar).toHaveBeenCalledTimes(1);
  });
});
