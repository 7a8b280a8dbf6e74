import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { falha, ok, servico, type Pedido } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import type { PropsPagina } from '../../core';
import { limpar } from '../../core/cache';
import { ASSINATURA_LOJA, ASSINATURA_ROBUX } from '../../testes/demo';
import { Termos } from '../termos/Termos';
import { Mensagens } from './Mensagens';

let textos: { version: number; mensagens: Record<string, unknown> };
let patches: Pedido[];

function props(assinatura = ASSINATURA_LOJA): PropsPagina {
  return {
    assinatura,
    pagina: { id: 'mensagens', nome: 'Mensagens', palavras: [] },
    secao: { id: 'compra', nome: 'Compra', icone: 'loja', paginas: [] },
    nomeBot: 'Loja Digital',
    abrirPagina: () => undefined,
    recarregar: () => Promise.resolve(),
    navegar: () => undefined,
    encaixes: {},
  };
}

function rotasTextos(area: string) {
  servico.rota('GET', `/dashboard/:a/${area}/mensagens`, () => ok(structuredClone(textos)));
  const patch = (p: Pedido) => {
    patches.push(p);
    const corpo = p.corpo as { version: number; campos: Record<string, string> };
    if (corpo.version !== textos.version) return falha(409, 'VERSAO_DESATUALIZADA');
    const [g, s] = p.caminho.split('/mensagens/')[1]?.split('/') ?? [];
    const alvo =
      s === undefined
        ? textos.mensagens
        : ((textos.mensagens[g ?? ''] ??= {}) as Record<string, unknown>);
    const chave = s ?? g ?? '';
    if (Object.keys(corpo.campos).length === 0) delete alvo[chave];
    else alvo[chave] = corpo.campos;
    textos.version += 1;
    return ok(structuredClone(textos));
  };
  servico.rota('PATCH', `/dashboard/:a/${area}/mensagens/:s`, patch);
  servico.rota('PATCH', `/dashboard/:a/${area}/mensagens/:g/:s`, patch);
}

beforeEach(() => {
  limpar();
  servico.reiniciar();
  patches = [];
  textos = {
    version: 5,
    mensagens: {
      cancelado: { tituloTexto: 'Cancelou!', corpoTexto: 'Por {motivo}', notaTexto: 'Tchau' },
      avaliacao: {
        corpoTexto: '<img src=x onerror="alert(1)"> [x](javascript:alert(1)) <b>oi</b>',
      },
    },
  };
  rotasTextos('kora-store');
});
afterEach(cleanup);

/** Unfolds a step row. */
function desdobrar(onde: HTMLElement, id: string) {
  const cabeca = onde.querySelector<HTMLElement>(`[data-guia="passo-${id}"] .dobra-cabeca`);
  if (!cabeca) throw new Error(`sem passo ${id}`);
  fireEvent.click(cabeca);
}

async function abrirPosCompra() {
  render(<Mensagens {...props()} />);
  const tile = await screen.findByRole('button', { name: /Pós-compra/ });
  await waitFor(() => expect(tile.textContent).toContain('2 mensagens · 2 editadas'));
  fireEvent.click(tile);
  return screen.findByRole('dialog', { name: 'Pós-compra' });
}

describe('store purchase texts', () => {
  it('tiles count steps, and "texto padrão" where nothing is stored', async () => {
    render(<Mensagens {...props()} />);
    const tile = await screen.findByRole('button', { name: /Carrinho e pagamento/ });
    await waitFor(() => expect(tile.textContent).toContain('5 mensagens · texto padrão'));
  });

  it('"Voltar ao padrão" sends an empty object and closes the editor', async () => {
    const janela = await abrirPosCompra();
    desdobrar(janela, 'cancelado');
    fireEvent.click(within(janela).getByRole('button', { name: 'Editar Carrinho cancelado' }));
    // While one step is edited the others hide.
    expect(within(janela).queryByText('Convite pra avaliar')).toBeNull();
    fireEvent.click(within(janela).getByRole('button', { name: 'Voltar ao padrão' }));
    await within(janela).findByText('Passo de volta ao texto padrão.');
    expect(patches.map((p) => [p.caminho, p.corpo])).toEqual([
      ['/dashboard/loja/kora-store/mensagens/cancelado', { version: 5, campos: {} }],
    ]);
    expect(within(janela).queryByRole('button', { name: 'Voltar ao padrão' })).toBeNull();
  });

  it('leaving the editor lands on the unfolded preview with the pencil focused', async () => {
    const janela = await abrirPosCompra();
    desdobrar(janela, 'cancelado');
    fireEvent.click(within(janela).getByRole('button', { name: 'Editar Carrinho cancelado' }));
    fireEvent.click(within(janela).getByRole('button', { name: 'Voltar pra prévia (sem salvar)' }));
    const lapis = within(janela).getByRole('button', { name: 'Editar Carrinho cancelado' });
    expect(lapis.closest('[inert]')).toBeNull();
    expect(document.activeElement).toBe(lapis);
  });

  it('a cleared field is removed from the saved object; a 409 keeps the editor with the texts', async () => {
    const janela = await abrirPosCompra();
    desdobrar(janela, 'cancelado');
    fireEvent.click(within(janela).getByRole('button', { name: 'Editar Carrinho cancelado' }));
    const titulo = within(janela).getByRole('textbox', { name: 'Título do cartão' });
    fireEvent.input(titulo, { target: { value: '' } });
    // The preview falls back to the default at once.
    expect(within(janela).getByText('Carrinho cancelado', { selector: 'h3 *, h3' })).toBeTruthy();
    textos.version = 9; // someone saved meanwhile
    fireEvent.click(within(janela).getByRole('button', { name: 'Salvar' }));
    await within(janela).findByText(
      'Alguém salvou antes de você. Recarreguei — abra o passo e salve de novo.',
    );
    expect(within(janela).getByRole('textbox', { name: 'Título do cartão' })).toHaveProperty(
      'value',
      '',
    );
    fireEvent.click(within(janela).getByRole('button', { name: 'Salvar' }));
    await within(janela).findByText('Passo salvo. O bot aplica em alguns segundos.');
    expect(patches.at(-1)?.corpo).toEqual({
      version: 9,
      campos: { corpoTexto: 'Por {motivo}', notaTexto: 'Tchau' },
    });
  });

  it('stored markup and script payloads are shown as text', async () => {
    const janela = await abrirPosCompra();
    desdobrar(janela, 'avaliacao');
    await within(janela).findByText(/<img src=x onerror="alert\(1\)">/);
    expect(janela.querySelector('img[src="x"]')).toBeNull();
    expect(janela.querySelector('b')).toBeNull();
    expect(janela.querySelector('a[href^="javascript"]')).toBeNull();
  });
});

