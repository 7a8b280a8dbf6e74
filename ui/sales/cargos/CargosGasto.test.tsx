import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { falha, ok, servico } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import type { PropsPagina, RegistroAssinatura } from '../../core';
import { ASSINATURA_LOJA, ASSINATURA_ROBUX } from '../../testes/demo';
import { SecaoCargosGasto } from './CargosGasto';

const ROBUX = '/dashboard/robux/kd/promocoes/cargos';
const LOJA = '/dashboard/loja/kora-store/cargos-gasto';

function props(assinatura: RegistroAssinatura): PropsPagina {
  return {
    assinatura,
    pagina: { id: 'cargos', nome: 'Cargos', palavras: [] },
    secao: { id: 'vendas', nome: 'Vendas', icone: 'sacola', paginas: [] },
    nomeBot: 'Bot',
    abrirPagina: () => undefined,
    recarregar: () => Promise.resolve(),
    navegar: () => undefined,
    encaixes: {},
  };
}

const faixa = (id: string, valor: number, cargoNome: string) => ({
  id,
  nome: cargoNome,
  valor,
  cargoId: `9500000000000000${id.length}${valor % 10}`,
  cargoNome,
  beneficio: '',
});

const puts = () => servico.chamadas.filter((c) => c.metodo === 'PUT');
const gets = (caminho: string) => servico.chamadasDe('GET', caminho);

beforeEach(() => {
  limpar();
  localStorage.clear();
  servico.reiniciar();
  servico.rota('GET', '/dashboard/assinaturas/:a/cargos', {
    cargos: [
      { id: '950000000000000002', nome: 'Cliente', posicao: 2 },
      { id: '950000000000000003', nome: 'VIP', posicao: 3 },
    ],
  });
});
afterEach(cleanup);

