import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('../../core/ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { limpar, obter } from '../../core/cache';
import { chaves } from '../../core/chaves';
import type { RegistroAssinatura } from '../../core';
import { ChipVersao } from './index';

const CAMINHO = '/dashboard/assinaturas/bot%201/bot/versoes';
const CAMINHO_ATUALIZAR = '/dashboard/assinaturas/bot%201/servidor/atualizar';

function documento(mudanca: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    versoes: [
      {
        versao: '3.2.0',
        data: '2026-11-20',
        titulo: 'Carrinho mais rápido',
        novidades: ['Carrinho abre mais rápido.', 'Cupom aparece no resumo.'],
        instalada: false,
        mais_nova: true,
      },
      {
        versao: '3.1.0',
        data: '2026-10-02',
        titulo: 'Cupons',
        novidades: ['Cupons por produto.'],
        instalada: true,
        mais_nova: false,
      },
    ],
    mais_nova: '3.2.0',
    instalada: '3.1.0',
    atualizado: false,
    correcoes_novas: false,
    provisionado: true,
    pode_atualizar: true,
    ...mudanca,
  };
}

/** A stand-in service behind the mocked bridge: reads the record, updates it on POST. */
let servico: Record<string, unknown>;
let falhaAtualizar: { status: number; corpo: unknown } | null;
let segurarAtualizar: Promise<void> | null;

function chamadas(metodo: string, caminho: string): number {
  return ponte.invoke.mock.calls.filter(
    ([c, a]) => c === 'api' && a?.metodo === metodo && a.caminho === caminho,
  ).length;
}

beforeEach(() => {
  limpar();
  localStorage.clear();
  servico = documento();
  falhaAtualizar = null;
  segurarAtualizar = null;
  ponte.invoke.mockReset();
  ponte.invoke.mockImplementation(async (comando, args = {}) => {
    if (comando !== 'api') return null;
    if (args.metodo === 'GET' && args.caminho === CAMINHO) {
      return { status: 200, corpo: { data: structuredClone(servico) } };
    }
    if (args.metodo === 'POST' && args.caminho === CAMINHO_ATUALIZAR) {
      await segurarAtualizar;
      if (falhaAtualizar) return falhaAtualizar;
      servico = {
        ...servico,
        instalada: servico.mais_nova,
        atualizado: true,
        correcoes_novas: false,
      };
      return { status: 200, corpo: { data: { ok: true } } };
    }
    return { status: 404, corpo: {} };
  });
});
afterEach(() => cleanup());

function assinatura(dono = true): RegistroAssinatura {
  return { assinatura: { id: 'bot 1' }, is_owner: dono };
}

/** The chip's drawn text. */
function texto(botao: HTMLElement): string | null {
  return botao.querySelector('.chip-versao-texto')?.getAttribute('data-texto') ?? null;
}

async function chip(): Promise<HTMLElement> {
  return screen.findByRole('button', { name: /^Bot versão/ });
}

