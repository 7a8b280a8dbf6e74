import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../core/ponte', () => import('../testes/servicoFalso'));

import type { PropsPagina, RegistroAssinatura } from '../core';
import { limpar } from '../core/cache';
import { falha, servico } from '../testes/servicoFalso';
import { Inicio } from './Inicio';

const LOJA: RegistroAssinatura = {
  assinatura: { id: 'loja', status: 'ativa', proximo_faturamento: null },
  bot: { nome_bot: 'Loja Digital', features: { sistemas: ['sis-vendas'] } },
  guild: { token_configurado: true, guild_id: '1', bot_status: 'online', membros_total: 1320 },
};

function mostrar(assinatura: RegistroAssinatura) {
  const abrirPagina = vi.fn();
  const props = {
    assinatura,
    nomeBot: 'Loja Digital',
    abrirPagina,
    recarregar: () => Promise.resolve(),
    navegar: () => undefined,
    encaixes: {},
    pagina: { id: 'inicio', nome: 'Início', palavras: [] },
    secao: { id: 'inicio', nome: 'Início', icone: 'casa', paginas: [] },
  } satisfies PropsPagina;
  render(<Inicio {...props} />);
  return abrirPagina;
}

beforeEach(() => {
  limpar();
  servico.reiniciar();
  servico.rota('GET', '/dashboard/:a/kd/pagamento', { bancoAtivo: null, bancos: [] });
  servico.rota('GET', '/dashboard/assinaturas/:a/runtime-settings', {
    config_version: 1,
    pix: { enabled: false },
  });
  servico.rota('GET', '/dashboard/:a/kora-store/config', {
    config: { sistema_vendas_ativo: true },
  });
  servico.rota('GET', '/dashboard/:a/kora-store/catalogo', { produtos: [] });
  servico.rota('GET', '/dashboard/assinaturas/:a/servidor/status', { running: true, uptime: 60 });
});
afterEach(() => cleanup());

describe('bot overview screen', () => {
  it('figures whose reads failed with nothing cached offer to try again', async () => {
    servico.rota('GET', '/dashboard/assinaturas/:a/metricas', () => falha(500, 'ERRO', 'Caiu.'));
    servico.rota('GET', '/dashboard/assinaturas/:a/tickets', () => falha(500, 'ERRO', 'Caiu.'));
    mostrar(LOJA);
    await screen.findByText('Essa parte não carregou direito.');
    // The reads that did answer still fill their entries.
    const atencao = await screen.findByRole('button', { name: /Precisa de você/ });
    expect(atencao.textContent).toContain('Ninguém consegue pagar');
    servico.rota('GET', '/dashboard/assinaturas/:a/metricas', {
      total_periodo: 90,
      eventos_periodo: 3,
    });
    servico.rota('GET', '/dashboard/assinaturas/:a/tickets', []);
    fireEvent.click(screen.getByRole('button', { name: 'Tentar de novo' }));
    await screen.findByText('Ticket médio');
    expect(screen.getByText('3 vendas pagas')).toBeTruthy();
  });

  it('a row of "Precisa de você" opens the page that fixes it', async () => {
    servico.rota('GET', '/dashboard/assinaturas/:a/metricas', {
      total_periodo: 0,
      eventos_periodo: 0,
    });
    servico.rota('GET', '/dashboard/assinaturas/:a/tickets', []);
    const abrir = mostrar(LOJA);
    const cabeca = await screen.findByRole('button', { name: /Precisa de você/ });
    fireEvent.click(cabeca);
    fireEvent.click(screen.getByRole('button', { name: /Ninguém consegue pagar/ }));
    expect(abrir).toHaveBeenCalledWith('pagamento');
    expect(screen.getByRole('button', { name: 'Vence em —' })).toBeTruthy();
    expect(servico.chamadas.some((c) => c.caminho.endsWith('/servidor/status'))).toBe(true);
  });

  it('a team member: no seal, no status read, refused payment reads stay quiet', async () => {
    servico.rota('GET', '/dashboard/:a/kd/pagamento', () => falha(403, 'SO_DONO', 'Só o dono.'));
    servico.rota('GET', '/dashboard/assinaturas/:a/runtime-settings', () =>
      falha(403, 'SO_DONO', 'Só o dono.'),
    );
    servico.rota('GET', '/dashboard/assinaturas/:a/metricas', {
      total_periodo: 0,
      eventos_periodo: 0,
    });
    servico.rota('GET', '/dashboard/assinaturas/:a/tickets', []);
    mostrar({ ...LOJA, is_owner: false });
    await screen.findByText('Ticket médio');
    await waitFor(() =>
      expect(servico.chamadas.filter((c) => c.caminho.includes('pagamento'))).toHaveLength(1),
    );
    expect(screen.getByText('No ar')).toBeTruthy();
    expect(screen.queryByRole('button', { name: /^Vence em/ })).toBeNull();
    expect(screen.queryByText(/Ninguém consegue pagar/)).toBeNull();
    expect(screen.queryByText('Essa parte não carregou direito.')).toBeNull();
    expect(servico.chamadas.some((c) => c.caminho.endsWith('/servidor/status'))).toBe(false);
  });
});
