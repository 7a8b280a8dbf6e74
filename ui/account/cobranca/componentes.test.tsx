import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { chaves, entrada, guardar, limpar, type RegistroAssinatura } from '../../core';
import {
  falha,
  ok,
  servico,
  type Manipulador,
  type Pedido,
  type Resposta,
} from '../../testes/servicoFalso';
import { DialogoRenovacao } from './DialogoRenovacao';
import { Faturas } from './Faturas';

const rs = (t: string) => `R$ ${t}`;
/** Accessible names carry the no-break space of pt-BR money; compare with plain spaces. */
const nome = (t: string) => (n: string) => n.replace(/\s/g, ' ') === t;
const AGORA = new Date('2026-11-09T15:00:00Z').getTime();

/** Answers in turn; the last one repeats. */
function emSequencia(...respostas: Resposta[]): Manipulador {
  return () => (respostas.length > 1 ? respostas.shift()! : respostas[0]!);
}

beforeEach(() => {
  vi.useFakeTimers({
    now: AGORA,
    toFake: [
      'setTimeout',
      'clearTimeout',
      'setInterval',
      'clearInterval',
      'Date',
      'requestAnimationFrame',
      'cancelAnimationFrame',
    ],
  });
  limpar();
  localStorage.clear();
  servico.reiniciar();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

async function passar(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

function enviados(metodo: string, caminho: string): Pedido[] {
  return servico.chamadasDe(metodo, caminho);
}

function sub(mais: Partial<RegistroAssinatura['assinatura']> = {}): RegistroAssinatura {
  return {
    assinatura: {
      id: 'sub/1',
      status: 'ativa',
      periodicidade: 'mensal',
      valor_mensal: 29.9,
      proximo_faturamento: '2027-01-31',
      ...mais,
    },
    bot: { nome_bot: 'Loja da Ana' },
  };
}

const RENOVAR = '/dashboard/assinaturas/sub%2F1/renovar';
const ORDEM = { order_id: 'o-1', valor: 89.7, pix_qr_code: '00020126PIX' };

function chaveDe(r: Pedido | undefined): string | undefined {
  return r?.cabecalhos?.['Idempotency-Key'];
}

describe('renewal dialog', () => {
  it('monthly: totals per period, terms gate pay, a retry keeps the key, a new period gets a new one', async () => {
    servico.rota(
      'POST',
      RENOVAR,
      emSequencia(falha(500, 'ERRO', 'Deu ruim no servidor.'), ok(ORDEM)),
    );
    render(
      <DialogoRenovacao assinatura={sub()} aoFechar={() => undefined} aoPagar={() => undefined} />,
    );
    const d = within(screen.getByRole('dialog', { name: 'Renovar plano' }));
    fireEvent.click(d.getByRole('radio', { name: /3 meses/ }));
    d.getByText('Renovação · 3 meses');
    d.getByText(`3 × ${rs('29,90')}`);
    // From the current due date (31/01) by calendar months: 30/04, never 01/05.
    d.getByText('30/04/2027');
    const pagar = d.getByRole('button', { name: nome(`Gerar PIX de ${rs('89,70')}`) });
    expect(pagar).toHaveProperty('disabled', true);
    fireEvent.click(d.getByRole('checkbox'));
    expect(pagar).toHaveProperty('disabled', false);

    fireEvent.click(pagar);
    await passar(0);
    d.getByText('Deu ruim no servidor.');
    fireEvent.click(pagar);
    await passar(0);
    const [primeiro, segundo] = enviados('POST', RENOVAR);
    expect(primeiro?.corpo).toEqual({ meses: 3 });
    expect(chaveDe(primeiro)).toBeTruthy();
    expect(chaveDe(segundo)).toBe(chaveDe(primeiro));
    d.getByText('Vence em 60:00');

    // "Mudar o pedido", then another period: a new key.
    fireEvent.click(d.getByRole('button', { name: 'Mudar o pedido' }));
    fireEvent.click(d.getByRole('radio', { name: /6 meses/ }));
    d.getByText(`Gerar PIX de ${rs('179,40')}`);
    fireEvent.click(d.getByRole('button', { name: nome(`Gerar PIX de ${rs('179,40')}`) }));
    await passar(0);
    const terceiro = enviados('POST', RENOVAR)[2];
    expect(terceiro?.corpo).toEqual({ meses: 6 });
    expect(chaveDe(terceiro)).not.toBe(chaveDe(primeiro));
  });

  it('yearly: 12 months charged as 10, a year after the current due date', () => {
    render(
      <DialogoRenovacao
        assinatura={sub({
          periodicidade: 'anual',
          valor_mensal: 19.9,
          proximo_faturamento: '2027-02-28',
        })}
        aoFechar={() => undefined}
        aoPagar={() => undefined}
      />,
    );
    const d = within(screen.getByRole('dialog', { name: 'Renovar plano' }));
    d.getByText('Renovação · 12 meses');
    d.getByText(rs('238,80'));
    d.getByText(`−${rs('39,80')}`);
    d.getByText('28/02/2028');
    d.getByRole('button', { name: nome(`Gerar PIX de ${rs('199,00')}`) });
  });

  it('expired: reactivates counting from today', () => {
    render(
      <DialogoRenovacao
        assinatura={sub({ status: 'expirada', proximo_faturamento: '2026-01-01' })}
        aoFechar={() => undefined}
        aoPagar={() => undefined}
      />,
    );
    const d = within(screen.getByRole('dialog', { name: 'Reativar o bot' }));
    d.getByText('A contar do pagamento');
    d.getByText('09/12/2026');
  });

  it('pending: no open PIX fails with the fixed sentence', async () => {
    servico.rota('GET', '/dashboard/faturas', [
      { id: 'f1', subscription_id: 'sub/1', status: 'pendente', pix_qr_code: null },
    ]);
    render(
      <DialogoRenovacao
        assinatura={sub({ status: 'pendente' })}
        aoFechar={() => undefined}
        aoPagar={() => undefined}
      />,
    );
    const d = within(screen.getByRole('dialog', { name: 'Pagar o bot' }));
    expect(d.queryByRole('checkbox')).toBeNull();
    d.getByText('em aberto');
    fireEvent.click(d.getByRole('button', { name: 'Mostrar o PIX' }));
    await passar(0);
    d.getByText('O PIX dessa compra já venceu. Compre o bot de novo pela loja.');
  });

  it('pending: shows the invoice PIX until 0:00, keeps watching, and a late payment still lands', async () => {
    servico.rota('GET', '/dashboard/faturas', [
      { id: 'f0', subscription_id: 'outra', status: 'pendente', pix_qr_code: 'X' },
      {
        id: 'f1',
        subscription_id: 'sub/1',
        status: 'pendente',
        valor: 29.9,
        pix_qr_code: 'PIX-F1',
        created_at: '2026-11-09T14:10:00',
      },
    ]);
    servico.rota(
      'GET',
      '/checkout/f1',
      emSequencia(falha(502, 'ERRO', 'x'), ok({ status: 'pendente' })),
    );
    guardar(chaves.assinaturas, []);
    const aoPagar = vi.fn();
    const aoFechar = vi.fn();
    render(
      <DialogoRenovacao
        assinatura={sub({ status: 'pendente' })}
        aoFechar={aoFechar}
        aoPagar={aoPagar}
      />,
    );
    const d = within(screen.getByRole('dialog', { name: 'Pagar o bot' }));
    fireEvent.click(d.getByRole('button', { name: 'Mostrar o PIX' }));
    await passar(0);
    // Created 50 min ago (zone-less = UTC): 10 minutes left.
    d.getByText('Vence em 10:00');
    d.getByText('PIX-F1');
    d.getByText('Escolha copia e cola e cole o código.');
    await passar(1000);
    d.getByText('Vence em 9:59');

    await passar(10 * 60_000);
    d.getByText('Esse PIX venceu. Gere outro, o valor é o mesmo.');
    const lidas = enviados('GET', '/checkout/f1').length;
    expect(lidas).toBeGreaterThan(100);
    servico.rota('GET', '/checkout/f1', { status: 'pago' });
    await passar(4000);
    d.getByText('Pagamento confirmado');
    d.getByText('O bot volta a funcionar em instantes.');
    expect(entrada(chaves.assinaturas)?.em).toBe(0);
    const depois = enviados('GET', '/checkout/f1').length;
    await passar(20_000);
    expect(enviados('GET', '/checkout/f1').length).toBe(depois);

    fireEvent.click(d.getByText('Fechar', { selector: 'button.botao' }));
    expect(aoPagar).toHaveBeenCalledTimes(1);
    expect(aoFechar).toHaveBeenCalledTimes(1);
  });

  it('an answer without a PIX code is a failure and the retry keeps the key', async () => {
    servico.rota(
      'POST',
      RENOVAR,
      emSequencia(ok({ order_id: 'o-1', status: 'pendente' }), ok(ORDEM)),
    );
    render(
      <DialogoRenovacao assinatura={sub()} aoFechar={() => undefined} aoPagar={() => undefined} />,
    );
    const d = within(screen.getByRole('dialog'));
    fireEvent.click(d.getByRole('checkbox'));
    fireEvent.click(d.getByRole('button', { name: /^Gerar PIX/ }));
    await passar(0);
    d.getByText('A Kora não respondeu como esperado. Tente de novo.');
    fireEvent.click(d.getByRole('button', { name: /^Gerar PIX/ }));
    await passar(0);
    const [a, b] = enviados('POST', RENOVAR);
    expect(chaveDe(b)).toBe(chaveDe(a));
    d.getByText('00020126PIX');
  });
});

describe('PIX code copy', () => {
  it('says Copiado for 2.5 s; a refused clipboard leaves the code selectable with the sentence', async () => {
    servico.rota('POST', RENOVAR, ORDEM);
    const escrever = vi.fn<(t: string) => Promise<void>>().mockResolvedValueOnce(undefined);
    escrever.mockRejectedValue(new Error('negado'));
    Object.defineProperty(navigator, 'clipboard', {
      value: { writeText: escrever },
      configurable: true,
    });
    render(
      <DialogoRenovacao assinatura={sub()} aoFechar={() => undefined} aoPagar={() => undefined} />,
    );
    const d = within(screen.getByRole('dialog'));
    fireEvent.click(d.getByRole('checkbox'));
    fireEvent.click(d.getByRole('button', { name: /^Gerar PIX/ }));
    await passar(0);
    const copiar = d.getByRole('button', { name: /Copiar/ });
    fireEvent.click(copiar);
    await passar(0);
    expect(escrever).toHaveBeenCalledWith('00020126PIX');
    d.getByText('Copiado');
    await passar(2499);
    d.getByText('Copiado');
    await passar(1);
    d.getByText('Copiar');
    fireEvent.click(copiar);
    await passar(0);
    d.getByText('Não deu pra copiar. Selecione o código e copie com Ctrl+C.');
    expect(
      d.getByRole<HTMLInputElement>('textbox', { name: 'Código PIX copia e cola' }).value,
    ).toBe('00020126PIX');
  });
});

describe('invoices', () => {
  it('shows the figures, the history and pays an open invoice; closing re-reads', async () => {
    servico.rota('GET', '/dashboard/faturas', [
      {
        id: 'a',
        nome_bot: 'Loja',
        descricao: 'Bot de Robux · 30 dias',
        valor: 29.9,
        status: 'pago',
        created_at: '2026-10-01T12:00:00Z',
        paid_at: '2026-10-01T12:05:00Z',
      },
      {
        id: 'b',
        nome_bot: 'Loja',
        descricao: 'Renovação',
        valor: 19.9,
        status: 'pago',
        created_at: '2025-10-01T12:00:00Z',
        paid_at: null,
      },
      {
        id: 'c',
        nome_bot: 'Tickets',
        descricao: 'Bot de Ticket',
        valor: 9.9,
        status: 'pendente',
        created_at: '2026-11-09T14:00:00Z',
        pix_qr_code: 'PIX-C',
      },
      {
        id: 'd',
        nome_bot: 'X',
        descricao: 'Y',
        valor: 5,
        status: 'estornado',
        created_at: '2026-11-01T12:00:00Z',
      },
    ]);
    servico.rota('GET', '/checkout/c', { status: 'pendente' });
    render(<Faturas />);
    await passar(0);
    await passar(2000);
    screen.getByText('pago em 2026');
    screen.getByText(rs('29,90'), { selector: '.figura' });
    screen.getByText('esperando PIX');
    screen.getByText('estornado');
    screen.getByText('Bot de Ticket · 09/11/2026');
    const lidas = enviados('GET', '/dashboard/faturas').length;

    fireEvent.click(screen.getByRole('button', { name: 'Pagar' }));
    const d = within(screen.getByRole('dialog', { name: 'Tickets' }));
    d.getByText('O PIX vale por 1 hora.');
    d.getByText('PIX-C');
    expect(d.queryByRole('img')).toBeNull();
    fireEvent.click(d.getByRole('button', { name: 'Fechar' }));
    await passar(0);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(enviados('GET', '/dashboard/faturas').length).toBe(lidas + 1);
  });

  it('says so when there is nothing yet', async () => {
    servico.rota('GET', '/dashboard/faturas', []);
    render(<Faturas />);
    await passar(0);
    screen.getByText('Nenhum pagamento ainda.');
  });
});
