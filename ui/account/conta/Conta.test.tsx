import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import axe from 'axe-core';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

type Host = (args: Record<string, unknown>) => Promise<unknown>;
const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('../../core/ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { CHAVE_LARGO, CHAVE_TEMA } from '../../core/armazenamento';
import { iniciarLargo } from '../../core/largo';
import { MenuConta } from '../../core/MenuConta';
import { BarraTopo } from '../../core/navegacao/Moldura';
import type { Perfil } from '../../core/tipos';
import pacote from '../../../package.json';
import { TelaConta } from './Conta';
import { DialogoNovidades } from './Novidades';
import { NOVIDADES, versaoInicial, type Novidade } from './novidades';

const perfil: Perfil = {
  id: 'u1',
  username: 'ana.souza',
  email: 'ana@exemplo.com',
  avatar_url: null,
  discord_id: '310000000000000001',
  is_admin: false,
};

let host: Record<string, Host> = {};

function chamadas(comando: string) {
  return ponte.invoke.mock.calls.filter((c) => c[0] === comando).map((c) => c[1]);
}

async function graves(): Promise<string[]> {
  // Layout-dependent rules need a real browser.
  const r = await axe.run(document.body, { rules: { 'color-contrast': { enabled: false } } });
  return r.violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => v.id);
}

beforeEach(() => {
  localStorage.clear();
  iniciarLargo();
  host = {};
  ponte.invoke.mockReset();
  ponte.invoke.mockImplementation((comando, args = {}) => {
    const f = host[comando];
    if (f) return f(args);
    if (comando === 'config_app') return Promise.resolve({ versao: '0.8.53', teste: false });
    return Promise.resolve(null);
  });
});
afterEach(cleanup);

describe('header and tabs', () => {
  it.each<[string, Partial<Perfil>, string]>([
    ['e-mail and Discord', {}, 'ana@exemplo.com · Discord vinculado'],
    ['no e-mail', { email: null }, 'sem e-mail · Discord vinculado'],
    ['no Discord', { discord_id: null }, 'ana@exemplo.com'],
  ])('%s', (_nome, mudanca, linha) => {
    render(<TelaConta perfil={{ ...perfil, ...mudanca }} sair={() => undefined} />);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('ana.souza');
    expect(screen.getByText(linha)).toBeTruthy();
    expect(screen.getByText('A')).toBeTruthy();
  });

  it.each([
    [undefined, 'Pagamentos'],
    ['aparencia', 'Aparência'],
    ['seguranca', 'Segurança'],
  ] as const)('route tab %s opens %s; arrows move', (aba, nome) => {
    render(<TelaConta perfil={perfil} aba={aba} sair={() => undefined} />);
    const lista = screen.getByRole('tablist', { name: 'Seção da conta' });
    const escolhida = within(lista).getByRole('tab', { selected: true });
    expect(escolhida.textContent).toBe(nome);
    expect(screen.getByRole('tabpanel').getAttribute('aria-labelledby')).toBe(escolhida.id);
    fireEvent.keyDown(escolhida, { key: 'ArrowRight' });
    const seguinte = within(lista).getByRole('tab', { selected: true });
    expect(seguinte).not.toBe(escolhida);
    expect(document.activeElement).toBe(seguinte);
  });

  it('no serious or critical axe findings on any tab', async () => {
    render(<TelaConta perfil={perfil} sair={() => undefined} />);
    for (const nome of ['Pagamentos', 'Aparência', 'Segurança']) {
      fireEvent.click(screen.getByRole('tab', { name: nome }));
      expect(await graves()).toEqual([]);
    }
  });
});