describe('Robux terms', () => {
  let termos: { version: number; ativo: boolean; texto: string };
  let puts: unknown[];
  beforeEach(() => {
    termos = { version: 2, ativo: false, texto: 'Regras antigas' };
    puts = [];
    textos = { version: 1, mensagens: {} };
    rotasTextos('kd');
    servico.rota('GET', '/dashboard/:a/kd/termos', () => ok(structuredClone(termos)));
    servico.rota('PUT', '/dashboard/:a/kd/termos', (p) => {
      puts.push(p.corpo);
      const c = p.corpo as Record<string, unknown>;
      if (c.version !== termos.version) return falha(409, 'VERSAO_DESATUALIZADA');
      termos = { ...termos, ...c, version: termos.version + 1 };
      return ok(structuredClone(termos));
    });
  });

  it('the switch writes under a fresh version', async () => {
    render(<Termos {...props(ASSINATURA_ROBUX)} />);
    const sw = await screen.findByRole('switch', { name: 'Termos antes de pagar' });
    await waitFor(() => expect(sw).toHaveProperty('disabled', false));
    termos.version = 7;
    fireEvent.click(sw);
    await screen.findByText('Termos: ligado.');
    expect(puts).toEqual([{ version: 7, ativo: true }]);
  });

  it('a terms text changed by someone else stops the save; a refused step says what was saved', async () => {
    render(<Termos {...props(ASSINATURA_ROBUX)} />);
    await screen.findByRole('button', { name: 'Editar Termos de compra' });
    desdobrar(document.body, 'rbx_termos');
    fireEvent.click(screen.getByRole('button', { name: 'Editar Termos de compra' }));
    const campo = await screen.findByRole('textbox', { name: 'Texto dos termos' });
    await waitFor(() => expect(campo).toHaveProperty('value', 'Regras antigas'));
    fireEvent.input(campo, { target: { value: 'Regras novas' } });
    termos.texto = 'Outra pessoa mudou';
    fireEvent.click(screen.getByRole('button', { name: 'Salvar' }));
    await screen.findByText('Alguém salvou antes de você. Recarreguei — tente de novo.');
    expect(puts).toEqual([]);

    termos.texto = 'Regras antigas';
    servico.rota('PATCH', '/dashboard/:a/kd/mensagens/:g/:s', () =>
      falha(500, 'ERRO', 'Deu ruim.'),
    );
    fireEvent.input(screen.getByRole('textbox', { name: 'Título do cartão' }), {
      target: { value: 'Leia' },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Salvar' }));
    await screen.findByText('Texto dos termos salvo, mas a mensagem não: Deu ruim.');
    expect(puts).toEqual([{ version: 2, texto: 'Regras novas' }]);
    expect(screen.getByRole('button', { name: 'Salvar' })).toBeTruthy();
  });
});

describe('ticket terms', () => {
  const TICKETS = {
    assinatura: { id: 'tk', status: 'ativa' },
    bot: { nome_bot: 'Atendimento', features: { sistemas: ['sis-tickets'] } },
    guild: { token_configurado: true, guild_id: '4', bot_status: 'online' },
  };
  beforeEach(() => {
    servico.rota('GET', '/dashboard/assinaturas/:a/termos-ticket', () =>
      ok({ ativo: true, mensagem: { tituloTexto: 'Regras da casa' }, texto: 'Sem spam.' }),
    );
  });

  it.each([
    [true, false],
    [false, true],
  ])('owner %s: read-only %s', async (dono, soLeitura) => {
    render(<Termos {...props({ ...TICKETS, is_owner: dono })} />);
    const sw = await screen.findByRole('switch', { name: 'Termos antes de abrir o ticket' });
    await screen.findByText('Regras da casa', { exact: false });
    await waitFor(() => expect(sw.getAttribute('aria-checked')).toBe('true'));
    expect(sw).toHaveProperty('disabled', soLeitura);
    expect(screen.queryByRole('button', { name: 'Editar Termos de atendimento' }) === null).toBe(
      soLeitura,
    );
    expect(screen.getByText('editado por você', { exact: false })).toBeTruthy();
  });
});
