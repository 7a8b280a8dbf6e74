import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { falha, ok, servico, type Pedido } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import type { PropsPagina } from '../../core';
import { ASSINATURA_LOJA } from '../../testes/demo';
import { Produtos } from './Produtos';

const BASE = '/dashboard/:a/kora-store';

/** A small stateful catalogue: versioned writes, 409 on a stale version. */
let catalogo: { version: number; produtos: Record<string, unknown>[] };
let paineis: Record<string, unknown>[];

function versaoOk(p: Pedido): boolean {
  const m = /version=(\d+)/.exec(p.caminho);
  const v = m ? Number(m[1]) : (p.corpo as { version?: number }).version;
  return v === catalogo.version;
}

function rotas() {
  servico.rota('GET', `${BASE}/catalogo`, () => ok(structuredClone(catalogo)));
  servico.rota('GET', '/dashboard/assinaturas/:a/paineis', () => ok(paineis));
  servico.rota('GET', `${BASE}/mais-vendidos?dias=365`, () =>
    ok({ produtos: [{ produtoId: 'p1', quantidade: 2 }] }),
  );
  servico.rota('POST', `${BASE}/produtos`, (p) => {
    if (!versaoOk(p)) return falha(409, 'VERSAO_DESATUALIZADA');
    const corpo = p.corpo as Record<string, unknown>;
    catalogo.version += 1;
    const produto = { ...corpo, id: 'novo' };
    delete produto.version;
    catalogo.produtos.push(produto);
    return ok({ version: catalogo.version, produto });
  });
  servico.rota('PUT', `${BASE}/produtos/:p`, (p) => {
    if (!versaoOk(p)) return falha(409, 'VERSAO_DESATUALIZADA');
    catalogo.version += 1;
    const { version: _v, conteudoEntrega: _c, ...resto } = p.corpo as Record<string, unknown>;
    catalogo.produtos = catalogo.produtos.map((x) =>
      x.id === p.parametros.p ? { ...x, ...resto } : x,
    );
    return ok(null);
  });
  servico.rota('PUT', `${BASE}/paineis/:painel/produtos`, (p) => {
    if (!versaoOk(p)) return falha(409, 'VERSAO_DESATUALIZADA');
    catalogo.version += 1;
    return ok(null);
  });
}

function props(): PropsPagina {
  return {
    assinatura: ASSINATURA_LOJA,
    pagina: { id: 'produtos', nome: 'Produtos', palavras: [] },
    secao: { id: 'compra', nome: 'Compra', icone: 'sacola', paginas: [] },
    nomeBot: 'Loja Digital',
    abrirPagina: () => undefined,
    recarregar: () => Promise.resolve(),
    navegar: () => undefined,
    encaixes: {},
  };
}

const escritas = () => servico.chamadas.filter((c) => c.metodo !== 'GET');

beforeEach(() => {
  limpar();
  localStorage.clear();
  servico.reiniciar();
  catalogo = {
    version: 5,
    produtos: [
      {
        id: 'p1',
        apelido: 'conta-ab12',
        nome: 'Conta',
        precoCentavos: 1990,
        tipoEntrega: 'texto',
        modoEstoque: 'contador',
        estoqueAtual: 3,
        painelIds: [],
      },
    ],
  };
  paineis = [
    { id: 'a', tipo: 'carrinho', nome: 'a', embed_titulo: 'Vitrine' },
    { id: 'b', tipo: 'carrinho', nome: 'b', embed_titulo: 'VIP' },
    { id: 't', tipo: 'ticket', nome: 'suporte' },
  ];
  rotas();
});
afterEach(cleanup);

async function abrirConta() {
  render(<Produtos {...props()} />);
  fireEvent.click(await screen.findByText('Conta'));
  return screen.findByRole('dialog');
}

describe('products screen', () => {
  it('shows a tile with stock, Discord state, price and sales', async () => {
    render(<Produtos {...props()} />);
    const bloco = (await screen.findByText('Conta')).closest('button');
    expect(bloco).not.toBeNull();
    const t = within(bloco as HTMLElement);
    expect(t.getByText('3 em estoque')).toBeTruthy();
    expect(t.getByText('Fora do Discord')).toBeTruthy();
    expect(t.getByText('Texto fixo')).toBeTruthy();
    expect(await t.findByText('2 vendas')).toBeTruthy();
  });

  it('creates a product and writes the chosen panels with v, then v + 1', async () => {
    render(<Produtos {...props()} />);
    await screen.findByText('Conta');
    fireEvent.click(screen.getByText('+ Novo produto'));
    const dialogo = await screen.findByRole('dialog');
    const d = within(dialogo);
    fireEvent.click(d.getByText('Criar produto'));
    expect(await d.findByText('Dê um nome pro produto.')).toBeTruthy();
    fireEvent.input(d.getByLabelText('Nome'), { target: { value: 'Gift Card' } });
    fireEvent.input(d.getByLabelText('Preço'), { target: { value: '1.234,56' } });
    fireEvent.click(d.getByLabelText('VIP'));
    fireEvent.click(d.getByLabelText('Vitrine'));
    fireEvent.click(d.getByText('Criar produto'));
    expect(await screen.findByText('Produto criado.')).toBeTruthy();
    const [post, ...puts] = escritas();
    expect(post?.corpo).toMatchObject({
      nome: 'Gift Card',
      precoCentavos: 123456,
      tipoEntrega: 'manual',
      modoEstoque: 'contador',
      estoqueAtual: null,
      maxPorCarrinho: 1,
      version: 5,
    });
    expect(puts.map((p) => [p.caminho.split('/')[5], p.corpo])).toEqual([
      ['b', { version: 6, produtoIds: ['novo'] }],
      ['a', { version: 7, produtoIds: ['novo'] }],
    ]);
  });

  it('never creates again after a panel write failed: the window opens on Painéis', async () => {
    servico.rota('PUT', `${BASE}/paineis/:painel/produtos`, () =>
      falha(500, 'ERRO', 'Painel quebrou.'),
    );
    render(<Produtos {...props()} />);
    await screen.findByText('Conta');
    fireEvent.click(screen.getByText('+ Novo produto'));
    const d = within(await screen.findByRole('dialog'));
    fireEvent.input(d.getByLabelText('Nome'), { target: { value: 'Gift' } });
    fireEvent.input(d.getByLabelText('Preço'), { target: { value: '5' } });
    fireEvent.click(d.getByLabelText('Vitrine'));
    fireEvent.click(d.getByText('Criar produto'));
    expect(await screen.findByText('Painel quebrou.')).toBeTruthy();
    expect(screen.getByRole('tab', { name: 'Painéis' }).getAttribute('aria-selected')).toBe('true');
    expect(servico.chamadas.filter((c) => c.metodo === 'POST')).toHaveLength(1);
  });
});

