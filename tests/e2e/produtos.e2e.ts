/**
 * The products screen and the product window against the emulator's catalogue:
 * create with panels, one save for every tab through a 409, the paste refusal,
 * stock add and remove, and a team member's masked stock.
 */
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirApp,
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  pedidos,
  prepararArquivo,
  type Registro,
} from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();

const BASE = '/dashboard/sub-vendas/kora-store';
const ehEscrita = (r: Registro) => r.metodo !== 'GET' && r.caminho.includes('/kora-store/');

async function telaProdutos(p: Page, bot = 'Loja Digital'): Promise<void> {
  await abrirBot(p, bot);
  await abrirPagina(p, 'produtos');
  await p.locator('[data-guia="bloco-produto"]').first().waitFor();
}

/** Creates a product through "+ Novo produto", ticking panels by position in that order. */
async function criar(
  p: Page,
  nome: string,
  preco: string,
  paineis: number[] = [],
): Promise<Locator> {
  await p.locator('[data-guia="novo-produto"]').click();
  const d = p.getByRole('dialog', { name: 'Novo produto' });
  await d.getByLabel('Nome', { exact: true }).fill(nome);
  await d.getByLabel('Preço').fill(preco);
  for (const i of paineis)
    await d.locator('.escolha-paineis input[type="checkbox"]').nth(i).check();
  await d.locator('[data-guia="criar-produto"]').click();
  const janela = p.getByRole('dialog', { name: nome });
  await janela.waitFor();
  return janela;
}

