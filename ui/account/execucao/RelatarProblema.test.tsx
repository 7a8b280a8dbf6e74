import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('../../core/ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { paginaMostrada, RelatarProblema, textoDaPagina } from './RelatarProblema';

let resposta: unknown = { status: 200, corpo: { data: { ok: true } } };
let versao: Promise<unknown> = Promise.resolve({ versao: '0.8.53' });

function enviados(): unknown[] {
  return ponte.invoke.mock.calls
    .filter(([c, a]) => c === 'api' && a?.metodo === 'POST')
    .map(([, a]) => [a?.caminho, a?.corpo]);
}

async function abrir(pagina = 'Vendas › Pedidos') {
  render(<RelatarProblema assinatura="sub 1" pagina={pagina} />);
  fireEvent.click(screen.getByRole('button', { name: 'Relatar um problema' }));
  await screen.findByRole('dialog', { name: 'Relatar um problema' });
  await vi.waitFor(() => expect(ponte.invoke).toHaveBeenCalledWith('config_app', {}));
  return screen.getByRole<HTMLTextAreaElement>('textbox', { name: 'O que aconteceu' });
}

beforeEach(() => {
  resposta = { status: 200, corpo: { data: { ok: true } } };
  versao = Promise.resolve({ versao: '0.8.53' });
  ponte.invoke.mockReset();
  ponte.invoke.mockImplementation((comando) =>
    comando === 'config_app' ? versao : Promise.resolve(resposta),
  );
});
afterEach(() => cleanup());

describe('page text of the report', () => {
  it.each<[string | null, string | null, string]>([
    ['Vendas', 'Pedidos', 'Vendas › Pedidos'],
    [null, 'Pedidos', 'Pedidos'],
    ['Vendas', '', 'Vendas'],
    [null, null, 'pedidos'],
  ])('%s + %s → %s', (secao, pagina, texto) => {
    expect(textoDaPagina(secao, pagina, 'pedidos')).toBe(texto);
  });
});

describe('page name shown in the dialog', () => {
  it.each<[string, string]>([
    ['Início › Início', 'Início'],
    ['Pagamento › Pagamento', 'Pagamento'],
    ['Vendas › Pedidos', 'Vendas › Pedidos'],
    ['Pedidos', 'Pedidos'],
    ['A › A › A', 'A › A › A'],
  ])('%s → %s', (pagina, mostrada) => {
    expect(paginaMostrada(pagina)).toBe(mostrada);
  });
});

describe('report dialog', () => {
  it('four trimmed characters cannot be sent; five can, with page and version', async () => {
    const campo = await abrir();
    expect(document.activeElement).toBe(campo);
    expect(campo.maxLength).toBe(4000);
    expect(campo.placeholder).toBe('O que você tentou fazer, o que aconteceu e o que esperava.');
    expect(
      screen.getByText(
        'Vai direto pra equipe da Kora, com a tela em que você está (Vendas › Pedidos) e a versão do app.',
      ),
    ).toBeTruthy();
    const enviar = screen.getByRole<HTMLButtonElement>('button', { name: 'Enviar pra Kora' });
    expect(enviar.disabled).toBe(true);
    fireEvent.input(campo, { target: { value: '   abcd   ' } });
    expect(enviar.disabled).toBe(true);
    fireEvent.input(campo, { target: { value: '  abcde\n' } });
    expect(enviar.disabled).toBe(false);
    fireEvent.click(enviar);
    await screen.findByText('Recebemos. A Kora responde pelo Discord.');
    expect(enviados()).toEqual([
      [
        '/dashboard/assinaturas/sub%201/relatos',
        { texto: 'abcde', pagina: 'Vendas › Pedidos', app_versao: '0.8.53' },
      ],
    ]);
    expect(
      screen.getByText('Obrigado. Os últimos erros do bot foram junto, não precisa mandar print.'),
    ).toBeTruthy();
    expect(screen.queryByRole('textbox')).toBeNull();
    fireEvent.click(screen.getAllByRole('button', { name: 'Fechar' }).at(-1)!);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('sent: one confirmation, announced by the live region that was there before sending', async () => {
    const campo = await abrir();
    const dialogo = screen.getByRole('dialog');
    const regiao = dialogo.querySelector('[role="status"]');
    expect(regiao?.textContent).toBe('');
    fireEvent.input(campo, { target: { value: 'O carrinho não abre' } });
    fireEvent.click(screen.getByRole('button', { name: 'Enviar pra Kora' }));
    await screen.findByText('Recebemos. A Kora responde pelo Discord.');
    expect(dialogo.querySelectorAll('[role="status"]')).toHaveLength(1);
    expect(dialogo.querySelector('[role="status"]')).toBe(regiao);
    expect(regiao?.textContent).toBe('Recebemos. A Kora responde pelo Discord.');
    const texto = dialogo.textContent ?? '';
    for (const frase of [
      'Recebemos. A Kora responde pelo Discord.',
      'Obrigado. Os últimos erros do bot foram junto, não precisa mandar print.',
    ])
      expect(texto.split(frase)).toHaveLength(2);
  });

  it('a failure keeps the text and shows the message; no version and a long page text', async () => {
    versao = Promise.reject(new Error('sem host'));
    resposta = { status: 500, corpo: { error: { code: 'X', message: 'Deu ruim aqui.' } } };
    const longa = `${'Seção '.repeat(10)}› ${'Página '.repeat(10)}`;
    const campo = await abrir(longa);
    fireEvent.input(campo, { target: { value: 'O carrinho não abre' } });
    fireEvent.click(screen.getByRole('button', { name: 'Enviar pra Kora' }));
    await screen.findByText('Deu ruim aqui.');
    expect(screen.getByRole<HTMLTextAreaElement>('textbox').value).toBe('O carrinho não abre');
    const corpo = (enviados() as [string, Record<string, unknown>][])[0]?.[1] ?? {};
    expect(corpo.app_versao).toBeNull();
    expect(corpo.pagina).toBe(longa.slice(0, 80));
    expect(Array.from(String(corpo.pagina))).toHaveLength(80);
  });
});
