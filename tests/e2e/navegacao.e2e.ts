import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { abrirPaleta, entrarComAssinaturas, irPela, noInicio, prepararArquivo } from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();

/** Signed in as the demo account, on the home screen, the palette knowing the bots. */
async function dentro(): Promise<Page> {
  return (await entrarComAssinaturas(arquivo)).pagina;
}

describe.skipIf(arquivo.motivo !== null)('navigation, end to end', () => {
  it('Ctrl+K "fat pag" + Enter opens the account payments tab', async () => {
    const p = await dentro();
    const campo = await abrirPaleta(p);
    await expect.poll(() => campo.evaluate((c) => c === document.activeElement)).toBe(true);
    await p
      .getByText('↑ ↓ pra escolher · Enter abre · Esc fecha · Ctrl+K de qualquer tela')
      .waitFor();
    await semViolacoes(p);
    await campo.fill('fat pag');
    expect(await p.getByRole('option').allTextContents()).toEqual([
      'Pagamentos e faturasMinha conta',
    ]);
    await p.keyboard.press('Enter');
    await p.locator('[data-guia="tela-conta"]').waitFor();
    expect(await p.getByRole('dialog').count()).toBe(0);
    await p.getByText('Minha conta', { exact: true }).waitFor();
  });

  it('store bot: side-bar search, store accent, help on F1, Escape order', async () => {
    const p = await dentro();
    await irPela(p, 'loja digital');
    await noInicio(p, 'Loja Digital');
    expect(await p.evaluate(() => document.documentElement.classList.contains('tema-market'))).toBe(
      true,
    );
    await semViolacoes(p);

    const busca = p.getByRole('searchbox', { name: 'Buscar configuração…' });
    await busca.fill('pix');
    await p.getByRole('heading', { name: '“pix”' }).waitFor();
    await p.getByText('2 lugares com isso').waitFor();
    const resultados = p.locator('.busca-resultado');
    expect(await resultados.allTextContents()).toEqual([
      'Pagamentopix',
      'Extras › Recuperar vendaspix vencido',
    ]);
    // Escape while typing stays on the bot (the browser may clear the field).
    await p.keyboard.press('Escape');
    await p.clock.fastForward(100);
    expect(await p.locator('[data-guia="tela-bot"]').count()).toBe(1);
    await busca.fill('pix');
    await p.getByText('2 lugares com isso').waitFor();
    await resultados.first().click();
    await expect
      .poll(() => p.locator('[data-guia="lateral-pagamento"]').getAttribute('aria-current'))
      .toBe('page');
    expect(await busca.inputValue()).toBe('');

    await p.keyboard.press('F1');
    await p.getByRole('dialog', { name: 'Ajuda' }).waitFor();
    await semViolacoes(p);
    await p.getByRole('searchbox', { name: 'O que você quer fazer?' }).fill('reembolso');
    await p.getByRole('button', { name: 'Como reembolso um pedido?' }).click();
    await p.getByText('Vendas › Pedidos › abra o pedido › Reembolsar.', { exact: false }).waitFor();
    // Escape closes only the dialog, then goes back to the bots list.
    await p.keyboard.press('Escape');
    expect(await p.getByRole('dialog').count()).toBe(0);
    await expect
      .poll(() => p.locator('[data-guia="lateral-pagamento"]').getAttribute('aria-current'))
      .toBe('page');
    await p.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await p.keyboard.press('Escape');
    await p.locator('[data-guia="tela-dozi"]').waitFor();
    expect(await p.evaluate(() => document.documentElement.classList.contains('tema-market'))).toBe(
      false,
    );
  });
});
