import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar, type RegistroAssinatura } from '../../core';
import { ASSINATURA_LOJA, ASSINATURA_ROBUX } from '../../testes/demo';
import { falha, ok, servico, type Manipulador, type Resposta } from '../../testes/servicoFalso';
import { Planos } from './Planos';

const PIX = { order_id: 'o1', status: 'pendente', valor: 29.9, pix_qr_code: '000201' };
const EQUIPE: RegistroAssinatura = {
  assinatura: { id: 'equipe', status: 'ativa' },
  bot: { nome_bot: 'Loja da Parceira', features: { sistemas: ['sis-vendas'] } },
  is_owner: false,
};
const motor = (slug: string, nome: string, preco: number, mensagens: number, sob = false) => ({
  slug,
  nome,
  preco_mensal: preco,
  disponivel: true,
  metadata_json: { mensagens_mes: mensagens, sob_consulta: sob },
});

/** Answers in turn; the last one repeats. */
function emSequencia(...respostas: Resposta[]): Manipulador {
  return () => (respostas.length > 1 ? respostas.shift()! : respostas[0]!);
}

function chavesDe(metodo: string, caminho: string): (string | undefined)[] {
  return servico.chamadasDe(metodo, caminho).map((p) => p.cabecalhos?.['Idempotency-Key']);
}

const uso = (opcoes: unknown[]) => ({
  mensagens: {
    plano: { nome: 'Kora IA · Incluída', preco_mensal: 0 },
    limite: 100,
    usadas: 16,
    restantes_ciclo: 84,
    recarga: 0,
    estado: 'ok',
  },
  por_origem: [],
  recarga_opcoes: opcoes,
});

beforeEach(() => {
  limpar();
  servico.reiniciar();
  servico
    .rota('GET', '/dashboard/assinaturas', [ASSINATURA_LOJA, ASSINATURA_ROBUX, EQUIPE])
    .rota('GET', '/catalogo/features', {
      motores_ia: [
        motor('ia-incluido', 'Kora IA · Incluída', 0, 100),
        motor('ia-basica', 'Kora IA · Básica', 29.9, 1000),
        motor('ia-pro', 'Kora IA · Pro', 79.9, 5000),
        motor('ia-escala', 'Kora IA · Escala', 0, 20000, true),
      ],
    })
    .rota('GET', '/dashboard/ia/plano-conta', { atual: null, proximo: null, dozi: [] })
    .rota('GET', '/dashboard/ia/planos/pedidos', [])
    .rota('GET', '/dashboard/assinaturas/:id/ia/uso', (p) =>
      ok(
        uso(
          p.parametros.id === 'robux'
            ? []
            : [{ mensagens: 500, saldo_brl: 10, taxa_brl: 0.99, cobrado_brl: 10.99 }],
        ),
      ),
    );
});
afterEach(cleanup);

