import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import type { ComponentChildren } from 'preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import { ContextoBot } from '../../core/navegacao/contextoBot';
import { posicaoPainel, SeletorEmoji } from './SeletorEmoji';
import { servico } from '../../testes/servicoFalso';

const EMOJIS = '/dashboard/assinaturas/loja%201%2F2/emojis';
const ID = '123456789012345678';

function noBot(children: ComponentChildren) {
  return <ContextoBot.Provider value={{ assinatura: 'loja 1/2' }}>{children}</ContextoBot.Provider>;
}

beforeEach(() => {
  limpar();
  localStorage.clear();
  servico.reiniciar();
  servico.rota('GET', EMOJIS, [
    { origem: 'bot', nome: 'fogo', id: ID, animado: false },
    { origem: 'bot', nome: 'gira', id: '223456789012345678', animado: true },
  ]);
});
afterEach(cleanup);

const abrir = () => fireEvent.click(screen.getByRole('button', { name: /emoji/i }));

describe('emoji picker', () => {
  it('reads the service list only while open, with the id encoded', async () => {
    render(noBot(<SeletorEmoji valor={null} aoEscolher={() => undefined} />));
    await act(() => Promise.resolve());
    expect(servico.chamadas).toHaveLength(0);
    abrir();
    await waitFor(() => expect(servico.chamadasDe('GET', EMOJIS)).toHaveLength(1));
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    await act(() => Promise.resolve());
    expect(servico.chamadas).toHaveLength(1);
  });

  it('common tab default; custom tab lists by origin, search filters, choosing yields the token', async () => {
    const escolher = vi.fn();
    render(noBot(<SeletorEmoji valor={null} aoEscolher={escolher} />));
    abrir();
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual([
      'Comuns',
      'Do bot',
      'Do servidor',
    ]);
    expect(screen.getByRole('button', { name: '✅' })).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: 'Do bot' }));
    await screen.findByRole('button', { name: ':fogo:' });
    fireEvent.input(screen.getByPlaceholderText('Buscar pelo nome'), { target: { value: 'GIR' } });
    expect(screen.queryByRole('button', { name: ':fogo:' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: ':gira:' }));
    expect(escolher).toHaveBeenCalledWith('<a:gira:223456789012345678>');
    expect(screen.queryByRole('dialog')).toBeNull();
    // The search was cleared on choosing.
    abrir();
    fireEvent.click(screen.getByRole('tab', { name: 'Do bot' }));
    expect(screen.getByPlaceholderText<HTMLInputElement>('Buscar pelo nome').value).toBe('');
  });

  it.each<[string, Record<string, unknown>, string, string]>([
    [
      'the service notice comes first',
      { data: [], aviso: 'Convide o bot pro servidor.' },
      '',
      'Convide o bot pro servidor.',
    ],
    ['nothing with that name', { data: [] }, 'x', 'Nenhum com esse nome.'],
    ['empty list', { data: [] }, '', 'Nenhum emoji aqui ainda.'],
  ])('empty tab: %s', async (_n, resposta, busca, texto) => {
    servico.rota('GET', EMOJIS, () => ({ status: 200, corpo: resposta }));
    render(noBot(<SeletorEmoji valor={null} aoEscolher={() => undefined} />));
    abrir();
    fireEvent.click(screen.getByRole('tab', { name: 'Do servidor' }));
    expect(screen.getByText('Carregando…')).toBeTruthy();
    if (busca)
      fireEvent.input(screen.getByPlaceholderText('Buscar pelo nome'), {
        target: { value: busca },
      });
    await screen.findByText(texto);
  });

  it('a failed read keeps "Carregando…" in the custom tabs; common emoji still work', async () => {
    servico.rota('GET', EMOJIS, () => ({ status: 500, corpo: {} }));
    const escolher = vi.fn();
    render(noBot(<SeletorEmoji valor={null} aoEscolher={escolher} />));
    abrir();
    fireEvent.click(screen.getByRole('tab', { name: 'Do bot' }));
    await waitFor(() => expect(servico.chamadas).toHaveLength(1));
    await act(() => Promise.resolve());
    expect(screen.getByText('Carregando…')).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: 'Comuns' }));
    fireEvent.click(screen.getByRole('button', { name: '🔥' }));
    expect(escolher).toHaveBeenCalledWith('🔥');
  });

  it('common-only picker and a picker outside a bot read nothing and show no tabs', async () => {
    render(
      <>
        {noBot(
          <SeletorEmoji
            valor={null}
            soComuns
            rotulo="Emoji do botão"
            aoEscolher={() => undefined}
          />,
        )}
      </>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Escolher emoji do botão' }));
    expect(screen.queryByRole('tab')).toBeNull();
    cleanup();
    render(<SeletorEmoji valor={null} aoEscolher={() => undefined} />);
    abrir();
    expect(screen.queryByRole('tab')).toBeNull();
    await act(() => Promise.resolve());
    expect(servico.chamadas).toHaveLength(0);
  });

  it.each<[string | null, string, boolean]>([
    [null, 'Escolher emoji', false],
    ['none', 'Escolher emoji', false],
    ['🔥', 'Emoji: 🔥', true],
  ])('value %j: button named %s, "Sem emoji" shown: %s', (valor, nome, semEmoji) => {
    const escolher = vi.fn();
    render(<SeletorEmoji valor={valor} aoEscolher={escolher} />);
    fireEvent.click(screen.getByRole('button', { name: nome }));
    const sem = screen.queryByRole('button', { name: 'Sem emoji' });
    expect(Boolean(sem)).toBe(semEmoji);
    if (sem) {
      fireEvent.click(sem);
      expect(escolher).toHaveBeenCalledWith('');
    }
  });

  it('a press outside closes the panel; one inside does not', () => {
    render(<SeletorEmoji valor={null} aoEscolher={() => undefined} />);
    abrir();
    fireEvent.mouseDown(screen.getByRole('dialog'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('panel placement', () => {
  const janela = { largura: 1000, altura: 800 };
  it.each<[string, { left: number; top: number; bottom: number }, { left: number; top: number }]>([
    ['below the button', { left: 100, top: 100, bottom: 130 }, { left: 100, top: 136 }],
    [
      'above when it does not fit below',
      { left: 100, top: 600, bottom: 630 },
      { left: 100, top: 264 },
    ],
    [
      'never closer than 8 px to the top',
      { left: 100, top: 300, bottom: 470 },
      { left: 100, top: 8 },
    ],
    [
      'left kept inside 8…width − 328',
      { left: 900, top: 100, bottom: 130 },
      { left: 672, top: 136 },
    ],
    ['left at least 8', { left: 2, top: 100, bottom: 130 }, { left: 8, top: 136 }],
  ])('%s', (_n, botao, esperado) => {
    expect(posicaoPainel(botao, janela)).toEqual(esperado);
  });
});
