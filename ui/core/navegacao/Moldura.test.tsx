import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('../ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));
// The frame is tested with the stand-in on every page, whatever screens the table holds.
vi.mock('./paginas', async () => {
  const { PaginaProvisoria } = await import('./PaginaProvisoria');
  return { telaDaPagina: () => PaginaProvisoria, encaixesDaPagina: () => ({}) };
});

import { Dialogo } from '../../kit/Dialogo';
import { guardar, limpar } from '../cache';
import { chaves } from '../chaves';
import { DialogoAjuda } from './Ajuda';
import { BarraTopo } from './Moldura';
import { MolduraBot } from './MolduraBot';
import { PaletaComandos } from './Paleta';

const lista = [
  {
    assinatura: { id: 'loja' },
    bot: { nome_bot: 'Loja Digital', features: { sistemas: ['sis-vendas'] } },
    guild: { token_configurado: true, guild_id: '1', bot_status: 'offline' },
  },
  {
    assinatura: { id: 'robux' },
    bot: { nome_bot: '', features: { sistemas: ['sis-robux'] } },
    guild: {
      token_configurado: true,
      token_status: 'invalido',
      guild_id: '2',
      bot_status: 'online',
    },
  },
  {
    assinatura: { id: 'verif' },
    bot: { nome_bot: 'Verificador', features: { sistemas: ['sis-oauth2'] } },
    guild: { token_configurado: true, guild_id: '3', bot_status: 'online' },
    is_owner: false,
    suporte: true,
  },
];
const saude: unknown = { cookieValido: false };
const ajustesOauth: unknown = {
  application_id: '1180000000000000104',
  client_secret_configurado: true,
  verified_role_id: null,
  enabled: false,
  panel_published_at: null,
};

beforeEach(() => {
  limpar();
  localStorage.clear();
  ponte.invoke.mockReset();
  ponte.invoke.mockImplementation((comando, args = {}) => {
    if (comando !== 'api') return Promise.resolve(null);
    if (args.caminho === '/dashboard/assinaturas') {
      return Promise.resolve({ status: 200, corpo: { data: lista } });
    }
    if (args.caminho === '/dashboard/robux/kd/saude') {
      return Promise.resolve({ status: 200, corpo: { data: saude } });
    }
    if (args.caminho === '/dashboard/assinaturas/verif/oauth') {
      return Promise.resolve({ status: 200, corpo: { data: ajustesOauth } });
    }
    return Promise.resolve({ status: 404, corpo: {} });
  });
});
afterEach(() => cleanup());

describe('bot frame', () => {
  it('opens the mapped page, searches, switches sections and sets the store theme', async () => {
    const navegar = vi.fn();
    const { unmount } = render(<MolduraBot id="loja" abrir="market:estoque" navegar={navegar} />);
    expect(screen.getByText('Abrindo o bot…')).toBeTruthy();
    await screen.findByRole('heading', { name: 'Produtos' });
    expect(screen.getByText('Compra · Loja Digital')).toBeTruthy();
    expect(document.documentElement.classList.contains('tema-market')).toBe(true);
    // One section open at a time; the current page's is open.
    expect(screen.getByRole('button', { name: 'Compra' }).getAttribute('aria-expanded')).toBe(
      'true',
    );
    fireEvent.click(screen.getByRole('button', { name: 'Extras' }));
    expect(screen.queryByRole('button', { name: 'Produtos' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Recuperar vendas em breve' })).toBeTruthy();
    // The overview needs fixing: the bot is in a server with a token but not online.
    expect(screen.getByRole('button', { name: /^Início/ }).textContent).toContain('!');

    fireEvent.input(screen.getByRole('searchbox', { name: 'Buscar configuração…' }), {
      target: { value: 'PIX' },
    });
    expect(screen.getByRole('heading', { name: '“PIX”' })).toBeTruthy();
    expect(screen.getByText('2 lugares com isso')).toBeTruthy();
    expect(screen.getByText('Extras › Recuperar vendas')).toBeTruthy();
    expect(screen.getByText('pix vencido')).toBeTruthy();
    fireEvent.click(screen.getByText('Pagamento', { selector: '.busca-onde' }));
    expect(screen.getByRole('heading', { name: 'Pagamento' })).toBeTruthy();
    expect(
      screen.getByRole<HTMLInputElement>('searchbox', { name: 'Buscar configuração…' }).value,
    ).toBe('');

    fireEvent.input(screen.getByRole('searchbox'), { target: { value: 'xyz' } });
    expect(screen.getByText('Nada com esse nome. Tente pix, cupom, canal, cargo…')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Comprar outro bot' }));
    expect(navegar).toHaveBeenCalledWith({ tela: 'comprar' });
    unmount();
    expect(document.documentElement.classList.contains('tema-market')).toBe(false);
  });

  it('marks credentials and the stock account of a Robux bot; unnamed bot', async () => {
    render(<MolduraBot id="robux" abrir="etapas" navegar={() => undefined} />);
    await screen.findByRole('heading', { name: 'Painel de compra' });
    expect(screen.getAllByText('Bot sem nome').length).toBeGreaterThan(0);
    await waitFor(() =>
      expect(screen.getByRole('button', { name: /Kora Bypass/ }).textContent).toContain('!'),
    );
    fireEvent.click(screen.getByRole('button', { name: /^Loja/ }));
    expect(screen.getByRole('button', { name: /^Loja/ }).textContent).toContain('!');
    fireEvent.click(screen.getByRole('button', { name: /^Bot\b/ }));
    expect(screen.getByRole('button', { name: /Nome e credenciais/ }).textContent).toContain('!');
    expect(screen.getByRole('button', { name: /^Bot\b/ }).textContent).not.toContain('!');
  });

  it('an owner gets the power control between the name and the search', async () => {
    render(<MolduraBot id="loja" navegar={() => undefined} />);
    const ligar = await screen.findByRole('button', { name: 'Ligar' });
    const busca = screen.getByRole('searchbox', { name: 'Buscar configuração…' });
    expect(ligar.compareDocumentPosition(busca) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Desligar' })).toBeTruthy();
  });

  it('verification marks, support mode above the page, no power for a team member, report', async () => {
    const { container } = render(<MolduraBot id="verif" navegar={() => undefined} />);
    await screen.findByRole('heading', { name: 'Início' });
    const aviso = screen.getByRole('note');
    expect(aviso.textContent).toMatch(/^Modo suporte\. Este bot é de um cliente\./);
    expect(container.querySelector('.pagina-bot')?.firstElementChild).toBe(aviso);
    expect(
      screen.queryByRole('button', { name: /^(Ligar|Ligado|Reiniciar|Desligar)$/ }),
    ).toBeNull();
    expect(screen.getByText('Só o dono liga e desliga o bot.')).toBeTruthy();

    const verificacao = screen.getByRole('button', { name: /^Verificação/ });
    await waitFor(() => expect(verificacao.textContent).toContain('!'));
    fireEvent.click(verificacao);
    expect(screen.getByRole('button', { name: /^Painel/ }).textContent).toContain('!');
    expect(screen.getByRole('button', { name: /^Ajustes/ }).textContent).toContain('!');
    expect(screen.getByRole('button', { name: /^Membros/ }).textContent).not.toContain('!');
    fireEvent.click(screen.getByRole('button', { name: /^Bot\b/ }));
    // The token step is never marked here; the secret is stored.
    expect(screen.getByRole('button', { name: /Nome e credenciais/ }).textContent).not.toContain(
      '!',
    );

    const rodape = [
      ...(container.querySelector('.lateral-rodape')?.querySelectorAll('button') ?? []),
    ];
    expect(rodape.map((b) => b.textContent)).toEqual(['Relatar um problema', 'Comprar outro bot']);
    fireEvent.click(screen.getByRole('button', { name: 'Relatar um problema' }));
    const dialogo = await screen.findByRole('dialog', { name: 'Relatar um problema' });
    // A one-page section reads once; the text sent keeps "Início › Início".
    expect(dialogo.textContent).toContain('com a tela em que você está (Início) e a versão');
  });

  it('a bot that left the account', async () => {
    render(<MolduraBot id="sumiu" navegar={() => undefined} />);
    await screen.findByText('Esse bot não está mais na sua conta.');
  });
});

describe('palette and help', () => {
  it('Ctrl+K toggles; "fat pag" + Enter navigates; arrows stop at the ends', async () => {
    vi.useFakeTimers();
    guardar(chaves.assinaturas, lista);
    const navegar = vi.fn();
    render(<PaletaComandos navegar={navegar} />);
    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    const campo = screen.getByRole('combobox', { name: 'Ir pra…' });
    await act(async () => {
      await vi.advanceTimersByTimeAsync(30);
    });
    vi.useRealTimers();
    expect(document.activeElement).toBe(campo);
    expect(screen.getAllByRole('option')).toHaveLength(12);
    expect(screen.getAllByRole('option')[0]?.getAttribute('aria-selected')).toBe('true');
    fireEvent.keyDown(campo, { key: 'ArrowUp' });
    expect(screen.getAllByRole('option')[0]?.getAttribute('aria-selected')).toBe('true');

    fireEvent.input(campo, { target: { value: 'segur' } });
    fireEvent.keyDown(campo, { key: 'ArrowDown' });
    fireEvent.keyDown(campo, { key: 'ArrowDown' });
    expect(screen.getAllByRole('option')[0]?.getAttribute('aria-selected')).toBe('true');

    fireEvent.input(campo, { target: { value: 'zzz' } });
    expect(screen.getByText('Nada com esse nome.')).toBeTruthy();
    fireEvent.input(campo, { target: { value: 'fat pag' } });
    fireEvent.keyDown(campo, { key: 'Enter' });
    expect(navegar).toHaveBeenCalledWith({ tela: 'conta', aba: 'pagamentos' });
    expect(screen.queryByRole('dialog')).toBeNull();

    window.dispatchEvent(new Event('kora:abrir-busca'));
    await screen.findByRole('dialog', { name: 'Busca rápida' });
    fireEvent.keyDown(window, { key: 'k', metaKey: true });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('F1 opens help; one answer open at a time; empty search text', () => {
    render(<DialogoAjuda />);
    fireEvent.keyDown(window, { key: 'F1' });
    expect(screen.getByRole('dialog', { name: 'Ajuda' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Como reembolso um pedido?' }));
    expect(screen.getByText(/A Kora pede o código do seu e-mail antes/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Como renovo o plano?' }));
    expect(screen.queryByText(/A Kora pede o código do seu e-mail antes/)).toBeNull();
    fireEvent.input(screen.getByRole('searchbox', { name: 'O que você quer fazer?' }), {
      target: { value: 'qwerty' },
    });
    expect(screen.getByText('Nada com isso. Fale com o suporte no Discord da Kora.')).toBeTruthy();
  });

  it('Escape: a dialog closes first, a field keeps the screen, otherwise back', () => {
    const navegar = vi.fn();
    const voltar = vi.fn();
    const { rerender } = render(
      <div>
        <input aria-label="campo" />
        <BarraTopo navegar={navegar} produto="Kora Dudi" voltar={voltar} />
      </div>,
    );
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'campo' }), { key: 'Escape' });
    expect(voltar).not.toHaveBeenCalled();
    const fechar = vi.fn();
    rerender(
      <div>
        <input aria-label="campo" />
        <BarraTopo navegar={navegar} produto="Kora Dudi" voltar={voltar} />
        <Dialogo titulo="X" aoFechar={fechar} />
      </div>,
    );
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(fechar).toHaveBeenCalledTimes(1);
    expect(voltar).not.toHaveBeenCalled();
    rerender(
      <div>
        <BarraTopo navegar={navegar} produto="Kora Dudi" />
      </div>,
    );
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(navegar).toHaveBeenCalledWith({ tela: 'abertura' });
    expect(screen.getByRole('button', { name: 'Voltar para os apps' })).toBeTruthy();
    const busca = screen.getByRole('button', { name: 'Busca rápida' });
    expect(busca.getAttribute('title')).toBe('Ir pra… (Ctrl+K)');
    expect(busca.querySelector('kbd')?.getAttribute('data-texto')).toBe('Ctrl K');
  });
});
