import { beforeEach, describe, expect, it, vi } from 'vitest';
import { falha, ok, servico } from '../../testes/servicoFalso';
import { lerCatalogo } from '../catalogo/modelo';
import { lerPaineisLoja, nomeDoPainel, produtosDoPainel } from './modelo';
import { gravarProdutosDoPainel, TEXTO_CATALOGO_MUDOU } from './produtosDoPainel';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

describe('painéis da loja', () => {
  it('keeps only cart panels and names them by title, else short name', () => {
    const paineis = lerPaineisLoja([
      { id: 'a', tipo: 'carrinho', nome: 'vendas-x1', embed_titulo: '  Vitrine  ' },
      { id: 't', tipo: 'ticket', nome: 'suporte' },
      { id: 'b', tipo: 'carrinho', nome: 'outro-z9', embed_titulo: '   ' },
    ]);
    expect(paineis.map((p) => [p.id, nomeDoPainel(p)])).toEqual([
      ['a', 'Vitrine'],
      ['b', 'outro-z9'],
    ]);
  });

  it('orders a panel’s products by their position there, missing counting as 0', () => {
    const catalogo = lerCatalogo({
      version: 4,
      produtos: [
        { id: 'p1', painelIds: ['a'], painelOrdem: { a: 2 } },
        { id: 'p2', painelIds: ['b'] },
        { id: 'p3', painelIds: ['a', 'b'], painelOrdem: { a: 1 } },
        { id: 'p4', painelIds: ['a'] },
      ],
    });
    expect(produtosDoPainel(catalogo, 'a').map((p) => p.id)).toEqual(['p4', 'p3', 'p1']);
  });
});

describe('gravarProdutosDoPainel', () => {
  beforeEach(() => servico.reiniciar());

  it('sends the whole ordered list with the catalogue version, ids encoded', async () => {
    servico.rota('PUT', '/dashboard/:a/kora-store/paineis/:p/produtos', () => ok(null));
    await gravarProdutosDoPainel('sub/1', 'pa nel', 7, ['p2', 'p1']);
    expect(servico.chamadas.at(-1)).toMatchObject({
      metodo: 'PUT',
      caminho: '/dashboard/sub%2F1/kora-store/paineis/pa%20nel/produtos',
      corpo: { version: 7, produtoIds: ['p2', 'p1'] },
    });
  });

  it('turns a stale version into the catalogue sentence', async () => {
    servico.rota('PUT', '/dashboard/:a/kora-store/paineis/:p/produtos', () =>
      falha(409, 'VERSAO_DESATUALIZADA', 'versão velha'),
    );
    await expect(gravarProdutosDoPainel('s', 'p', 1, [])).rejects.toThrow(TEXTO_CATALOGO_MUDOU);
  });
});