describe('product window', () => {
  it('keeps the edit after a 409 and merges it onto the re-read product', async () => {
    const janela = within(await abrirConta());
    fireEvent.input(janela.getByLabelText('Preço'), { target: { value: '25,00' } });
    expect(janela.getByText('Mudou em Geral')).toBeTruthy();
    // Another device saves meanwhile.
    catalogo.version = 9;
    catalogo.produtos[0] = { ...catalogo.produtos[0], estoqueAtual: 8 };
    fireEvent.click(janela.getByText('Salvar tudo'));
    expect(
      await janela.findByText(
        'O catálogo mudou desde que você abriu. Já recarreguei — tente de novo.',
      ),
    ).toBeTruthy();
    expect(janela.getByLabelText<HTMLInputElement>('Preço').value).toBe('25,00');
    await waitFor(() => expect(janela.getByText(/8 em estoque/)).toBeTruthy());
    fireEvent.click(janela.getByText('Salvar tudo'));
    expect(await janela.findByText('Tudo salvo.')).toBeTruthy();
    const ultima = escritas().at(-1);
    expect(ultima?.corpo).toMatchObject({ version: 9, precoCentavos: 2500, estoqueAtual: 8 });
  });

  it.each([
    ['save', 'Geral: o preço precisa ser maior que zero.', '0'],
    ['save', 'Dê um nome pro produto (aba Geral).', null],
  ])('refuses a %s with "%s" before writing', async (_, texto, preco) => {
    const janela = within(await abrirConta());
    if (preco === null) fireEvent.input(janela.getByLabelText('Nome'), { target: { value: ' ' } });
    else fireEvent.input(janela.getByLabelText('Preço'), { target: { value: preco } });
    fireEvent.click(janela.getByText('Salvar tudo'));
    expect(await janela.findByText(texto)).toBeTruthy();
    expect(escritas()).toEqual([]);
  });

  it('refuses 2,001 pasted items when switching to automatic delivery, with no write', async () => {
    const janela = within(await abrirConta());
    fireEvent.click(janela.getByRole('tab', { name: 'Estoque e entrega' }));
    fireEvent.click(janela.getByRole('radio', { name: /Manual/ }));
    fireEvent.click(janela.getByRole('radio', { name: /Automática/ }));
    const caixa = janela.getByLabelText('Itens do estoque');
    fireEvent.input(caixa, {
      target: { value: Array.from({ length: 2001 }, (_, i) => `k${i}`).join('\n') },
    });
    expect(janela.getByText('2.001 itens entram no estoque quando você salvar.')).toBeTruthy();
    fireEvent.click(janela.getByText('Salvar tudo'));
    expect(
      await janela.findByText('Estoque e entrega: Mande no máximo 2000 por vez.'),
    ).toBeTruthy();
    expect(escritas()).toEqual([]);
    expect((caixa as HTMLTextAreaElement).value).not.toBe('');
  });

  it('switches to items, then adds the pasted items with the listing version and clears the box', async () => {
    servico.rota('GET', `${BASE}/produtos/:p/estoque`, () =>
      ok({ itens: [], mascarado: false, truncado: false, usados: 0, version: catalogo.version }),
    );
    servico.rota('POST', `${BASE}/produtos/:p/estoque/itens`, (p) =>
      versaoOk(p) ? ok(null) : falha(409, 'VERSAO_DESATUALIZADA'),
    );
    const janela = within(await abrirConta());
    fireEvent.click(janela.getByRole('tab', { name: 'Estoque e entrega' }));
    fireEvent.click(janela.getByRole('radio', { name: /Manual/ }));
    fireEvent.click(janela.getByRole('radio', { name: /Automática/ }));
    fireEvent.click(janela.getByRole('radio', { name: 'Separados por vírgula' }));
    fireEvent.input(janela.getByLabelText('Itens do estoque'), { target: { value: 'a, b\nc' } });
    fireEvent.click(janela.getByText('Salvar tudo'));
    expect(await janela.findByText('Tudo salvo.')).toBeTruthy();
    const [put, post] = escritas();
    expect(put?.corpo).toMatchObject({
      tipoEntrega: 'texto',
      modoEstoque: 'itens',
      estoqueAtual: null,
    });
    expect(post?.corpo).toEqual({ version: 6, itens: ['a', 'b', 'c'] });
  });

  it('writes "À venda" at once', async () => {
    const janela = within(await abrirConta());
    fireEvent.click(janela.getByRole('switch', { name: 'À venda' }));
    expect(
      await janela.findByText('Desativado: o produto some dos painéis até você ativar.'),
    ).toBeTruthy();
    expect(escritas()[0]?.corpo).toMatchObject({ ativo: false, version: 5, nome: 'Conta' });
  });
});
