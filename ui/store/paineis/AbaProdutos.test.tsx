import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { limpar } from '../../core/cache';
import { falha, ok, servico } from '../../testes/servicoFalso';
import { AbaProdutos } from './AbaProdutos';
import { lerPaineisLoja } from './modelo';
import { TEXTO_CATALOGO_MUDOU } from './produtosDoPainel';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

const [painel] = lerPaineisLoja([{ id: 'pa', tipo: 'carrinho', nome: 'v', embed_titulo: 'V' }]);
const produto = (id: string, nome: string, ordem: number) => ({
  id,
  nome,
  precoCentavos: 100,
  painelIds: ['pa'],
  painelOrdem: { pa: ordem },
});

beforeEach(() => {
  limpar();
  servico.reiniciar();
});
afterEach(cleanup);

it('a reorder against a newer catalogue shows the sentence and the other order', async () => {
  let catalogo = { version: 1, produtos: [produto('a', 'Um', 0), produto('b', 'Dois', 1)] };
  servico.rota('GET', '/dashboard/:s/kora-store/catalogo', () => ok(catalogo));
  servico.rota('PUT', '/dashboard/:s/kora-store/paineis/:p/produtos', () => {
    catalogo = { version: 2, produtos: [produto('a', 'Um', 1), produto('b', 'Dois', 0)] };
    return falha(409, 'VERSAO_DESATUALIZADA');
  });
  if (!painel) throw new Error('sem painel');
  render(<AbaProdutos assinatura="s" painel={painel} abrirProduto={() => undefined} />);
  fireEvent.click(await screen.findByRole('button', { name: 'Descer Um' }));
  await screen.findByText(TEXTO_CATALOGO_MUDOU);
  await waitFor(() =>
    expect(
      screen.getAllByRole('button', { name: /^(Um|Dois)$/ }).map((b) => b.textContent),
    ).toEqual(['Dois', 'Um']),
  );
  expect(servico.chamadas.find((c) => c.metodo === 'PUT')?.corpo).toEqual({
    version: 1,
    produtoIds: ['b', 'a'],
  });
});
