import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ok, servico } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import type { PropsPagina, RegistroAssinatura } from '../../core';
import { PaineisTicket } from './PaineisTicket';

const BASE = '/dashboard/assinaturas/:a';
const TICKETS: RegistroAssinatura = {
  assinatura: { id: 'tk', status: 'ativa' },
  bot: { nome_bot: 'Atendimento', features: { sistemas: ['sis-tickets'] } },
  guild: { token_configurado: true, guild_id: '3', bot_status: 'online' },
  is_owner: true,
  suporte: true,
};

const props = (): PropsPagina => ({
  assinatura: TICKETS,
  pagina: { id: 'paineis-ticket', nome: 'Mensagem do ticket', palavras: [] },
  secao: { id: 'discord', nome: 'Discord', icone: 'robo', paginas: [] },
  nomeBot: 'Atendimento',
  abrirPagina: () => undefined,
  recarregar: () => Promise.resolve(),
  navegar: () => undefined,
  encaixes: {},
});

let paineis: Record<string, unknown>[] = [];
const escritas = () => servico.chamadas.filter((c) => c.metodo !== 'GET');

beforeEach(() => {
  limpar();
  servico.reiniciar();
  paineis = [];
  servico.rota('GET', `${BASE}/paineis`, () => ok(paineis));
  servico.rota('GET', `${BASE}/canais`, () =>
    ok({ canais: [{ id: '960000000000000001', nome: 'suporte', tipo: 'texto' }] }),
  );
  servico.rota('GET', `${BASE}/cargos`, () => ok({ cargos: [] }));
});
afterEach(cleanup);

describe('ticket panels page', () => {
  it('creates with the usual texts, then opens the public editor of the new panel', async () => {
    servico.rota('POST', `${BASE}/paineis`, (r) => {
      const novo = { id: 'novo', ...(r.corpo as Record<string, unknown>) };
      paineis = [...paineis, novo];
      return ok(novo);
    });
    render(<PaineisTicket {...props()} />);
    fireEvent.click(await screen.findByRole('button', { name: /Criar painel/ }));
    const nome = screen.getByLabelText('Nome do painel');
    expect((nome as HTMLInputElement).value).toBe('Suporte');
    fireEvent.input(nome, { target: { value: ' a ' } });
    expect(screen.getByRole('button', { name: 'Criar e editar' })).toHaveProperty('disabled', true);
    fireEvent.input(nome, { target: { value: '  Vendas  ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Criar e editar' }));
    await screen.findByRole('button', { name: 'Voltar pra prévia (sem salvar)' });
    expect(escritas().map((c) => c.corpo)).toEqual([
      {
        tipo: 'ticket',
        nome: 'Vendas',
        embed_titulo: 'Central de Atendimento',
        embed_descricao: 'Clique abaixo para abrir um ticket.',
        botao_texto: 'Abrir ticket',
      },
    ]);
    // Nothing changed yet: "Salvar" waits for an edit.
    expect(screen.getByRole('button', { name: 'Salvar' })).toHaveProperty('disabled', true);
  });

  it('publishing from the step without a category says so and sends nothing', async () => {
    paineis = [
      {
        id: 'p1',
        tipo: 'ticket',
        nome: 'Suporte',
        embed_titulo: 'Central',
        canal_destino_id: '960000000000000001',
        categoria_ticket_id: null,
      },
    ];
    render(<PaineisTicket {...props()} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Publicar' }));
    await screen.findByText('Falta a categoria onde os tickets abrem. Clique no lápis, passo 3.');
    expect(escritas()).toEqual([]);
  });

  it('publishing in a channel other than the saved one saves the channel first', async () => {
    paineis = [
      {
        id: 'p1',
        tipo: 'ticket',
        nome: 'Suporte',
        embed_titulo: 'Central',
        canal_destino_id: null,
        categoria_ticket_id: '960000000000000008',
      },
    ];
    servico.rota('PATCH', `${BASE}/paineis/p1`, () => ok({}));
    servico.rota('POST', `${BASE}/paineis/p1/comandos`, () => ok({ id: 1 }));
    render(<PaineisTicket {...props()} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Publicar' }));
    const canal = await screen.findByRole('combobox', { name: 'Canal' });
    await waitFor(() => expect(canal.querySelectorAll('option').length).toBeGreaterThan(1));
    fireEvent.change(canal, { target: { value: '960000000000000001' } });
    const dialogo = screen.getByRole('dialog');
    fireEvent.click(
      [...dialogo.querySelectorAll('button')].find((b) => b.textContent === 'Publicar')!,
    );
    await screen.findByText('Publicação enviada pro bot. Em segundos o painel aparece no canal.');
    expect(escritas().map((c) => [c.metodo, c.corpo])).toEqual([
      ['PATCH', { canal_destino_id: '960000000000000001' }],
      ['POST', { acao: 'publicar', parametro: { canal_id: '960000000000000001' } }],
    ]);
  });
});