describe('appearance', () => {
  it('theme segments store the choice and send it to the host', () => {
    const { unmount } = render(
      <TelaConta perfil={perfil} aba="aparencia" sair={() => undefined} />,
    );
    const grupo = screen.getByRole('radiogroup', { name: 'Tema' });
    expect(within(grupo).getByRole('radio', { checked: true }).textContent).toBe('Windows');
    fireEvent.click(within(grupo).getByRole('radio', { name: 'Escuro' }));
    expect(localStorage.getItem(CHAVE_TEMA)).toBe('escuro');
    expect(chamadas('definir_tema')).toEqual([{ tema: 'escuro' }]);
    unmount();

    render(<TelaConta perfil={perfil} aba="aparencia" sair={() => undefined} />);
    const outra = screen.getByRole('radiogroup', { name: 'Tema' });
    expect(within(outra).getByRole('radio', { checked: true }).textContent).toBe('Escuro');
    fireEvent.click(within(outra).getByRole('radio', { name: 'Windows' }));
    expect(chamadas('definir_tema').at(-1)).toEqual({ tema: 'sistema' });
  });

  it('the wide switch and the top bar switch stay in step and persist', () => {
    render(
      <>
        <BarraTopo navegar={() => undefined} produto="Minha conta" />
        <TelaConta perfil={perfil} aba="aparencia" sair={() => undefined} />
      </>,
    );
    const chave = screen.getByRole('switch', { name: 'Tela larga' });
    expect(chave.getAttribute('aria-checked')).toBe('false');
    const topo = screen.getByRole('button', { name: 'Usar a tela inteira' });
    expect(topo.title).toBe('Usar a tela inteira');

    fireEvent.click(chave);
    expect(document.documentElement.classList.contains('largo')).toBe(true);
    expect(localStorage.getItem(CHAVE_LARGO)).toBe('1');
    const voltar = screen.getByRole('button', { name: 'Voltar pra coluna' });
    expect(voltar.title).toBe('Voltar pra coluna');

    fireEvent.click(voltar);
    expect(chave.getAttribute('aria-checked')).toBe('false');
    expect(document.documentElement.classList.contains('largo')).toBe(false);
    expect(localStorage.getItem(CHAVE_LARGO)).toBe('0');

    // A new page life reads what was stored.
    localStorage.setItem(CHAVE_LARGO, '1');
    void act(() => {
      iniciarLargo();
    });
    expect(document.documentElement.classList.contains('largo')).toBe(true);
    expect(chave.getAttribute('aria-checked')).toBe('true');
  });
});

