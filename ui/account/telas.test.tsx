import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../core/ponte', () => import('../testes/servicoFalso'));

import { limpar, type Perfil, type RegistroAssinatura } from '../core';
import { servico } from '../testes/servicoFalso';
import { TelaBots, TelaCatalogo, TelaInicio } from './index';

const AGORA = new Date('2026-11-09T15:00:00Z').getTime();
const nome = (t: string) => (n: string) => n.replace(/\s/g, ' ') === t;

beforeEach(() => {
  vi.useFakeTimers({
    now: AGORA,
    toFake: [
      'setTimeout',
      'clearTimeout',
      'setInterval',
      'clearInterval',
      'Date',
      'requestAnimationFrame',
      'cancelAnimationFrame',
    ],
  });
  limpar();
  localStorage.clear();
  servico.reiniciar();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

async function passar(ms = 0) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

function sub(
  id: string,
  status: string,
  mais: Partial<RegistroAssinatura> = {},
): RegistroAssinatura {
  return {
    assinatura: { id, status, created_at: '2026-11-09T14:30:00Z', valor_mensal: 29.9 },
    bot: { nome_bot: `Bot ${id}`, features: { sistemas: ['sis-robux'] } },
    guild: { token_configurado: true, guild_id: '1', bot_status: 'online', guild_name: 'Loja' },
    ...mais,
  };
}

describe('bots list', () => {
  it('opens the only listed bot at once when it is active', async () => {
    servico.rota('GET', '/dashboard/assinaturas', [
      sub('a', 'ativa'),
      sub('velho', 'pendente', {
        assinatura: { id: 'velho', status: 'pendente', created_at: '2026-11-09T12:00:00Z' },
      }),
    ]);
    const navegar = vi.fn();
    render(<TelaBots navegar={navegar} />);
    await passar();
    expect(navegar).toHaveBeenCalledWith({ tela: 'bot', id: 'a', voltar: 'abertura' });
  });

  it.each<[string, boolean, string[]]>([
    ['owner', true, ['Pagar']],
    ['team member', false, []],
  ])(
    'one pending bot shows the list; the payment button only for the owner (%s)',
    async (_quem, dono, botoes) => {
      servico.rota('GET', '/dashboard/assinaturas', [sub('p', 'pendente', { is_owner: dono })]);
      const navegar = vi.fn();
      render(<TelaBots navegar={navegar} />);
      await passar();
      expect(navegar).not.toHaveBeenCalled();
      screen.getByText('1 bot na sua conta');
      screen.getByText('esperando pagamento');
      screen.getByText(/PIX vence em 30 min/);
      expect(
        screen.queryAllByRole('button', { name: /^(Pagar|Renovar)$/ }).map((b) => b.textContent),
      ).toEqual(botoes);
    },
  );

  it('an empty account leads to the catalogue', async () => {
    servico.rota('GET', '/dashboard/assinaturas', []);
    const navegar = vi.fn();
    render(<TelaBots navegar={navegar} />);
    await passar();
    screen.getByRole('heading', { name: 'Você ainda não tem um bot' });
    fireEvent.click(screen.getByRole('button', { name: 'Escolher um bot' }));
    expect(navegar).toHaveBeenCalledWith({ tela: 'comprar' });
  });
});

describe('home', () => {
  const perfil: Perfil = {
    id: 'u',
    username: 'ana.souza',
    email: null,
    avatar_url: null,
    discord_id: null,
    is_admin: false,
  };
  it('12 needs-you entries: badge 9+, only the first 5 shown, each opens its bot page', async () => {
    servico.rota(
      'GET',
      '/dashboard/assinaturas',
      Array.from({ length: 12 }, (_, i) => sub(`s${i}`, 'ativa', { guild: null })),
    );
    const navegar = vi.fn();
    render(<TelaInicio perfil={perfil} navegar={navegar} />);
    await passar();
    screen.getByRole('heading', { level: 1, name: /Ana|ana/ });
    const apps = within(screen.getByRole('navigation', { name: 'Apps da Kora' }));
    const dozi = apps.getByRole('button', { name: 'Kora Dudi — 12 pendências' });
    expect(dozi.querySelector('.inicio-app-selo')?.getAttribute('data-selo')).toBe('9+');
    expect(apps.getByRole('button', { name: 'Kora Robux' })).toHaveProperty('disabled', true);
    const itens = screen.getAllByText(/falta colar o token/);
    expect(itens).toHaveLength(5);
    fireEvent.focus(dozi);
    fireEvent.focusIn(dozi);
    screen.getByText('Kora Dudi — 12 bots, 12 coisas precisam de você');
    fireEvent.click(itens[0]!);
    expect(navegar).toHaveBeenCalledWith({
      tela: 'bot',
      id: 's0',
      voltar: 'abertura',
      abrir: 'config',
    });
  });
});

describe('catalogue', () => {
  it('yearly sign-up: R$ 199,00 with terms ticked; back goes to the cards, then to the bots', async () => {
    servico.rota('GET', '/catalogo/features', {
      sistemas_principais: [
        { slug: 'sis-tickets', preco_mensal: 19.9, descricao: 'Tickets', disponivel: true },
        { slug: 'sis-robux', preco_mensal: 29.9, descricao: 'Robux', disponivel: false },
      ],
    });
    servico.rota('GET', '/catalogo/planos', []);
    servico.rota('POST', '/configurador/preco', { total_mensal: 19.9 });
    const navegar = vi.fn();
    let voltar: (() => void) | null = null;
    render(<TelaCatalogo navegar={navegar} registrarVoltar={(v) => (voltar = v)} />);
    await passar();
    screen.getByRole('heading', { name: 'Dudi que trabalham por você' });
    expect(screen.getByRole('button', { name: 'Em breve' })).toHaveProperty('disabled', true);
    fireEvent.click(screen.getByRole('radio', { name: 'Anual · Economize 17%' }));
    await passar(1000);
    screen.getByText(/R\$\s199,00 cobrado por ano/);
    fireEvent.click(screen.getByRole('button', { name: 'Assinar Bot de Ticket' }));
    await passar();
    expect(servico.chamadasDe('POST', '/configurador/preco')[0]?.corpo).toEqual({
      sistemas: ['sis-tickets'],
      adicionais: [],
      motor_ia: 'ia-incluido',
    });
    const pagar = screen.getByRole('button', { name: nome('Gerar PIX de R$ 199,00') });
    expect(pagar).toHaveProperty('disabled', true);
    fireEvent.click(screen.getByRole('checkbox'));
    expect(pagar).toHaveProperty('disabled', false);
    screen.getByText(/Vale até 04\/11\/2027\./);

    await act(() => voltar?.());
    screen.getByRole('heading', { name: 'Dudi que trabalham por você' });
    await act(() => voltar?.());
    expect(navegar).toHaveBeenCalledWith({ tela: 'dozi' });
  });
});
