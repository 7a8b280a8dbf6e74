import { act, cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { definirConta } from '../../core/armazenamento';
import { limpar } from '../../core/cache';
import type { Perfil, RegistroAssinatura } from '../../core';
import { falha, ok, servico } from '../../testes/servicoFalso';
import { TEXTO_SEM_BOT, TEXTO_VENCEU } from './acoes';
import { CartaoAcao } from './CartaoAcao';
import type { Conversa } from './conversas';
import { estadosAcao } from './estadoAcoes';
import { sincronizarConta } from './loja';
import { Mensagens } from './Mensagens';
import { TelaIa } from './TelaIa';

const MEGA: RegistroAssinatura = {
  assinatura: { id: 'mega', status: 'ativa' },
  bot: { nome_bot: 'Mega Loja', features: { sistemas: ['sis-robux'] } },
};
const PERFIL: Perfil = {
  id: 'conta-1',
  username: 'ana.souza',
  email: null,
  avatar_url: null,
  discord_id: null,
  is_admin: false,
};

const MAU = '<img src=x onerror="alert(1)"><script>alert(2)</script>';
const LINK = '[clique](javascript:alert(3))';

function conversaCom(falas: Conversa['falas'], escopo = 'mega'): Conversa {
  return { id: 'c-1', titulo: 't', criadoEm: 0, atualizadoEm: 0, escopo, falas, naoLida: false };
}

async function assentar(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 10; i += 1) await Promise.resolve();
  });
}

beforeEach(() => {
  servico.reiniciar();
  limpar();
  localStorage.clear();
  estadosAcao.value = new Map();
  definirConta(null);
  sincronizarConta();
  definirConta('conta-1');
  sincronizarConta();
});
afterEach(cleanup);

describe('model output stays text', () => {
  it('renders hostile text, cells, cards, charts and action cards without markup or links', () => {
    const c = conversaCom([
      { papel: 'dono', texto: MAU },
      {
        papel: 'ia',
        texto: `${MAU}\n${LINK}\n| ${MAU} | b |\n|---|---|\n| ${LINK} | <script>x</script> |`,
        criadoEm: Date.now(),
        acoes: [{ rotulo: MAU, resumo: [MAU, LINK], aviso: MAU, texto_botao: MAU, loja: MAU }],
        cartoes: [
          {
            tipo: 'cliente',
            nome: MAU,
            foto: 'javascript:alert(4)',
            cargo: MAU,
            motivo_bloqueio: MAU,
            bloqueado: true,
          },
          {
            tipo: 'pedidos',
            titulo: MAU,
            itens: [{ cliente: MAU, foto: 'http://x/a.png', status: MAU }],
          },
          {
            tipo: 'tickets',
            titulo: LINK,
            itens: [{ autor: MAU, foto: 'data:image/png;base64,AA', canal: MAU }],
          },
        ],
        graficos: [{ titulo: MAU, valores: [1, 2], rotulos: [MAU, LINK] }],
      },
    ]);
    const { container } = render(
      <Mensagens
        conversa={c}
        bots={[MEGA]}
        navegar={vi.fn()}
        digitarIndice={-1}
        aoDigitado={vi.fn()}
        voandoIndice={-1}
      />,
    );
    expect(container.querySelectorAll('script, img, iframe, a[href]')).toHaveLength(0);
    for (const el of container.querySelectorAll('*')) {
      for (const a of el.getAttributeNames()) {
        expect(a.startsWith('on')).toBe(false);
        expect(el.getAttribute(a) ?? '').not.toMatch(/^(javascript|data|http):/);
      }
    }
    expect(container.textContent).toContain('<script>alert(2)</script>');
    expect(container.querySelectorAll('table th').length).toBeGreaterThan(1);
  });

  it('shows https pictures only', () => {
    const c = conversaCom([
      {
        papel: 'ia',
        texto: 'x',
        acoes: [],
        cartoes: [{ tipo: 'cliente', nome: 'Ana', foto: 'https://cdn.exemplo/a.png' }],
      },
    ]);
    const { container } = render(
      <Mensagens
        conversa={c}
        bots={[MEGA]}
        navegar={vi.fn()}
        digitarIndice={-1}
        aoDigitado={vi.fn()}
        voandoIndice={-1}
      />,
    );
    expect(container.querySelector('img')?.getAttribute('src')).toBe('https://cdn.exemplo/a.png');
  });
});