describe('security', () => {
  it('"Sair de todos" asks for confirmation, which leaving the tab drops', () => {
    render(<TelaConta perfil={perfil} aba="seguranca" sair={() => undefined} />);
    fireEvent.click(screen.getByRole('button', { name: 'Sair de todos' }));
    const confirmar = screen.getByRole('button', { name: 'Confirmar' });
    expect(confirmar.className).toContain('botao-perigo');
    fireEvent.click(screen.getByRole('tab', { name: 'Aparência' }));
    fireEvent.click(screen.getByRole('tab', { name: 'Segurança' }));
    expect(screen.queryByRole('button', { name: 'Confirmar' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Sair de todos' })).toBeTruthy();
    expect(chamadas('api')).toEqual([]);
  });

  it.each<[string, { status: number; corpo: unknown }, string | null]>([
    ['success signs out', { status: 200, corpo: { data: { ok: true } } }, null],
    [
      'a failure stays as the error line',
      { status: 500, corpo: { error: { code: 'ERRO', message: 'Deu ruim no servidor.' } } },
      'Deu ruim no servidor.',
    ],
  ])('%s', async (_nome, resposta, erro) => {
    host.api = () => Promise.resolve(resposta);
    const sair = vi.fn();
    render(<TelaConta perfil={perfil} aba="seguranca" sair={sair} />);
    fireEvent.click(screen.getByRole('button', { name: 'Sair de todos' }));
    fireEvent.click(screen.getByRole('button', { name: 'Confirmar' }));
    await waitFor(() => expect(chamadas('api')).toHaveLength(1));
    expect(chamadas('api')[0]).toMatchObject({ metodo: 'POST', caminho: '/auth/logout' });
    if (erro === null) {
      await waitFor(() => expect(sair).toHaveBeenCalledTimes(1));
    } else {
      expect((await screen.findByRole('alert')).textContent).toBe(erro);
      expect(sair).not.toHaveBeenCalled();
    }
  });

  it('"Sair" is the root\'s sign-out; "Sobre" shows the version and opens the service pages', async () => {
    const sair = vi.fn();
    render(<TelaConta perfil={perfil} aba="seguranca" sair={sair} />);
    fireEvent.click(screen.getByRole('button', { name: 'Sair' }));
    expect(sair).toHaveBeenCalledTimes(1);
    expect(await screen.findByText('0.8.53')).toBeTruthy();
    const [termos, privacidade] = screen.getAllByRole('button', { name: 'abrir ↗' });
    fireEvent.click(termos as HTMLElement);
    await waitFor(() => expect(chamadas('abrir_no_navegador')).toEqual([{ caminho: '/termos' }]));
    fireEvent.click(privacidade as HTMLElement);
    await waitFor(() => expect(chamadas('abrir_no_navegador')).toHaveLength(2));
    expect(chamadas('abrir_no_navegador')[1]).toEqual({ caminho: '/privacidade' });
  });

  it('the version reads "teste" while unknown', () => {
    host.config_app = () => new Promise(() => undefined);
    render(<TelaConta perfil={perfil} aba="seguranca" sair={() => undefined} />);
    expect(screen.getByText('teste')).toBeTruthy();
  });
});

describe('changelog', () => {
  it('the newest entry is the version of this build, in the package and the host', () => {
    expect(NOVIDADES[0]?.versao).toBe(pacote.version);
    const estado = readFileSync(join(process.cwd(), 'host', 'estado.hpp'), 'utf8');
    expect(estado).toContain(`kVersao = "${pacote.version}"`);
    const datas = NOVIDADES.map((n) => n.data);
    expect([...datas].sort().reverse()).toEqual(datas);
  });

  const lista: Novidade[] = [
    { versao: '0.9.0', data: '2027-01-05', titulo: 'Nova', novidades: ['Uma'] },
    { versao: '0.8.53', data: '2026-03-05', titulo: 'Esta aqui', novidades: ['Dois', 'Três'] },
  ];
  it.each([
    ['0.8.53', '0.8.53'],
    ['0.7.0', '0.9.0'],
    ['', '0.9.0'],
  ])('running %s starts on %s', (versao, inicial) => {
    expect(versaoInicial(versao, lista)).toBe(inicial);
  });

  it('shows the running version first with "esta"; choosing another shows its news', async () => {
    render(<DialogoNovidades aoFechar={() => undefined} lista={lista} />);
    const dialogo = screen.getByRole('dialog', { name: 'Novidades da Kora' });
    await within(dialogo).findByText(
      'Você está na versão 0.8.53. O app se atualiza sozinho quando sai uma nova.',
    );
    const versoes = within(dialogo).getByRole('listbox', { name: 'Versões do app' });
    const escolhida = within(versoes).getByRole('option', { selected: true });
    expect(escolhida.textContent).toBe('0.8.5305 mar 2026esta');
    expect(within(dialogo).getByRole('heading', { name: 'Esta aqui' })).toBeTruthy();
    expect(
      within(dialogo)
        .getAllByRole('listitem')
        .map((li) => li.textContent),
    ).toEqual(['Dois', 'Três']);
    expect(await graves()).toEqual([]);

    fireEvent.click(within(versoes).getByRole('option', { name: /0\.9\.0/ }));
    expect(within(dialogo).getByRole('heading', { name: 'Nova' })).toBeTruthy();
    expect(within(versoes).getByRole('option', { selected: true }).textContent).toBe(
      '0.9.005 jan 2027',
    );
  });

  it('reads "de teste" and starts on the newest while the version is unknown', () => {
    host.config_app = () => new Promise(() => undefined);
    render(<DialogoNovidades aoFechar={() => undefined} lista={lista} />);
    expect(
      screen.getByText(
        'Você está na versão de teste. O app se atualiza sozinho quando sai uma nova.',
      ),
    ).toBeTruthy();
    expect(screen.getByRole('option', { selected: true }).textContent).toBe('0.9.005 jan 2027');
    expect(screen.queryByText('esta')).toBeNull();
  });
});

it('the account menu opens the changelog', async () => {
  render(<MenuConta perfil={perfil} chegou sair={() => undefined} navegar={() => undefined} />);
  fireEvent.click(screen.getByRole('button', { name: 'Sua conta' }));
  const item = await screen.findByRole('menuitem', { name: 'Kora Dudi 0.8.53 Novidades' });
  fireEvent.click(item);
  expect(screen.queryByRole('menu')).toBeNull();
  const dialogo = screen.getByRole('dialog', { name: 'Novidades da Kora' });
  await within(dialogo).findByText('esta');
  expect(within(dialogo).getByRole('option', { selected: true }).textContent).toMatch(
    /^0\.8\.53.*esta$/,
  );
  fireEvent.click(within(dialogo).getByRole('button', { name: 'Fechar' }));
  expect(screen.queryByRole('dialog')).toBeNull();
});

it.each([
  ['Minha conta e pagamentos', { tela: 'conta' }],
  ['Tema e aparência', { tela: 'conta', aba: 'aparencia' }],
])('the account menu item "%s" opens its route', (item, rota) => {
  const navegar = vi.fn();
  render(<MenuConta perfil={perfil} chegou sair={() => undefined} navegar={navegar} />);
  fireEvent.click(screen.getByRole('button', { name: 'Sua conta' }));
  fireEvent.click(screen.getByRole('menuitem', { name: item }));
  expect(navegar).toHaveBeenCalledWith(rota);
  expect(screen.queryByRole('menu')).toBeNull();
});
