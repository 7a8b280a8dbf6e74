import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { falha, ok, servico, type Resposta } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import type { PropsPagina } from '../../core';
import { ASSINATURA_VERIFICACAO } from '../../testes/demo';
import { ServidorReserva } from './ServidorReserva';

const BASE = '/dashboard/assinaturas/:a/oauth';

const props: PropsPagina = {
  assinatura: ASSINATURA_VERIFICACAO,
  pagina: { id: 'verificacao-servidor', nome: 'Servidor reserva', palavras: [] },
  secao: { id: 'verificacao', nome: 'Verificação', icone: 'robo', paginas: [] },
  nomeBot: 'Verificador',
  abrirPagina: () => undefined,
  recarregar: () => Promise.resolve(),
  navegar: () => undefined,
  encaixes: {},
};

const falhaStaff = { id: 'x', nome: 'Staff', motivo: 'sem_permissao' };
const passo = (r: Record<string, unknown>) =>
  ok({ criados: 0, falhas: [], faltam: 0, rate_limited: false, espera: 0, ...r });

beforeEach(() => {
  limpar();
  servico.reiniciar();
  servico.rota('GET', `${BASE}/servidor`, { modelo: null });
  servico.rota('GET', BASE, { enabled: true, guild_name: 'Loja do Zé' });
  servico.rota('PUT', `${BASE}/servidor`, (p) => ok({ modelo: p.corpo }));
  servico.rota('POST', `${BASE}/painel/publicar`, { enabled: true, guild_name: 'Loja do Zé' });
});
afterEach(cleanup);

describe('building from "Começar do zero"', () => {
  it.each<[string, Resposta[], string, boolean]>([
    [
      'runs to the end, skips what failed and posts the panel',
      [
        passo({ criados: 2, falhas: [falhaStaff], faltam: 4 }),
        passo({ criados: 4, faltam: 0, canal_painel_id: '960000000000000001' }),
      ],
      'Pronto: 6 coisas criadas em Loja do Zé. O painel de verificação foi publicado. Não deu pra criar: Staff (o bot não tem permissão ou o cargo dele está abaixo).',
      true,
    ],
    [
      'a failed call stops it with what was made and the error, and posts nothing',
      [
        passo({
          criados: 2,
          falhas: [falhaStaff],
          faltam: 4,
          canal_painel_id: '960000000000000001',
        }),
        falha(502, 'ERRO', 'O Discord não respondeu.'),
      ],
      'A montagem parou: 2 coisas criadas em Loja do Zé. Não deu pra criar: Staff (o bot não tem permissão ou o cargo dele está abaixo). O Discord não respondeu.',
      false,
    ],
  ])(
    '%s',
    async (_caso, respostas, frase, publicou) => {
      let n = 0;
      servico.rota(
        'POST',
        `${BASE}/servidor/montar`,
        () => respostas[Math.min(n++, respostas.length - 1)]!,
      );
      render(<ServidorReserva {...props} />);
      fireEvent.click(await screen.findByRole('button', { name: 'Começar do zero' }));
      await screen.findByText('Mudanças no modelo não salvas');
      fireEvent.click(screen.getByRole('button', { name: 'Montar servidor' }));
      const dialogo = await screen.findByRole('dialog', { name: 'Montar o servidor' });
      fireEvent.click(within(dialogo).getByRole('button', { name: 'Montar agora' }));

      expect(await screen.findByText(frase)).toBeTruthy();
      // The unsaved template went first, whole.
      const [put] = servico.chamadas.filter((c) => c.metodo === 'PUT');
      expect((put?.corpo as { cargos: { nome: string }[] }).cargos.map((c) => c.nome)).toEqual([
        'Staff',
        'Verificado',
      ]);
      const montagens = servico.chamadas.filter((c) => c.caminho.endsWith('/montar'));
      expect(montagens.map((c) => c.corpo)).toEqual([{ pular: [] }, { pular: ['x'] }]);
      const painel = servico.chamadas.filter((c) => c.caminho.endsWith('/painel/publicar'));
      expect(painel.map((c) => c.corpo)).toEqual(
        publicou ? [{ channel_id: '960000000000000001' }] : [],
      );
    },
    30_000,
  );
});