describe('action cards', () => {
  const reembolso = {
    rotulo: 'Reembolsar pedido',
    texto_botao: 'Reembolsar',
    fila: 'kd',
    corpo: { acao: 'reembolsar_pedido', numero: '1042' },
  };

  function montar(criadoEm: number, escopo = 'mega', cartao: Record<string, unknown> = reembolso) {
    render(
      <CartaoAcao
        cartao={cartao}
        conversa="c-1"
        criadoEm={criadoEm}
        indice={0}
        escopo={escopo}
        bots={[MEGA]}
      />,
    );
  }

  it('confirms, names what is sent, and sends once with the refund context and key', async () => {
    let soltar: () => void = () => undefined;
    servico.rota(
      'POST',
      '/dashboard/mega/kd/comandos',
      () =>
        new Promise((r) => {
          soltar = () => r(ok({ id: 'cmd-1' }));
        }),
    );
    const criadoEm = Date.now();
    montar(criadoEm);
    fireEvent.click(screen.getByRole('button', { name: 'Reembolsar' }));
    expect(screen.getByText('Tem certeza? Isso não dá pra desfazer.')).toBeTruthy();
    expect(screen.getByText('Vai reembolsar o pedido 1042 na Mega Loja.')).toBeTruthy();
    const sim = screen.getByRole('button', { name: 'Sim, reembolsar' });
    fireEvent.click(sim);
    fireEvent.click(sim);
    await assentar();
    expect(screen.getByRole('button', { name: 'Enviando…' })).toBeTruthy();
    soltar();
    await assentar();
    expect(screen.getByText('Feito')).toBeTruthy();
    const posts = servico.chamadasDe('POST', '/dashboard/mega/kd/comandos');
    expect(posts).toHaveLength(1);
    expect(posts[0]?.corpo).toEqual({ acao: 'reembolsar_pedido', numero: '1042', origem: 'ia' });
    expect(posts[0]?.cabecalhos?.['Idempotency-Key']).toMatch(/^[0-9a-f-]{36}$/);
    // Done stays for the session: a new card view of the same answer shows it.
    cleanup();
    montar(criadoEm);
    expect(screen.getByText('Feito')).toBeTruthy();
  });

  it.each([
    ['16 minutes after the answer', Date.now() - 16 * 60_000, 'mega', reembolso, TEXTO_VENCEU],
    ['all bots, no bot named', Date.now(), 'todos', reembolso, TEXTO_SEM_BOT],
    [
      'a bot that is not the owner’s',
      Date.now(),
      'todos',
      { ...reembolso, assinatura_id: 'x' },
      TEXTO_SEM_BOT,
    ],
  ])('%s: error, nothing sent', async (_n, criadoEm, escopo, cartao, texto) => {
    montar(criadoEm, escopo, cartao);
    fireEvent.click(screen.getByRole('button', { name: 'Reembolsar' }));
    fireEvent.click(screen.getByRole('button', { name: 'Sim, reembolsar' }));
    await assentar();
    expect(screen.getByRole('alert').textContent).toBe(texto);
    expect(servico.chamadas.filter((c) => c.metodo === 'POST')).toHaveLength(0);
  });

  it('shows the failure and can be confirmed again', async () => {
    servico.rota('POST', '/dashboard/mega/kd/comandos', () => falha(500, 'ERRO', 'Deu ruim.'));
    montar(Date.now());
    fireEvent.click(screen.getByRole('button', { name: 'Reembolsar' }));
    fireEvent.click(screen.getByRole('button', { name: 'Sim, reembolsar' }));
    await assentar();
    expect(screen.getByRole('alert').textContent).toBe('Deu ruim.');
    expect(screen.getByRole('button', { name: 'Reembolsar' })).toBeTruthy();
  });
});

describe('the page', () => {
  function streams() {
    return servico.comandosChamados.filter((c) => c.comando === 'api_stream');
  }

  it('greets, suggests by scope and sends a double Enter once', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'setInterval', 'Date'] });
    try {
      vi.setSystemTime(new Date(2026, 11, 14, 9, 0));
      servico.rota('GET', '/dashboard/assinaturas', [MEGA]);
      servico.comando('api_stream', () => new Promise(() => undefined));
      render(<TelaIa rota={{ tela: 'ia' }} perfil={PERFIL} navegar={vi.fn()} />);
      await assentar();
      // One bot: the page talks about it.
      expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(
        'O que você quer saber da Mega Loja?',
      );
      expect(screen.getByRole('button', { name: 'Quanto Robux vendi essa semana?' })).toBeTruthy();
      const caixa = screen.getByRole<HTMLTextAreaElement>('textbox', { name: 'Pergunta' });
      fireEvent.input(caixa, { target: { value: 'Quanto vendi?' } });
      fireEvent.keyDown(caixa, { key: 'Enter' });
      fireEvent.keyDown(caixa, { key: 'Enter' });
      await act(async () => {
        await vi.advanceTimersByTimeAsync(300);
      });
      expect(streams()).toHaveLength(1);
      expect(streams()[0]?.args.caminho).toBe('/dashboard/assinaturas/mega/ia/chat/stream');
      expect(screen.getByRole('status').textContent).toContain('Lendo a pergunta');
      await act(async () => {
        await vi.advanceTimersByTimeAsync(12_000);
      });
      expect(screen.getByRole('status').textContent).toContain(
        'Lendo a pergunta · ainda analisando, já volto',
      );
    } finally {
      vi.useRealTimers();
    }
  });

  it('sends the route question once when the bots are loaded', async () => {
    servico.rota('GET', '/dashboard/assinaturas', [MEGA]);
    servico.comando('api_stream', () => new Promise(() => undefined));
    const navegar = vi.fn();
    const { rerender } = render(
      <TelaIa
        rota={{ tela: 'ia', pergunta: 'Como foi hoje?', escopo: 'mega' }}
        perfil={PERFIL}
        navegar={navegar}
      />,
    );
    await assentar();
    rerender(
      <TelaIa
        rota={{ tela: 'ia', pergunta: 'Como foi hoje?', escopo: 'mega' }}
        perfil={PERFIL}
        navegar={navegar}
      />,
    );
    await assentar();
    expect(streams()).toHaveLength(1);
    expect(streams()[0]?.args.caminho).toBe('/dashboard/assinaturas/mega/ia/chat/stream');
  });
});