describe('account plan purchase', () => {
  it('keeps the key through a failure and a code-less pending answer, then completes on pago', async () => {
    servico.rota(
      'POST',
      '/dashboard/ia/plano-conta',
      emSequencia(
        falha(500, 'ERRO', 'Caiu.'),
        ok({ order_id: 'o1', status: 'pendente' }),
        ok({ status: 'pago' }),
      ),
    );
    render(<Planos rotuloFim="Fechar" aoFim={() => undefined} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Assinar Básica' }));
    const pagar = await screen.findByRole('button', { name: /Gerar PIX de/ });
    fireEvent.click(pagar);
    await screen.findByText('Caiu.');
    fireEvent.click(pagar);
    await screen.findByText(/não respondeu como esperado/);
    fireEvent.click(pagar);
    await screen.findByText('Já vale pra próxima pergunta da IA.');
    const [a, b, c] = chavesDe('POST', '/dashboard/ia/plano-conta');
    expect(a).toBeTruthy();
    expect([b, c]).toEqual([a, a]);
    expect(screen.getByRole('button', { name: 'Fechar' })).toBeTruthy();
  });

  it('a changed choice travels under a new key', async () => {
    servico.rota('POST', '/dashboard/ia/plano-conta', () => falha(500, 'ERRO', 'Caiu.'));
    render(<Planos rotuloFim="Fechar" aoFim={() => undefined} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Assinar Básica' }));
    fireEvent.click(await screen.findByRole('button', { name: /Gerar PIX de/ }));
    await screen.findByText('Caiu.');
    fireEvent.click(screen.getByRole('radio', { name: /Pro/ }));
    fireEvent.click(screen.getByRole('button', { name: /Gerar PIX de/ }));
    await waitFor(() => expect(chavesDe('POST', '/dashboard/ia/plano-conta')).toHaveLength(2));
    const [a, b] = chavesDe('POST', '/dashboard/ia/plano-conta');
    expect(b).not.toBe(a);
    expect(servico.chamadasDe('POST', '/dashboard/ia/plano-conta')[1]?.corpo).toEqual({
      plano: 'ia-pro',
    });
  });
});

describe('proposal', () => {
  it('is accepted once; a failed purchase after it retries only the purchase, with the same key', async () => {
    servico
      .rota('GET', '/dashboard/ia/planos/pedidos', [
        {
          id: 'p1',
          status: 'proposto',
          loja: 'Robux Barato',
          assinatura_id: 'loja',
          proposta: { mensagens: 30000, preco_brl: 199.9 },
        },
      ])
      .rota('POST', '/dashboard/ia/planos/pedidos/:id/aceitar', {
        proximo_passo: {
          rota: '/dashboard/assinaturas/loja/motor-ia/trocar',
          pedido_id: 'p1',
          dozi: [],
        },
      })
      .rota(
        'POST',
        '/dashboard/assinaturas/:id/motor-ia/trocar',
        emSequencia(falha(500, 'ERRO', 'Caiu.'), ok(PIX)),
      );
    render(<Planos rotuloFim="Fechar" aoFim={() => undefined} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Aceitar e pagar' }));
    const aceitar = await screen.findByRole('button', { name: 'Aceitar e gerar PIX' });
    fireEvent.click(aceitar);
    await screen.findByText('Caiu.');
    fireEvent.click(aceitar);
    await screen.findByText(/Esperando o pagamento/);
    expect(servico.chamadasDe('POST', '/dashboard/ia/planos/pedidos/p1/aceitar')).toHaveLength(1);
    expect(servico.chamadasDe('POST', '/dashboard/ia/plano-conta')).toHaveLength(0);
    const trocas = servico.chamadasDe('POST', '/dashboard/assinaturas/loja/motor-ia/trocar');
    expect(trocas.map((t) => t.corpo)).toEqual([
      { motor_slug: 'ia-escala' },
      { motor_slug: 'ia-escala' },
    ]);
    expect(trocas[1]?.cabecalhos?.['Idempotency-Key']).toBe(
      trocas[0]?.cabecalhos?.['Idempotency-Key'],
    );
  });
});

describe('bot view', () => {
  it.each([
    ['owner with packages', 'loja', true],
    ['team member', 'equipe', false],
  ])('%s', async (_n, id, compra) => {
    render(<Planos assinatura={id} rotuloFim="Fechar" aoFim={() => undefined} />);
    await screen.findByText('500 mensagens');
    expect(screen.queryAllByRole('button', { name: 'Comprar' })).toHaveLength(compra ? 1 : 0);
    expect(screen.queryAllByRole('button', { name: /só pra este bot/ }).length > 0).toBe(compra);
  });

  it('a package with no options says so and cannot be paid', async () => {
    render(<Planos assinatura="loja" rotuloFim="Fechar" aoFim={() => undefined} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Comprar' }));
    fireEvent.click(await screen.findByRole('radio', { name: /Bot sem nome/ }));
    await screen.findByText('Recarga indisponível pra esse bot agora.');
    expect(screen.getByRole<HTMLButtonElement>('button', { name: 'Gerar PIX' }).disabled).toBe(
      true,
    );
  });
});
