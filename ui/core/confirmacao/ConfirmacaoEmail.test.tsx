import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import axe from 'axe-core';
import { createHash } from 'node:crypto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

interface ArgsApi {
  metodo: string;
  caminho: string;
  corpo: unknown;
  cabecalhos: Record<string, string> | null;
}
type Servico = (a: ArgsApi) => { status: number; corpo: unknown } | Promise<never>;

const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('../ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { api } from '../api';
import { ConfirmacaoEmail } from './ConfirmacaoEmail';
import { limparCodigo, resumoDoContexto, textoDoProposito } from './stepup';

let servico: Servico;
let pedidos: ArgsApi[] = [];
const exigir = (purpose: string) => ({
  status: 428,
  corpo: {
    error: {
      code: 'STEP_UP_NECESSARIO',
      message: 'Confirme',
      subscriptionId: 'sub-1',
      purpose,
    },
  },
});
const ok = (data: unknown) => ({ status: 200, corpo: { data } });

beforeEach(() => {
  pedidos = [];
  ponte.invoke.mockReset();
  ponte.invoke.mockImplementation((comando, args) => {
    if (comando !== 'api') return Promise.resolve(null);
    const a = args as unknown as ArgsApi;
    pedidos.push(a);
    return Promise.resolve(servico(a));
  });
});
afterEach(() => cleanup());

/** A guarded route: 428 until a request carries the right token. */
function rotaProtegida(purpose: string, resto: Servico = () => ok({})): Servico {
  return (a) => {
    if (a.caminho === '/protegido') {
      return a.cabecalhos?.['X-Step-Up-Token'] === undefined
        ? exigir(purpose)
        : ok({ feito: true });
    }
    return resto(a);
  };
}

const codigo = () => screen.getByRole('textbox', { name: 'Código de 6 números' });
const confirmar = () => screen.getByRole('button', { name: /Confirmar|Conferindo…/ });

async function falhaDe(p: Promise<unknown>): Promise<string> {
  try {
    await p;
  } catch (e) {
    return (e as Error).message;
  }
  return 'não falhou';
}

describe('context digest and texts', () => {
  it.each(['reembolso:1042', 'cookie:ção☃', ''])('SHA-256 of %j as lower-case hex', async (t) => {
    expect(await resumoDoContexto(t)).toBe(createHash('sha256').update(t, 'utf8').digest('hex'));
  });

  it.each([
    ['pedido:reembolsar', 'reembolsar o pedido e devolver o dinheiro ao cliente'],
    ['conta:revogar_sessoes', 'derrubar as outras sessões da sua conta'],
    ['outra:coisa', 'fazer essa ação'],
    ['toString', 'fazer essa ação'],
  ])('%s', (purpose, texto) => {
    expect(textoDoProposito(purpose)).toBe(texto);
  });

  it.each([
    ['12 34-56', '123456'],
    ['1234567', '123456'],
    ['abc', ''],
  ])('code %j → %j', (entrada, saida) => {
    expect(limparCodigo(entrada)).toBe(saida);
  });
});

describe('step-up dialog', () => {
  it('asks with the context digest, confirms and repeats the request with the token', async () => {
    servico = rotaProtegida('pedido:reembolsar', (a) => {
      if (a.caminho === '/auth/step-up/solicitar') {
        return ok({ challengeId: 'ch-1', emailMascarado: 'a***@exemplo.com' });
      }
      if (a.caminho === '/auth/step-up/confirmar') {
        const c = a.corpo as { codigo: string };
        return c.codigo === '123456'
          ? ok({ token: 'tok-1' })
          : { status: 400, corpo: { error: { code: 'CODIGO', message: 'Código errado.' } } };
      }
      return ok({});
    });
    render(<ConfirmacaoEmail />);
    const resultado = api('POST', '/protegido', {}, undefined, 'reembolso:1042');

    await screen.findByText(/pra a\*\*\*@exemplo\.com\.$/);
    expect(screen.getByRole('dialog', { name: 'Confirme pelo e-mail' })).toBeTruthy();
    expect(
      screen.getByText(/^Pra reembolsar o pedido e devolver o dinheiro ao cliente, digite/),
    ).toBeTruthy();
    const solicitar = pedidos.find((p) => p.caminho === '/auth/step-up/solicitar');
    expect(solicitar?.corpo).toEqual({
      subscriptionId: 'sub-1',
      purpose: 'pedido:reembolsar',
      contextHash: createHash('sha256').update('reembolso:1042').digest('hex'),
    });
    expect(codigo().getAttribute('placeholder')).toBe('000000');
    expect(codigo().getAttribute('inputmode')).toBe('numeric');
    expect((confirmar() as HTMLButtonElement).disabled).toBe(true);

    // Wrong code: the message shows and the dialog stays.
    fireEvent.input(codigo(), { target: { value: '65-43 21 9' } });
    expect((codigo() as HTMLInputElement).value).toBe('654321');
    fireEvent.keyDown(codigo(), { key: 'Enter' });
    expect((await screen.findByRole('alert')).textContent).toBe('Código errado.');
    expect(screen.getByRole('dialog')).toBeTruthy();

    fireEvent.input(codigo(), { target: { value: '123456' } });
    fireEvent.click(confirmar());
    fireEvent.click(confirmar()); // a double press sends once
    expect(await resultado).toEqual({ feito: true });
    expect(pedidos.filter((p) => p.caminho === '/auth/step-up/confirmar')).toHaveLength(2);
    const ultimo = pedidos[pedidos.length - 1];
    expect(ultimo?.cabecalhos).toEqual({ 'X-Step-Up-Token': 'tok-1' });
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  it('shows "Conferindo…" while the code is checked', async () => {
    let soltar: (v: { status: number; corpo: unknown }) => void = () => undefined;
    servico = rotaProtegida('x', (a) =>
      a.caminho === '/auth/step-up/solicitar'
        ? ok({ challengeId: 'c', emailMascarado: 'e' })
        : ok({}),
    );
    render(<ConfirmacaoEmail />);
    const resultado = api('POST', '/protegido', {});
    await screen.findByText(/pra e\.$/);
    servico = (a) =>
      a.caminho === '/auth/step-up/confirmar'
        ? (new Promise((r) => (soltar = r)) as never)
        : ok({ feito: true });
    fireEvent.input(codigo(), { target: { value: '111111' } });
    fireEvent.click(confirmar());
    await screen.findByRole('button', { name: 'Conferindo…' });
    expect((confirmar() as HTMLButtonElement).disabled).toBe(true);
    await act(() => soltar(ok({ token: 't' })));
    expect(await resultado).toEqual({ feito: true });
  });

  it('a waived confirmation repeats at once with an empty token and no context digest', async () => {
    servico = rotaProtegida('pedido:reembolsar', (a) =>
      a.caminho === '/auth/step-up/solicitar' ? ok({ dispensado: true }) : ok({}),
    );
    render(<ConfirmacaoEmail />);
    expect(await api('POST', '/protegido', {})).toEqual({ feito: true });
    const solicitar = pedidos.find((p) => p.caminho === '/auth/step-up/solicitar');
    expect(solicitar?.corpo).toEqual({ subscriptionId: 'sub-1', purpose: 'pedido:reembolsar' });
    expect(pedidos[pedidos.length - 1]?.cabecalhos).toEqual({ 'X-Step-Up-Token': '' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([
    ['Cancelar', () => fireEvent.click(screen.getByRole('button', { name: 'Cancelar' }))],
    ['×', () => fireEvent.click(screen.getByRole('button', { name: 'Fechar' }))],
    ['Escape', () => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' })],
    ['backdrop', () => fireEvent.mouseDown(document.querySelector('.dialogo-fundo') as Element)],
  ])('cancel by %s fails the request and sends nothing more', async (_, cancelar) => {
    servico = rotaProtegida('x', (a) =>
      a.caminho === '/auth/step-up/solicitar'
        ? ok({ challengeId: 'c', emailMascarado: 'e' })
        : ok({}),
    );
    render(<ConfirmacaoEmail />);
    const resultado = falhaDe(api('POST', '/protegido', {}));
    await screen.findByText(/pra e\.$/);
    cancelar();
    expect(await resultado).toBe('Ação cancelada — nada foi feito.');
    expect(pedidos.map((p) => p.caminho)).toEqual(['/protegido', '/auth/step-up/solicitar']);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('a failed code request keeps the dialog open with the message', async () => {
    servico = rotaProtegida('x', () => ({
      status: 429,
      corpo: { error: { code: 'MUITAS', message: 'Muitos códigos. Espere um pouco.' } },
    }));
    render(<ConfirmacaoEmail />);
    const resultado = falhaDe(api('POST', '/protegido', {}));
    expect((await screen.findByRole('alert')).textContent).toBe('Muitos códigos. Espere um pouco.');
    expect(screen.getByText(/pro seu e-mail\.$/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Cancelar' }));
    expect(await resultado).toBe('Ação cancelada — nada foi feito.');
  });

  it('a second demand replaces the first, which fails', async () => {
    servico = rotaProtegida('roblox:grupo', (a) =>
      a.caminho === '/auth/step-up/solicitar'
        ? ok({ challengeId: 'c', emailMascarado: 'e' })
        : ok({ token: 't2' }),
    );
    render(<ConfirmacaoEmail />);
    const primeira = falhaDe(api('POST', '/protegido', {}));
    await screen.findByText(/pra e\.$/);
    const segunda = api('POST', '/protegido', {});
    expect(await primeira).toBe('Outra confirmação foi aberta.');
    await screen.findByText(/pra e\.$/);
    fireEvent.input(codigo(), { target: { value: '222222' } });
    fireEvent.click(confirmar());
    expect(await segunda).toEqual({ feito: true });
    // Only the second request was repeated.
    expect(pedidos.filter((p) => p.caminho === '/protegido')).toHaveLength(3);
  });

  it('unmounting while open rejects the waiting request', async () => {
    servico = rotaProtegida('x', (a) =>
      a.caminho === '/auth/step-up/solicitar'
        ? ok({ challengeId: 'c', emailMascarado: 'e' })
        : ok({}),
    );
    const { unmount } = render(<ConfirmacaoEmail />);
    const resultado = falhaDe(api('POST', '/protegido', {}));
    await screen.findByText(/pra e\.$/);
    unmount();
    expect(await resultado).toBe('Ação cancelada — nada foi feito.');
    // Without the dialog the 428 is the request's own failure.
    expect(await falhaDe(api('POST', '/protegido', {}))).toBe('Confirme');
  });
});

describe('step-up dialog accessibility', () => {
  it('no serious or critical axe findings while waiting for the code', async () => {
    servico = rotaProtegida('pedido:reembolsar', (a) =>
      a.caminho === '/auth/step-up/solicitar'
        ? ok({ challengeId: 'c', emailMascarado: 'a***@exemplo.com' })
        : ok({}),
    );
    render(<ConfirmacaoEmail />);
    const resultado = falhaDe(api('POST', '/protegido', {}));
    await screen.findByText(/pra a\*\*\*@exemplo\.com\.$/);
    // Layout-dependent rules need a real browser.
    const r = await axe.run(document.body, { rules: { 'color-contrast': { enabled: false } } });
    const graves = r.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
    expect(graves.map((v) => v.id)).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: 'Cancelar' }));
    expect(await resultado).toBe('Ação cancelada — nada foi feito.');
  });
});