describe('version chip', () => {
  it('older bot: the owner updates from the dialog and the chip follows the re-read', async () => {
    let soltar = () => undefined as void;
    segurarAtualizar = new Promise<void>((ok) => (soltar = ok));
    render(<ChipVersao assinatura={assinatura()} />);
    const botao = await chip();
    expect(botao.getAttribute('aria-label')).toBe('Bot versão 3.1.0, nova 3.2.0 disponível');
    expect(botao.getAttribute('title')).toBe(
      'Bot na 3.1.0; a 3.2.0 já saiu. Clique pra atualizar.',
    );
    expect(botao.getAttribute('data-guia')).toBe('chip-versao');
    expect(texto(botao)).toBe('v3.1.0');
    expect(botao.querySelector('.chip-versao-ponto')).not.toBeNull();

    fireEvent.click(botao);
    const dialogo = screen.getByRole('dialog', { name: 'Versões do bot' });
    const d = within(dialogo);
    d.getByText('Seu bot está na versão 3.1.0. A 3.2.0 já saiu — atualize quando quiser.');
    // Newest first in the detail, whatever the list order.
    d.getByRole('heading', { name: 'Versão 3.2.0' });
    d.getByText('Carrinho mais rápido');
    d.getByText('Cupom aparece no resumo.');
    const itens = d.getAllByRole('option');
    expect(itens.map((i) => i.textContent).sort()).toEqual([
      '3.1.002 out 2026no seu bot',
      '3.2.020 nov 2026nova',
    ]);

    fireEvent.click(d.getByRole('button', { name: 'Atualizar pra 3.2.0' }));
    await d.findByRole('button', { name: 'Atualizando…' });
    const leiturasAntes = chamadas('GET', CAMINHO);
    await act(async () => {
      soltar();
      await segurarAtualizar;
    });
    await d.findByText('Atualização enviada. O bot reinicia com o código novo em instantes.');
    expect(chamadas('POST', CAMINHO_ATUALIZAR)).toBe(1);
    expect(chamadas('GET', CAMINHO)).toBe(leiturasAntes + 1);
    d.getByText('Seu bot está na versão mais nova (3.2.0).');
    expect(d.queryByRole('button', { name: /^Atualizar/ })).toBeNull();
    // The button left with the re-read; the focus stays in the dialog.
    expect(document.activeElement?.textContent).toBe('Seu bot está na versão mais nova (3.2.0).');

    const depois = screen.getByRole('button', { name: 'Bot versão 3.2.0' });
    expect(texto(depois)).toBe('v3.2.0');
    expect(depois.getAttribute('title')).toBe('Bot na versão 3.2.0. Clique pra ver o que mudou.');
    expect(depois.querySelector('.chip-versao-ponto')).toBeNull();
  });

  it('team member: the newest version says only the owner updates; older versions say nothing', async () => {
    render(<ChipVersao assinatura={assinatura(false)} />);
    fireEvent.click(await chip());
    const d = within(screen.getByRole('dialog', { name: 'Versões do bot' }));
    d.getByText('Só o dono do bot pode atualizar.');
    expect(d.queryByRole('button', { name: /^Atualizar/ })).toBeNull();
    fireEvent.click(d.getByRole('option', { name: /^3\.1\.0/ }));
    d.getByRole('heading', { name: 'Versão 3.1.0' });
    d.getByText('Cupons por produto.');
    expect(d.queryByText('Só o dono do bot pode atualizar.')).toBeNull();
  });

  it('fixes: the update keeps the version and says so', async () => {
    servico = documento({ instalada: '3.2.0', atualizado: true, correcoes_novas: true });
    render(<ChipVersao assinatura={assinatura()} />);
    const botao = await chip();
    expect(botao.getAttribute('title')).toBe('Saíram correções pra 3.2.0. Clique pra atualizar.');
    fireEvent.click(botao);
    const d = within(screen.getByRole('dialog'));
    d.getByText(
      'Seu bot está na 3.2.0, mas saíram correções depois que ele atualizou. Atualize quando quiser.',
    );
    d.getByRole('button', { name: 'Atualizar com as correções' });
  });

  it('a failed update shows the service message and keeps the chip as it was', async () => {
    falhaAtualizar = {
      status: 403,
      corpo: { error: { code: 'SO_DONO', message: 'Só o dono do bot pode fazer isso.' } },
    };
    render(<ChipVersao assinatura={assinatura()} />);
    fireEvent.click(await chip());
    const d = within(screen.getByRole('dialog'));
    fireEvent.click(d.getByRole('button', { name: 'Atualizar pra 3.2.0' }));
    expect((await d.findByRole('alert')).textContent).toBe('Só o dono do bot pode fazer isso.');
    expect(d.queryByText(/Atualização enviada/)).toBeNull();
    screen.getByRole('button', { name: 'Bot versão 3.1.0, nova 3.2.0 disponível' });
  });

  it('never started: the newest version, marked "vai entrar", and no update', async () => {
    servico = documento({ provisionado: false, instalada: null });
    render(<ChipVersao assinatura={assinatura()} />);
    const botao = await chip();
    expect(botao.getAttribute('aria-label')).toBe('Bot versão 3.2.0');
    fireEvent.click(botao);
    const d = within(screen.getByRole('dialog'));
    d.getByText('Seu bot ainda não foi ligado pela primeira vez. Quando ligar, já entra na 3.2.0.');
    d.getByText('vai entrar');
    expect(d.queryByText('nova')).toBeNull();
    expect(d.queryByText('no seu bot')).toBeNull();
    expect(d.queryByRole('button', { name: /^Atualizar/ })).toBeNull();
  });

  it('stays hidden without any version history', async () => {
    servico = { versoes: [], mais_nova: null, instalada: null, provisionado: true };
    const { container } = render(<ChipVersao assinatura={assinatura()} />);
    // Known and stored, yet nothing to show.
    await waitFor(() => expect(obter(chaves.versoes('bot 1'))).toEqual(servico));
    expect(container.childNodes).toHaveLength(0);
  });
});