describe('Robux spend tiers', () => {
  it('a 409 merges the same change into the record read again, once, and reads it after every attempt', async () => {
    let registro = {
      version: 2,
      avisarNoPrivado: true,
      regras: [faixa('a', 100, 'Cliente'), faixa('b', 500, 'VIP')],
    };
    servico.rota('GET', ROBUX, () => ok(structuredClone(registro)));
    let primeira = true;
    servico.rota('PUT', ROBUX, (p) => {
      if (primeira) {
        primeira = false;
        // Someone else added a tier meanwhile.
        registro = {
          ...registro,
          version: 3,
          regras: [...registro.regras, faixa('c', 900, 'Ouro')],
        };
        return falha(409, 'VERSAO_DESATUALIZADA');
      }
      registro = { ...(p.corpo as typeof registro), version: 4 };
      return ok(registro);
    });
    render(<SecaoCargosGasto {...props(ASSINATURA_ROBUX)} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Tirar a faixa de @Cliente' }));
    await screen.findByText('Faixa tirada. Quem já ganhou continua com o cargo.');
    expect(puts().map((p) => p.corpo)).toEqual([
      expect.objectContaining({ version: 2 }),
      {
        version: 3,
        avisarNoPrivado: true,
        regras: [faixa('b', 500, 'VIP'), faixa('c', 900, 'Ouro')],
      },
    ]);
    // Opening, before each attempt, after each attempt.
    expect(gets(ROBUX).length).toBeGreaterThanOrEqual(4);
    await screen.findByRole('button', { name: 'Tirar a faixa de @Ouro' });
  });

  it('a second 409 shows the service message', async () => {
    servico.rota('GET', ROBUX, { version: 1, regras: [faixa('a', 100, 'Cliente')] });
    servico.rota('PUT', ROBUX, () => falha(409, 'VERSAO_DESATUALIZADA', 'Alguém mexeu antes.'));
    render(<SecaoCargosGasto {...props(ASSINATURA_ROBUX)} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Tirar a faixa de @Cliente' }));
    await screen.findByText('Alguém mexeu antes.');
    expect(puts()).toHaveLength(2);
  });

  it.each<[string, number, boolean, boolean]>([
    ['one tier: no accumulate choice', 1, false, true],
    ['two tiers: the choice', 2, true, true],
    ['25 tiers: the adder disabled', 25, true, false],
  ])('%s', async (_, n, escolha, adicionar) => {
    servico.rota('GET', ROBUX, {
      regras: Array.from({ length: n }, (_x, i) => faixa(`f${i}`, 100 * (i + 1), `C${i}`)),
    });
    render(<SecaoCargosGasto {...props(ASSINATURA_ROBUX)} />);
    await screen.findByRole('button', { name: 'Tirar a faixa de @C0' });
    expect(screen.queryByRole('radiogroup') !== null).toBe(escolha);
    if (adicionar) expect(await screen.findByRole('combobox')).toBeTruthy();
    else
      expect(screen.getByRole('button', { name: '+ Adicionar faixa' })).toHaveProperty(
        'disabled',
        true,
      );
  });

  it('choosing the current accumulate option writes nothing; the other one writes the flag', async () => {
    servico.rota('GET', ROBUX, { regras: [faixa('a', 100, 'Cliente'), faixa('b', 500, 'VIP')] });
    servico.rota('PUT', ROBUX, (p) => ok(p.corpo));
    render(<SecaoCargosGasto {...props(ASSINATURA_ROBUX)} />);
    fireEvent.click(await screen.findByRole('radio', { name: 'Só o cargo mais alto' }));
    expect(puts()).toHaveLength(0);
    fireEvent.click(screen.getByRole('radio', { name: 'Acumula os cargos' }));
    await screen.findByText('Agora os cargos acumulam.');
    expect(
      puts().map((p) => (p.corpo as { removerCargoAnterior: boolean }).removerCargoAnterior),
    ).toEqual([false]);
  });

  it('a new tier: typed value read as reais, empty name takes the role name', async () => {
    servico.rota('GET', ROBUX, { regras: [] });
    servico.rota('PUT', ROBUX, (p) => ok(p.corpo));
    render(<SecaoCargosGasto {...props(ASSINATURA_ROBUX)} />);
    await screen.findByText('Sem faixas ainda. Ex.: gastou R$ 100 → @VIP');
    const adder = await screen.findByRole('combobox', { name: 'Adicionar faixa de gasto' });
    await waitFor(() => expect(within(adder).getAllByRole('option')).toHaveLength(3));
    fireEvent.change(adder, { target: { value: '950000000000000003' } });
    const dialogo = await screen.findByRole('dialog');
    const botao = within(dialogo).getByRole('button', { name: 'Adicionar faixa' });
    expect(botao).toHaveProperty('disabled', true);
    const campo = within(dialogo).getByLabelText('Gastou a partir de (R$)');
    fireEvent.input(campo, { target: { value: 'R$ 1.234,50' } });
    expect(campo).toHaveProperty('value', '1.234,50');
    fireEvent.click(botao);
    await screen.findByText('Faixa adicionada.');
    expect((puts()[0]?.corpo as { regras: unknown[] }).regras).toEqual([
      expect.objectContaining({
        nome: 'VIP',
        valor: 1234.5,
        cargoId: '950000000000000003',
        cargoNome: 'VIP',
        beneficio: '',
      }),
    ]);
  });
});

describe('store spend tiers', () => {
  it('adds with the version read and cents, removes with ?version=, and names chips from the server roles', async () => {
    servico.rota('GET', LOJA, {
      version: 6,
      cargos_gasto: [
        {
          id: 'faixa 1',
          nome: 'Fiel',
          valor_minimo_centavos: 5000,
          cargo_id: '950000000000000002',
        },
      ],
    });
    servico.rota('POST', LOJA, {});
    servico.rota('DELETE', `${LOJA}/:id`, {});
    render(<SecaoCargosGasto {...props(ASSINATURA_LOJA)} />);
    await screen.findByText('a partir de R$ 50,00');
    fireEvent.click(await screen.findByRole('button', { name: 'Tirar a faixa de @Cliente' }));
    await screen.findByText('Faixa tirada. Quem já ganhou continua com o cargo.');
    expect(servico.chamadas.filter((c) => c.metodo === 'DELETE').map((c) => c.caminho)).toEqual([
      `${LOJA}/faixa%201?version=6`,
    ]);
    fireEvent.change(screen.getByRole('combobox', { name: 'Adicionar faixa de gasto' }), {
      target: { value: '950000000000000003' },
    });
    const dialogo = await screen.findByRole('dialog');
    fireEvent.input(within(dialogo).getByLabelText('Gastou a partir de (R$)'), {
      target: { value: '19,99' },
    });
    fireEvent.click(within(dialogo).getByRole('button', { name: 'Adicionar faixa' }));
    await screen.findByText('Faixa adicionada.');
    expect(servico.chamadas.find((c) => c.metodo === 'POST')?.corpo).toEqual({
      version: 6,
      nome: 'Faixa',
      valor_minimo_centavos: 1999,
      cargo_id: '950000000000000003',
      ativo: true,
    });
  });

  it.each<[string, RegistroAssinatura, string]>([
    ['Robux', { ...ASSINATURA_ROBUX, is_owner: false }, ROBUX],
    ['store', { ...ASSINATURA_LOJA, is_owner: false }, LOJA],
  ])(
    'a team member of the %s bot reads the tiers without the owner controls',
    async (_, a, caminho) => {
      servico.rota('GET', caminho, {
        regras: [faixa('a', 100, 'Cliente'), faixa('b', 500, 'VIP')],
        cargos_gasto: [
          { id: 'x', nome: 'Fiel', valor_minimo_centavos: 5000, cargo_id: '950000000000000002' },
        ],
      });
      render(<SecaoCargosGasto {...props(a)} />);
      await screen.findAllByText(/^a partir de /);
      expect(screen.queryByRole('button', { name: /^Tirar a faixa/ })).toBeNull();
      expect(screen.queryByRole('combobox')).toBeNull();
      expect(screen.queryByRole('radiogroup')).toBeNull();
    },
  );
});
