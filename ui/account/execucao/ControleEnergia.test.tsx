import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('../../core/ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { limpar } from '../../core/cache';
import type { RegistroAssinatura } from '../../core';
import { PERIODO_STATUS_MS } from './consultas';
import { ControleEnergia, PASSO_ENERGIA_MS } from './ControleEnergia';

const BASE = '/dashboard/assinaturas/sub-1/servidor';
/** Status answers in order; the last one repeats. */
let respostas: unknown[] = [];
let falhaPost: unknown = null;
/** The answer of a status read held back by the test. */
let atrasada: Promise<unknown> = Promise.resolve(null);

function bot(mais: Partial<RegistroAssinatura> = {}, botStatus = 'offline'): RegistroAssinatura {
  return {
    assinatura: { id: 'sub-1' },
    guild: { token_configurado: true, guild_id: '1', bot_status: botStatus },
    ...mais,
  };
}

function leiturasStatus(): number {
  return ponte.invoke.mock.calls.filter(([, a]) => a?.caminho === `${BASE}/status`).length;
}

function postsEnviados(): unknown[] {
  return ponte.invoke.mock.calls
    .filter(([, a]) => a?.metodo === 'POST')
    .map(([, a]) => [a?.caminho, a?.corpo]);
}

async function passar(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

function botao(nome: string | RegExp): HTMLButtonElement {
  return screen.getByRole<HTMLButtonElement>('button', { name: nome });
}

beforeEach(() => {
  vi.useFakeTimers();
  limpar();
  respostas = [{ running: false, uptime: 0 }];
  falhaPost = null;
  ponte.invoke.mockReset();
  ponte.invoke.mockImplementation((comando, args = {}) => {
    if (comando !== 'api') return Promise.resolve(null);
    if (args.metodo === 'POST') {
      return Promise.resolve(
        falhaPost
          ? { status: 403, corpo: falhaPost }
          : { status: 200, corpo: { data: { ok: true } } },
      );
    }
    if (args.caminho === `${BASE}/status`) {
      const r = respostas.length > 1 ? respostas.shift() : respostas[0];
      if (r === 'atrasada') return atrasada;
      return Promise.resolve(
        r === 'falha' ? { status: 502, corpo: {} } : { status: 200, corpo: { data: r } },
      );
    }
    return Promise.resolve({ status: 404, corpo: {} });
  });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('power control', () => {
  it('Ligar: waits for the status to say running, re-reads both, shows the done text for 3.5 s', async () => {
    const recarregar = vi.fn(() => Promise.resolve());
    render(<ControleEnergia assinatura={bot()} recarregar={recarregar} />);
    await passar(0);
    expect(botao('Ligar').title).toBe('Ligar o bot');
    expect(botao('Reiniciar').disabled).toBe(true);
    expect(botao('Desligar').disabled).toBe(true);

    respostas = [{ running: false, uptime: 0 }, 'falha', { running: true, uptime: 4 }];
    fireEvent.click(botao('Ligar'));
    await passar(0);
    expect(postsEnviados()).toEqual([[`${BASE}/iniciar`, null]]);
    expect(botao('Ligando…').disabled).toBe(true);
    expect(
      screen.getByText('Ligando o bot… em uns segundos ele aparece online no Discord.'),
    ).toBeTruthy();
    const antes = leiturasStatus();
    await passar(PASSO_ENERGIA_MS * 2);
    // Not running, then a failed read: the wait goes on.
    expect(leiturasStatus()).toBe(antes + 2);
    expect(recarregar).not.toHaveBeenCalled();
    await passar(PASSO_ENERGIA_MS);
    expect(recarregar).toHaveBeenCalledTimes(1);
    expect(leiturasStatus()).toBe(antes + 4);
    expect(screen.getByRole('status').textContent).toContain('Bot ligado.');
    expect(screen.queryByText(/Ligando o bot…/)).toBeNull();
    expect(botao(/Subindo…|Ligado/).disabled).toBe(true);
    // 3.5 s, then the status line lets it slide out.
    await passar(3500);
    await passar(300);
    expect(screen.queryByText('Bot ligado.')).toBeNull();
  });

  it('a restart whose status still shows the old long up-time keeps waiting', async () => {
    respostas = [{ running: true, uptime: 3 * 3600 }];
    const recarregar = vi.fn(() => Promise.resolve());
    render(<ControleEnergia assinatura={bot({}, 'online')} recarregar={recarregar} />);
    await passar(0);
    expect(botao('Ligado').disabled).toBe(true);
    expect(botao('Ligado').title).toBe('O bot está ligado');

    respostas = [
      { running: true, uptime: 3 * 3600 + 3 },
      { running: true, uptime: 3 * 3600 + 6 },
      { running: true, uptime: 3 * 3600 + 9 },
      { running: true, uptime: 2 },
    ];
    fireEvent.click(botao('Reiniciar'));
    await passar(0);
    expect(botao('Reiniciando…')).toBeTruthy();
    expect(
      screen.getByText('Reiniciando… ele some do Discord por uns segundos e volta sozinho.'),
    ).toBeTruthy();
    await passar(PASSO_ENERGIA_MS * 3);
    expect(recarregar).not.toHaveBeenCalled();
    expect(screen.queryByText('Bot reiniciado e de volta.')).toBeNull();
    await passar(PASSO_ENERGIA_MS);
    expect(recarregar).toHaveBeenCalledTimes(1);
    expect(screen.getByText('Bot reiniciado e de volta.')).toBeTruthy();
  });

  it('Desligar asks first; 20 checks without confirmation end in the not-confirmed text', async () => {
    respostas = [{ running: true, uptime: 7200 }];
    const recarregar = vi.fn(() => Promise.resolve());
    render(<ControleEnergia assinatura={bot({}, 'online')} recarregar={recarregar} />);
    await passar(0);
    fireEvent.click(botao('Desligar'));
    expect(screen.queryByRole('button', { name: 'Reiniciar' })).toBeNull();
    fireEvent.click(botao('Não'));
    expect(botao('Reiniciar')).toBeTruthy();
    fireEvent.click(botao('Desligar'));
    fireEvent.click(botao('Desligar mesmo'));
    await passar(0);
    expect(postsEnviados()).toEqual([[`${BASE}/parar`, null]]);
    expect(botao('Desligando…')).toBeTruthy();
    expect(screen.getByText('Desligando o bot…')).toBeTruthy();

    await passar(PASSO_ENERGIA_MS * 19);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText('Desligando o bot…')).toBeTruthy();
    await passar(PASSO_ENERGIA_MS);
    expect(screen.getByRole('alert').textContent).toBe(
      'Pedido de desligar enviado. Confira de novo em 1 minuto.',
    );
    expect(recarregar).toHaveBeenCalledTimes(1);
    expect(botao('Ligado').disabled).toBe(true);
    expect(botao('Desligar').disabled).toBe(false);
  });

  it('a refused POST shows its message and waits for nothing', async () => {
    respostas = [{ running: true, uptime: 7200 }];
    falhaPost = { error: { code: 'SO_DONO', message: 'Só o dono do bot pode fazer isso.' } };
    const recarregar = vi.fn(() => Promise.resolve());
    render(<ControleEnergia assinatura={bot({}, 'online')} recarregar={recarregar} />);
    await passar(0);
    fireEvent.click(botao('Reiniciar'));
    await passar(0);
    expect(screen.getByRole('alert').textContent).toBe('Só o dono do bot pode fazer isso.');
    const leituras = leiturasStatus();
    await passar(PASSO_ENERGIA_MS * 2);
    expect(leiturasStatus()).toBe(leituras);
    expect(recarregar).not.toHaveBeenCalled();
  });

  it('just started: "Subindo…", restart held back, the entering note', async () => {
    respostas = [{ running: true, uptime: 95 }];
    render(<ControleEnergia assinatura={bot()} recarregar={() => Promise.resolve()} />);
    await passar(0);
    const principal = botao('Subindo…');
    expect(principal.disabled).toBe(true);
    expect(principal.title).toBe('Ligado há pouco; o bot entra no Discord em uns 2 a 4 min');
    expect(botao('Reiniciar').disabled).toBe(true);
    expect(botao('Reiniciar').title).toBe('Deixa ele subir: entra no Discord em uns 2 a 4 min');
    expect(botao('Desligar').disabled).toBe(false);
    expect(screen.getByText('Ligou há 1 min · entrando no Discord…')).toBeTruthy();
  });

  it.each<[string, unknown, string, boolean]>([
    ['no record, bot online', 'falha', 'Ligado', true],
    ['no record, bot offline', 'falha', 'Ligar', false],
  ])('%s', async (_caso, resposta, rotulo, ligado) => {
    respostas = [resposta];
    render(
      <ControleEnergia
        assinatura={bot({}, ligado ? 'online' : 'offline')}
        recarregar={() => Promise.resolve()}
      />,
    );
    await passar(0);
    expect(botao(rotulo).disabled).toBe(ligado);
  });

  it('a team member sees only the owner note, no buttons, and nothing is read', async () => {
    const { container } = render(
      <ControleEnergia
        assinatura={bot({ is_owner: false })}
        recarregar={() => Promise.resolve()}
      />,
    );
    await passar(0);
    expect(container.textContent).toBe('Só o dono liga e desliga o bot.');
    expect(screen.queryAllByRole('button')).toEqual([]);
    expect(leiturasStatus()).toBe(0);
  });

  it('a confirmed stop paints the bot down at once although the list still says online', async () => {
    respostas = [{ running: true, uptime: 7200 }];
    // The list is re-read but the service has not caught up yet.
    const { container } = render(
      <ControleEnergia assinatura={bot({}, 'online')} recarregar={() => Promise.resolve()} />,
    );
    await passar(0);
    expect(container.querySelector('.energia-luz.energia-ok')).not.toBeNull();
    fireEvent.click(botao('Desligar'));
    expect(screen.getByText('Desligar o bot?')).toBeTruthy();
    expect(botao('Não').disabled).toBe(false);
    respostas = [{ running: false, uptime: 0 }];
    fireEvent.click(botao('Desligar mesmo'));
    await passar(PASSO_ENERGIA_MS);
    expect(
      screen.getByText('Bot desligado. Ele não responde no Discord até você ligar de novo.'),
    ).toBeTruthy();
    expect(botao('Ligar').disabled).toBe(false);
    expect(container.querySelector('.energia-luz.energia-ok')).toBeNull();
    expect(container.querySelector('.energia-luz.energia-alerta')).not.toBeNull();
  });

  it('a status poll sent before the confirmation cannot undo it when it lands later', async () => {
    respostas = [{ running: false, uptime: 0 }];
    render(<ControleEnergia assinatura={bot()} recarregar={() => Promise.resolve()} />);
    await passar(0);
    // Click just before the 30 s poll, which then stays unanswered for a while.
    await passar(PERIODO_STATUS_MS - 1000);
    let soltarPoll: (v: unknown) => void = () => undefined;
    const poll = new Promise((ok) => {
      soltarPoll = ok;
    });
    respostas = ['atrasada', { running: true, uptime: 4 }];
    atrasada = poll;
    fireEvent.click(botao('Ligar'));
    await passar(PASSO_ENERGIA_MS);
    // The status re-read joins that poll; it answers with the record from before.
    soltarPoll({ status: 200, corpo: { data: { running: false, uptime: 0 } } });
    await passar(0);
    expect(screen.getByText('Bot ligado.')).toBeTruthy();
    expect(botao('Subindo…').disabled).toBe(true);
    expect(screen.queryByRole('button', { name: 'Ligar' })).toBeNull();
  });

  it('leaving the bot stops the wait', async () => {
    respostas = [{ running: false, uptime: 0 }];
    const recarregar = vi.fn(() => Promise.resolve());
    const { unmount } = render(<ControleEnergia assinatura={bot()} recarregar={recarregar} />);
    await passar(0);
    fireEvent.click(botao('Ligar'));
    await passar(PASSO_ENERGIA_MS);
    unmount();
    const leituras = leiturasStatus();
    await passar(PASSO_ENERGIA_MS * 25);
    expect(leiturasStatus()).toBe(leituras);
    expect(recarregar).not.toHaveBeenCalled();
  });
});
