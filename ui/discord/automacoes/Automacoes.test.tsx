import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { falha, ok, servico } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import type { PropsPagina, RegistroAssinatura } from '../../core';
import { ASSINATURA_LOJA, ASSINATURA_ROBUX, ASSINATURA_VERIFICACAO } from '../../testes/demo';
import { Automacoes } from './Automacoes';
import { BancosBloqueados } from './BancosBloqueados';

const BASE = '/dashboard/assinaturas/:a';

function props(
  assinatura: RegistroAssinatura,
  encaixes: PropsPagina['encaixes'] = {},
): PropsPagina {
  return {
    assinatura,
    pagina: { id: 'automacoes', nome: 'Automações', palavras: [] },
    secao: { id: 'discord', nome: 'Discord', icone: 'robo', paginas: [] },
    nomeBot: 'Bot',
    abrirPagina: () => undefined,
    recarregar: () => Promise.resolve(),
    navegar: () => undefined,
    encaixes,
  };
}

const escritas = () => servico.chamadas.filter((c) => c.metodo !== 'GET');

beforeEach(() => {
  limpar();
  servico.reiniciar();
  servico.rota('GET', `${BASE}/automacoes`, () => ok([]));
  servico.rota('GET', `${BASE}/canais`, () =>
    ok({ canais: [{ id: '10', nome: 'geral', tipo: 'texto' }] }),
  );
  servico.rota('GET', `${BASE}/cargos`, () => ok({ cargos: [] }));
});
afterEach(cleanup);

describe('automation rows by systems', () => {
  const Ia = () => <div>linha da IA</div>;
  it.each([
    [
      ASSINATURA_ROBUX,
      ['Mensagem de boas-vindas', 'Reação automática', 'Controle de pings', 'Calculadora de Robux'],
      true,
    ],
    [ASSINATURA_LOJA, ['Mensagem de boas-vindas', 'Reação automática', 'Controle de pings'], true],
    [ASSINATURA_VERIFICACAO, ['Mensagem de boas-vindas', 'Reação automática'], false],
  ])('%#', async (assinatura, linhas, comIa) => {
    render(<Automacoes {...props(assinatura, { 'ia-na-loja': Ia })} />);
    const nomes = await screen.findAllByRole('switch');
    expect(nomes.map((n) => n.getAttribute('aria-label'))).toEqual(linhas);
    expect(screen.queryByText('linha da IA') !== null).toBe(comIa);
  });
});

describe('switching', () => {
  it('on with invalid settings opens the dialog with the reason and writes nothing', async () => {
    render(<Automacoes {...props(ASSINATURA_ROBUX)} />);
    fireEvent.click(await screen.findByRole('switch', { name: 'Calculadora de Robux' }));
    const d = await screen.findByRole('dialog', { name: 'Calculadora de Robux' });
    within(d).getByText('Escolha o canal da calculadora.');
    within(d).getByRole('button', { name: 'Salvar e ligar' });
    expect(escritas()).toEqual([]);
  });

  it('off writes the current settings unvalidated, then reads the list again', async () => {
    let lista: unknown[] = [
      { kind: 'auto_react', enabled: true, config: { channel_id: null, emoji: '' } },
    ];
    servico.rota('GET', `${BASE}/automacoes`, () => ok(lista));
    servico.rota('PUT', `${BASE}/automacoes`, (p) => {
      lista = [p.corpo];
      return ok(lista);
    });
    render(<Automacoes {...props(ASSINATURA_ROBUX)} />);
    const sw = await screen.findByRole('switch', { name: 'Reação automática' });
    await waitFor(() => expect(sw.getAttribute('aria-checked')).toBe('true'));
    fireEvent.click(sw);
    await screen.findByText('Automação desligada.');
    expect(escritas().map((c) => c.corpo)).toEqual([
      { kind: 'auto_react', enabled: false, config: { channel_id: null, emoji: '' } },
    ]);
    await waitFor(() => expect(sw.getAttribute('aria-checked')).toBe('false'));
  });
});

describe('blocked banks', () => {
  const catalogo = [
    { ispb: '1', nome: 'Nu Pagamentos' },
    { ispb: '2', nome: 'Banco Inter' },
    { ispb: '3', nome: 'PicPay' },
  ];

  it('the row names the blocked banks; a reordered set keeps "Salvar" disabled; a change saves', async () => {
    servico.rota('GET', `${BASE}/bancos-bloqueados`, () =>
      ok({ bloqueados: ['1', '2'], catalogo }),
    );
    servico.rota('PUT', `${BASE}/bancos-bloqueados`, () => ok(null));
    render(<BancosBloqueados {...props(ASSINATURA_LOJA)} />);
    await screen.findByText('Nu Pagamentos, Banco Inter');
    fireEvent.click(screen.getByRole('button', { name: 'Escolher bancos' }));
    const d = await screen.findByRole('dialog', { name: 'Bancos bloqueados' });
    const salvar = within(d).getByRole('button', { name: 'Salvar' });
    within(d).getByText('2 bloqueados');
    expect(salvar).toHaveProperty('disabled', true);

    // Untick and tick again: same banks, other order.
    fireEvent.click(within(d).getByRole('checkbox', { name: 'Nu Pagamentos' }));
    within(d).getByText('1 bloqueado');
    expect(salvar).toHaveProperty('disabled', false);
    fireEvent.click(within(d).getByRole('checkbox', { name: 'Nu Pagamentos' }));
    expect(salvar).toHaveProperty('disabled', true);

    fireEvent.click(within(d).getByRole('checkbox', { name: 'PicPay' }));
    fireEvent.click(salvar);
    await within(d).findByText('Bancos bloqueados salvos. O bot passa a usar em até 1 minuto.');
    expect(escritas().map((c) => c.corpo)).toEqual([{ bloqueados: ['2', '1', '3'] }]);
  });

  it('closing drops unsaved ticks', async () => {
    servico.rota('GET', `${BASE}/bancos-bloqueados`, () => ok({ bloqueados: [], catalogo }));
    render(<BancosBloqueados {...props(ASSINATURA_LOJA)} />);
    await screen.findByText('Nenhum. Todo banco pode pagar.');
    fireEvent.click(screen.getByRole('button', { name: 'Escolher bancos' }));
    let d = await screen.findByRole('dialog', { name: 'Bancos bloqueados' });
    within(d).getByText('Nenhum bloqueado');
    fireEvent.click(within(d).getByRole('checkbox', { name: 'PicPay' }));
    fireEvent.click(within(d).getByRole('button', { name: 'Fechar' }));
    fireEvent.click(screen.getByRole('button', { name: 'Escolher bancos' }));
    d = await screen.findByRole('dialog', { name: 'Bancos bloqueados' });
    expect(within(d).getByRole('checkbox', { name: 'PicPay' })).toHaveProperty('checked', false);
  });

  it('a failed read says so', async () => {
    servico.rota('GET', `${BASE}/bancos-bloqueados`, () => falha(500, 'ERRO'));
    render(<BancosBloqueados {...props(ASSINATURA_LOJA)} />);
    await screen.findByText('Não deu pra carregar. Abra de novo daqui a pouco.');
  });
});
