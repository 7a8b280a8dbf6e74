import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { entrarComoDemo, limpezaPorTeste, motivoParaPular, violacoesGraves } from './ambiente';

const motivo = motivoParaPular();
if (motivo) console.warn(`ponta a ponta pulada: ${motivo}`);

const aoFim = limpezaPorTeste();

/** Signed in as the demo account, on the home screen. */
async function dentro(): Promise<Page> {
  const { pagina } = await entrarComoDemo(aoFim);
  // The palette lists the bots of the cached subscription list.
  await expect
    .poll(() => pagina.evaluate(() => localStorage.getItem('kora-app:dados:assinaturas') !== null))
    .toBe(true);
  return pagina;
}

async function semViolacoes(p: Page): Promise<void> {
  // Contrast is measured once the dialogs' entrance animations are over.
  await expect
    .poll(() =>
      p.evaluate(() => document.getAnimations().filter((a) => a.playState === 'running').length),
    )
    .toBe(0);
  expect(await violacoesGraves(p)).toEqual([]);
}

async function irPela(p: Page, consulta: string): Promise<void> {
  await p.keyboard.press('Control+K');
  const campo = p.getByRole('combobox', { name: 'Ir pra…' });
  await campo.waitFor();
  await p.clock.fastForward(30);
  await campo.fill(consulta);
  await p.keyboard.press('Enter');
}

describe.skipIf(motivo !== null)('navigation, end to end', () => {
  it('Ctrl+K "fat pag" + Enter opens the account payments tab', async () => {
    const p = await dentro();
    await p.keyboard.press('Control+K');
    const campo = p.getByRole('combobox', { name: 'Ir pra…' });
    await campo.waitFor();
    await p.clock.fastForward(30);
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
    await p.getByRole('heading', { name: 'Início' }).waitFor();
    await p.getByText('Início · Loja Digital').waitFor();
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
    await p.getByRole('heading', { name: 'Pagamento' }).waitFor();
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
    await p.getByRole('heading', { name: 'Pagamento' }).waitFor();
    await p.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await p.keyboard.press('Escape');
    await p.locator('[data-guia="tela-dozi"]').waitFor();
    expect(await p.evaluate(() => document.documentElement.classList.contains('tema-market'))).toBe(
      false,
    );
  });
});