describe.skipIf(arquivo.motivo !== null)('products, end to end', () => {
  it('creates a product with two panels: v, then v + 1; axe on the screen and dialog', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await telaProdutos(p);
    await semViolacoes(p);
    await p.locator('[data-guia="novo-produto"]').click();
    await semViolacoes(p);
    await p
      .getByRole('dialog', { name: 'Novo produto' })
      .getByRole('button', { name: 'Cancelar' })
      .click();

    const janela = await criar(p, 'Gift Card E2E', '19,90', [1, 0]);
    await janela.getByText('Produto criado.').waitFor();

    const log = (await pedidos(emu, 'POST', `${BASE}/produtos`)).concat(
      await pedidos(emu, 'PUT', (c) => c.startsWith(`${BASE}/paineis/`) && c.endsWith('/produtos')),
    );
    const [post, primeiro, segundo] = log;
    expect(post?.corpo).toMatchObject({
      nome: 'Gift Card E2E',
      precoCentavos: 1990,
      tipoEntrega: 'manual',
    });
    const v = (primeiro?.corpo as { version: number }).version;
    expect(v).toBe((post?.corpo as { version: number }).version + 1);
    expect((segundo?.corpo as { version: number }).version).toBe(v + 1);
    expect([primeiro?.status, segundo?.status]).toEqual([200, 200]);
  });

  it('"Salvar tudo" after a save from another device (409) keeps the edit; the second save passes; axe on each tab', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await telaProdutos(p);
    const janela = await criar(p, 'Conflito E2E', '10');
    for (const aba of ['Estoque e entrega', 'Mensagem', 'Painéis', 'Descontos', 'Geral']) {
      await janela.getByRole('tab', { name: aba }).click();
      await semViolacoes(p);
    }
    await janela.getByLabel('Preço').fill('12,50');
    await janela.getByText('Mudou em Geral').waitFor();
    // Another device saves meanwhile: a real stale version, not a forced reply.
    const outra = await abrirApp(arquivo, arquivo.conjunto().host);
    // As on the first device: the palette finds bots once their list is cached.
    await outra.locator('[data-guia="lancador"]').waitFor();
    await expect
      .poll(() => outra.evaluate(() => localStorage.getItem('kora-app:dados:assinaturas') !== null))
      .toBe(true);
    await telaProdutos(outra);
    await outra
      .locator('[data-guia="bloco-produto"]')
      .filter({ hasText: 'Pacote de Moedas 1000' })
      .click();
    await outra.getByRole('switch', { name: 'À venda' }).click();
    await outra.getByText('Desativado: o produto some dos painéis até você ativar.').waitFor();

    await janela.locator('[data-guia="salvar-tudo"]').click();
    await janela
      .getByText('O catálogo mudou desde que você abriu. Já recarreguei — tente de novo.')
      .waitFor();
    expect(await janela.getByLabel('Preço').inputValue()).toBe('12,50');
    await janela.locator('[data-guia="salvar-tudo"]').click();
    await janela.getByText('Tudo salvo.').waitFor();
    const puts = await pedidos(
      emu,
      'PUT',
      (c) => c.startsWith(`${BASE}/produtos/prod-`) && !c.endsWith('/prod-2'),
    );
    expect(puts.map((r) => r.status)).toEqual([409, 200]);
    expect(puts[1]?.corpo).toMatchObject({ precoCentavos: 1250 });
    const v = (r: Registro | undefined) => (r?.corpo as { version: number }).version;
    expect(v(puts[1])).toBe(v(puts[0]) + 1);
  });

  it('refuses 2,001 pasted items with no write, then adds and removes stock', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await telaProdutos(p);
    const janela = await criar(p, 'Chaves E2E', '5');
    await janela.getByRole('tab', { name: 'Estoque e entrega' }).click();
    await janela.getByRole('radio', { name: /Automática/ }).click();
    const caixa = janela.getByLabel('Itens do estoque');
    // Focused first: the box has just appeared under the choice that opened it.
    await caixa.click();
    await caixa.fill(Array.from({ length: 2001 }, (_, i) => `chave-${i}`).join('\n'));
    await janela.getByText('2.001 itens entram no estoque quando você salvar.').waitFor();
    const antes = (await pedidos(emu, 'PUT', () => true)).length;
    await janela.locator('[data-guia="salvar-tudo"]').click();
    await janela.getByText('Estoque e entrega: Mande no máximo 2000 por vez.').waitFor();
    expect((await pedidos(emu, 'PUT', () => true)).length).toBe(antes);
    expect(await pedidos(emu, 'POST', (c) => c.endsWith('/estoque/itens'))).toEqual([]);

    await caixa.fill('um\ndois\ntrês');
    await janela.locator('[data-guia="salvar-tudo"]').click();
    await janela.getByText('Tudo salvo.').waitFor();
    const gerenciador = janela.locator('[data-guia="gerenciador-estoque"]');
    await gerenciador.getByText('dois').waitFor();
    await semViolacoes(p);

    await gerenciador.getByLabel('Itens do estoque').fill('quatro');
    await gerenciador.locator('[data-guia="adicionar-itens"]').click();
    await janela.getByText('1 item adicionado ao estoque.').waitFor();
    await gerenciador.getByText('quatro').waitFor();

    await gerenciador
      .getByRole('listitem')
      .filter({ hasText: 'dois' })
      .getByRole('button', { name: 'Remover' })
      .click();
    const confirmar = p.getByRole('dialog', { name: 'Remover este item?' });
    await semViolacoes(p);
    await confirmar.getByRole('button', { name: 'Remover' }).click();
    await janela.getByText('Item removido do estoque.').waitFor();
    await expect.poll(() => gerenciador.getByText('dois', { exact: true }).count()).toBe(0);
    const escritas = (await pedidos(emu, 'POST', () => true))
      .concat(await pedidos(emu, 'DELETE', () => true))
      .filter(ehEscrita);
    expect(escritas.every((r) => r.status === 200)).toBe(true);
  });

  it('a team member sees the stock masked on "Loja da Parceira"', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await telaProdutos(p, 'Loja da Parceira');
    await p
      .locator('[data-guia="bloco-produto"]')
      .filter({ hasText: 'Entrega automática' })
      .first()
      .click();
    const janela = p
      .locator('[data-guia="janela-produto"]')
      .locator('xpath=ancestor::*[@role="dialog"]');
    await janela.getByRole('tab', { name: 'Estoque e entrega' }).click();
    await janela.getByText('Só o dono da loja vê o estoque inteiro.').waitFor();
    const conteudo = janela.locator('.item-estoque-conteudo').first();
    expect(await conteudo.getAttribute('title')).toBeNull();
  });
});
