import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

type Resposta = { status: number; corpo: unknown } | Error;
const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('./ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { guardar, limpar, obter } from './cache';
import { Raiz } from './Raiz';
import { aplicarPasso, descerZoom, fatorInicial, subirZoom, textoZoom } from './zoom';

const perfil = {
  id: 'u1',
  username: 'ana.souza',
  email: 'ana@exemplo.com',
  avatar_url: null,
  discord_id: null,
  is_admin: false,
};

let eu: Resposta[] = [];
let host: Record<string, (args: Record<string, unknown>) => Promise<unknown>> = {};

/** Profile reads sent; other screens' reads in the frame are not counted. */
function leiturasPerfil() {
  return chamadas('api').filter((a) => a?.caminho === '/auth/me');
}

function chamadas(comando: string) {
  return ponte.invoke.mock.calls.filter((c) => c[0] === comando).map((c) => c[1]);
}

async function avancar(ms: number): Promise<void> {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

beforeEach(() => {
  limpar();
  localStorage.clear();
  eu = [];
  host = {};
  ponte.invoke.mockReset();
  ponte.invoke.mockImplementation((comando, args = {}) => {
    if (comando === 'api') {
      const r = eu.shift() ?? new Error('SEM_CONEXAO');
      return r instanceof Error ? Promise.reject(r) : Promise.resolve(r);
    }
    const f = host[comando];
    if (f) return f(args);
    if (comando === 'config_app') return Promise.resolve({ versao: '0.8.53', teste: false });
    return Promise.resolve(null);
  });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('zoom levels', () => {
  it.each([
    [0.9, 'subir', 1],
    [1, 'subir', 1.1],
    [2, 'subir', 2],
    [0.9, 'descer', 0.8],
    [0.5, 'descer', 0.5],
    [0.67, 'descer', 0.5],
    [1.1, 'normal', 0.9],
    [1.05, 'subir', 1.1],
    [1.05, 'descer', 1],
  ] as const)('%s %s → %s', (de, passo, para) => {
    expect(aplicarPasso(de, passo)).toBe(para);
  });

  it.each([
    ['1.1', 1.1],
    ['1.05', 0.9],
    ['', 0.9],
    [null, 0.9],
    ['abc', 0.9],
    ['2', 2],
  ])('stored %s starts at %s', (guardado, fator) => {
    expect(fatorInicial(guardado)).toBe(fator);
  });

  it('pill texts', () => {
    expect(textoZoom(1.1)).toBe('Zoom 110% · Ctrl 0 volta ao normal');
    expect(textoZoom(0.67)).toBe('Zoom 67% · Ctrl 0 volta ao normal');
    expect(textoZoom(0.9)).toBe('Zoom 90%');
    expect(subirZoom(0.9)).toBe(1);
    expect(descerZoom(0.9)).toBe(0.8);
  });
});

describe('application root', () => {
  it('a 401 returns to sign-in with the data cache cleared and theme, zoom, notices kept', async () => {
    guardar('eu', perfil);
    guardar('assinaturas', [{ assinatura: 'a1' }]);
    localStorage.setItem('kora-app:tema', 'escuro');
    localStorage.setItem('kora-app:zoom', '1.1');
    localStorage.setItem('kora-app:avisos', '[]');
    localStorage.setItem('kora-app:boas-vindas', '1');
    eu = [
      { status: 401, corpo: { error: { code: 'NAO_AUTENTICADO', message: 'Sessão expirada.' } } },
    ];
    render(<Raiz />);
    expect(screen.getByRole('navigation', { name: 'Apps da Kora' })).toBeTruthy();
    await waitFor(() => expect(screen.getByText('Que bom te ver de novo')).toBeTruthy());
    expect(screen.getByText('Entrar com Discord')).toBeTruthy();
    expect(obter('assinaturas')).toBeUndefined();
    expect(obter('eu')).toBeUndefined();
    expect(Object.keys(localStorage).sort()).toEqual([
      'kora-app:avisos',
      'kora-app:boas-vindas',
      'kora-app:tema',
      'kora-app:zoom',
    ]);
    expect(chamadas('definir_tema')).toEqual([{ tema: 'escuro' }]);
    expect(chamadas('definir_zoom')).toEqual([{ fator: 1.1 }]);
  });

  it('without a cache and without connection shows the offline screen; retry shows the start card', async () => {
    render(<Raiz />);
    expect(screen.getByText('Abrindo a Kora…')).toBeTruthy();
    await waitFor(() => expect(screen.getByText('Sem conexão com a Kora')).toBeTruthy());
    let responder!: (r: { status: number; corpo: unknown }) => void;
    ponte.invoke.mockImplementationOnce(
      () => new Promise((r) => (responder = r as typeof responder)),
    );
    fireEvent.click(screen.getByText('Tentar de novo'));
    await waitFor(() => expect(screen.getByText('Abrindo a Kora…')).toBeTruthy());
    responder({ status: 200, corpo: { data: perfil } });
    await waitFor(() =>
      expect(screen.getByRole('heading', { level: 1, name: /ana/ })).toBeTruthy(),
    );
    expect(obter('eu')).toEqual(perfil);
  });

  it('with a cached profile and no connection stays inside and retries every 10 s', async () => {
    vi.useFakeTimers();
    guardar('eu', perfil);
    render(<Raiz />);
    await avancar(0);
    expect(screen.getByRole('navigation', { name: 'Apps da Kora' })).toBeTruthy();
    expect(leiturasPerfil()).toHaveLength(1);
    await avancar(10_000);
    expect(leiturasPerfil()).toHaveLength(2);
    await avancar(10_000);
    expect(leiturasPerfil()).toHaveLength(3);
    expect(screen.getByRole('navigation', { name: 'Apps da Kora' })).toBeTruthy();
  });

  it('first sign-in: texts, waiting state, silent cancel, then profile and welcome', async () => {
    eu = [{ status: 401, corpo: null }];
    let entrar!: { resolve: (v: unknown) => void; reject: (e: Error) => void };
    host.entrar = () => new Promise((resolve, reject) => (entrar = { resolve, reject }));
    render(<Raiz />);
    await waitFor(() => expect(screen.getByText('Bem-vindo à Kora')).toBeTruthy());
    expect(
      screen.getByText(
        'Conecte a sua conta pra começar: a mesma que você usa pra comprar os bots.',
      ),
    ).toBeTruthy();

    fireEvent.click(screen.getByText('Conectar com Discord'));
    await waitFor(() =>
      expect(screen.getByText('Termine o login no navegador que abriu…')).toBeTruthy(),
    );
    expect(chamadas('entrar')).toEqual([{ provedor: 'discord' }]);
    fireEvent.click(screen.getByText('Cancelar'));
    expect(chamadas('cancelar_login')).toHaveLength(1);
    entrar.reject(new Error('Login cancelado.'));
    await waitFor(() => expect(screen.getByText('Conectar com Google')).toBeTruthy());
    expect(screen.queryByRole('alert')).toBeNull();

    fireEvent.click(screen.getByText('Conectar com Google'));
    entrar.reject(new Error('O login demorou demais. Tente de novo.'));
    await waitFor(() =>
      expect(screen.getByRole('alert').textContent).toBe('O login demorou demais. Tente de novo.'),
    );

    eu = [{ status: 200, corpo: { data: perfil } }];
    fireEvent.click(screen.getByText('Conectar com Google'));
    entrar.resolve(perfil);
    await waitFor(() => expect(screen.getByText('Conta conectada')).toBeTruthy());
    expect(obter('eu')).toEqual(perfil);
  });

  it('welcome theme step stores and sends the choice; Começar finishes it', async () => {
    vi.useFakeTimers();
    eu = [
      { status: 401, corpo: null },
      { status: 200, corpo: { data: perfil } },
    ];
    host.entrar = () => Promise.resolve(perfil);
    render(<Raiz />);
    await avancar(0);
    fireEvent.click(screen.getByText('Conectar com Discord'));
    await avancar(0);
    expect(screen.getByText('Conta conectada')).toBeTruthy();
    await avancar(1700 + 900);
    expect(screen.getByText('Escolha o tema')).toBeTruthy();
    const opcoes = screen.getAllByRole('radio').map((b) => b.textContent);
    expect(opcoes).toEqual(['Igual ao Windows', 'Claro', 'Escuro']);
    fireEvent.click(screen.getByText('Escuro'));
    expect(localStorage.getItem('kora-app:tema')).toBe('escuro');
    expect(chamadas('definir_tema')).toEqual([{ tema: 'escuro' }]);
    fireEvent.click(screen.getByText('Começar'));
    expect(localStorage.getItem('kora-app:boas-vindas')).toBe('1');
    await avancar(240);
    expect(screen.getByRole('navigation', { name: 'Apps da Kora' })).toBeTruthy();
  });

  it('sign-out calls the host, clears the cache and greets as a returning user', async () => {
    guardar('eu', perfil);
    guardar('faturas', []);
    localStorage.setItem('kora-app:boas-vindas', '1');
    eu = [{ status: 200, corpo: { data: perfil } }];
    render(<Raiz />);
    fireEvent.click(screen.getByRole('button', { name: 'Sua conta' }));
    fireEvent.click(screen.getByText('Sair deste computador'));
    await waitFor(() => expect(screen.getByText('Que bom te ver de novo')).toBeTruthy());
    expect(chamadas('sair')).toHaveLength(1);
    expect(obter('faturas')).toBeUndefined();
  });

  it('zoom keys and wheel step, store, send and show the pill for 1.4 s', async () => {
    vi.useFakeTimers();
    guardar('eu', perfil);
    localStorage.setItem('kora-app:zoom', '1.05');
    render(<Raiz />);
    await avancar(0);
    expect(chamadas('definir_zoom')).toEqual([{ fator: 0.9 }]);

    const tecla = (init: KeyboardEventInit) => {
      const e = new KeyboardEvent('keydown', { cancelable: true, ...init });
      void act(() => void window.dispatchEvent(e));
      return e.defaultPrevented;
    };
    expect(tecla({ key: '=', ctrlKey: true })).toBe(true);
    expect(screen.getByText('Zoom 100% · Ctrl 0 volta ao normal')).toBeTruthy();
    expect(tecla({ key: '+', code: 'NumpadAdd', metaKey: true })).toBe(true);
    expect(localStorage.getItem('kora-app:zoom')).toBe('1.1');
    expect(tecla({ key: '-', ctrlKey: true, altKey: true })).toBe(false);
    expect(tecla({ key: '-', ctrlKey: false })).toBe(false);
    expect(tecla({ key: 'Insert', code: 'Numpad0', ctrlKey: true })).toBe(true);
    expect(screen.getByText('Zoom 90%')).toBeTruthy();

    const roda = (deltaY: number, ctrlKey = true) => {
      const e = new WheelEvent('wheel', { deltaY, ctrlKey, cancelable: true });
      // happy-dom leaves the modifier keys off wheel events.
      Object.defineProperty(e, 'ctrlKey', { value: ctrlKey });
      void act(() => void window.dispatchEvent(e));
      return e.defaultPrevented;
    };
    expect(roda(-100)).toBe(true);
    expect(roda(-100)).toBe(true); // within 120 ms: suppressed but no step
    expect(localStorage.getItem('kora-app:zoom')).toBe('1');
    await avancar(130);
    roda(100);
    expect(localStorage.getItem('kora-app:zoom')).toBe('0.9');
    await avancar(130);
    roda(0);
    expect(roda(100, false)).toBe(false);
    expect(localStorage.getItem('kora-app:zoom')).toBe('0.9');
    expect(chamadas('definir_zoom').map((a) => a?.fator)).toEqual([0.9, 1, 1.1, 0.9, 1, 0.9]);

    // The last change was 130 ms ago.
    await avancar(1269);
    expect(screen.queryByText('Zoom 90%')).toBeTruthy();
    await avancar(1);
    expect(screen.queryByText('Zoom 90%')).toBeNull();
  });

  it('route admin without is_admin shows the home screen', async () => {
    guardar('eu', perfil);
    eu = [{ status: 200, corpo: { data: perfil } }];
    render(<Raiz />);
    await waitFor(() => expect(document.querySelector('[data-guia="tela-abertura"]')).toBeTruthy());
  });
});
