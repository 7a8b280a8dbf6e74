import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({ invoke: vi.fn() }));
vi.mock('../../core/ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { limpar } from '../../core/cache';
import { ContextoBot } from '../../core/navegacao/contextoBot';
import { CampoLinhaEmoji } from './CampoLinhaEmoji';
import { CampoTexto } from './CampoTexto';

const noBot = (c: ComponentChildren) => (
  <ContextoBot.Provider value={{ assinatura: 'a' }}>{c}</ContextoBot.Provider>
);

let valor = '';
function Campo({ inicial, maximo }: { inicial: string; maximo?: number }) {
  const [v, setV] = useState(inicial);
  valor = v;
  return <CampoTexto rotulo="Texto" valor={v} aoMudar={setV} maximo={maximo} />;
}

beforeEach(() => {
  limpar();
  ponte.invoke.mockResolvedValue({ status: 200, corpo: { data: [] } });
});
afterEach(cleanup);

const area = () => screen.getByRole<HTMLTextAreaElement>('textbox', { name: 'Texto' });

describe('formatted text field', () => {
  it('toolbar hidden until "Aa"; tooltips switch', () => {
    render(<Campo inicial="" />);
    expect(screen.queryByRole('toolbar')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Formatação: negrito, título, lista…' }));
    expect(screen.getByRole('toolbar')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Esconder a formatação' })).toBeTruthy();
    expect(area().style.minHeight).toBe('140px');
  });

  it('a tool wraps the selection, keeps the focus and selects the inner text', () => {
    render(<Campo inicial="oi mundo" />);
    fireEvent.click(screen.getByRole('button', { name: /^Formatação/ }));
    area().focus();
    area().setSelectionRange(3, 8);
    fireEvent.click(screen.getByRole('button', { name: 'Negrito (**texto**)' }));
    expect(valor).toBe('oi **mundo**');
    expect(document.activeElement).toBe(area());
    expect([area().selectionStart, area().selectionEnd]).toEqual([5, 10]);
    fireEvent.click(screen.getByRole('button', { name: 'Negrito (**texto**)' }));
    expect(valor).toBe('oi mundo');
  });

  it('results are cut to the maximum', () => {
    render(<Campo inicial="abcdefgh" maximo={10} />);
    fireEvent.click(screen.getByRole('button', { name: /^Formatação/ }));
    area().setSelectionRange(0, 8);
    fireEvent.click(screen.getByRole('button', { name: 'Riscado (~~texto~~)' }));
    expect(valor).toBe('~~abcdefgh');
  });

  it("emoji button only inside a bot's pages; the emoji lands at the caret", () => {
    render(<Campo inicial="ab" />);
    fireEvent.click(screen.getByRole('button', { name: /^Formatação/ }));
    expect(screen.queryByRole('button', { name: 'Escolher emoji' })).toBeNull();
    cleanup();
    render(noBot(<Campo inicial="ab" />));
    fireEvent.click(screen.getByRole('button', { name: /^Formatação/ }));
    area().focus();
    area().setSelectionRange(1, 1);
    fireEvent.select(area());
    fireEvent.click(screen.getByRole('button', { name: 'Escolher emoji' }));
    fireEvent.click(screen.getByRole('button', { name: '🔥' }));
    expect(valor).toBe('a🔥b');
  });
});

describe('single-line field with emoji', () => {
  it('emoji inserted at the caret, cut to the maximum; no button outside a bot', () => {
    let v = '';
    function Linha() {
      const [x, setX] = useState('abc');
      v = x;
      return <CampoLinhaEmoji rotulo="Rótulo" valor={x} aoMudar={setX} maximo={4} />;
    }
    render(noBot(<Linha />));
    const input = screen.getByRole<HTMLInputElement>('textbox', { name: 'Rótulo' });
    input.setSelectionRange(0, 0);
    fireEvent.select(input);
    fireEvent.click(screen.getByRole('button', { name: 'Escolher emoji' }));
    fireEvent.click(screen.getByRole('button', { name: '✅' }));
    expect(v).toBe('✅abc');
    cleanup();
    render(<CampoLinhaEmoji rotulo="Rótulo" valor="" aoMudar={() => undefined} />);
    expect(screen.queryByRole('button', { name: 'Escolher emoji' })).toBeNull();
  });
});
