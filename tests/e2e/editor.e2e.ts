// The Discord message editor, end to end, on the first screen that embeds it: a
// store panel's "Mensagem" tab in edit mode.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  esquecerRequisicoes,
  pedidos,
  prepararArquivo,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();

const PAINEL = '/dashboard/assinaturas/sub-vendas/paineis/painel-loja';
const IMAGENS = '/dashboard/assinaturas/sub-vendas/imagens';

async function abrirEditor(): Promise<{
  emu: Emulador;
  p: Page;
  j: ReturnType<Page['getByRole']>;
}> {
  const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
  await abrirBot(p, 'Loja Digital');
  await abrirPagina(p, 'paineis-loja');
  await p.locator('[data-guia="tile-painel"]', { hasText: 'Loja' }).click();
  const j = p.getByRole('dialog', { name: 'Loja' });
  await j.getByRole('button', { name: '✎ Editar' }).click();
  await j.getByRole('heading', { name: 'Prévia' }).waitFor();
  await esquecerRequisicoes(emu);
  return { emu, p, j };
}

describe.skipIf(arquivo.motivo !== null)('message editor, end to end', () => {
  it('a plain http link is stopped with its sentence before anything is sent; the block limits hold', async () => {
    const { emu, j } = await abrirEditor();
    const mais = (rotulo: string) => j.getByRole('button', { name: `+ ${rotulo}` });

    await mais('Botões').click();
    await j.getByRole('textbox', { name: 'Endereço do botão 1' }).fill('http://exemplo.com.br');
    await j.getByRole('button', { name: 'Salvar', exact: true }).click();
    await j
      .getByText('O botão “Saiba mais” (bloco 1) é um link e precisa de um endereço https://.')
      .waitFor();
    expect(await pedidos(emu, 'PATCH', PAINEL)).toEqual([]);

    // Two button blocks at most, fifteen blocks at most.
    await mais('Botões').click();
    expect(await mais('Botões').isDisabled()).toBe(true);
    expect(await mais('Texto').isDisabled()).toBe(false);
    for (let i = 2; i < 15; i += 1) await mais('Texto').click();
    await j.getByText('15/15').waitFor();
    for (const r of ['Texto', 'Separador', 'Imagens', 'Botões'])
      expect(await mais(r).isDisabled()).toBe(true);
  });

  it('a 9 MB image is refused with no upload sent', async () => {
    const { emu, p, j } = await abrirEditor();
    const campo = j.getByRole('group', { name: 'Imagem grande' });
    await campo.locator('input[type="file"]').setInputFiles({
      name: 'banner.png',
      mimeType: 'image/png',
      buffer: Buffer.alloc(9 * 1024 * 1024, 1),
    });
    await campo.getByText('Imagem acima de 8 MB — diminua e tente de novo.').waitFor();
    await p.waitForTimeout(300);
    expect(await pedidos(emu, 'POST', IMAGENS)).toEqual([]);
  });

  it('markup typed by the owner stays text in the preview and never runs', async () => {
    const { p, j } = await abrirEditor();
    const carga = '<img src=x onerror="window.xss=1"><script>window.xss=2</script>';
    await j.getByRole('textbox', { name: 'Texto do painel' }).fill(`Oferta ${carga}`);
    await j.getByRole('button', { name: '+ Botões' }).click();
    await j
      .getByRole('textbox', { name: 'Texto do botão 1 do bloco 1' })
      .fill('<b onmouseover=alert(1)>VIP</b>');

    const previa = j.locator('[data-guia="previa-discord"]');
    await previa.getByText(carga, { exact: false }).waitFor();
    await previa.getByText('<b onmouseover=alert(1)>VIP</b>').waitFor();
    await previa.getByText('<b onmouseover=alert(1)>VIP</b>').hover();
    expect(await previa.locator('img[src="x"], script, b').count()).toBe(0);
    expect(await p.evaluate(() => (window as unknown as { xss?: number }).xss)).toBeUndefined();
  });

  it('axe finds nothing serious with the emoji picker open', async () => {
    const { p, j } = await abrirEditor();
    await j.getByRole('button', { name: /^(Emoji do painel:|Escolher emoji do painel)/ }).click();
    await p.getByRole('tab', { name: 'Comuns' }).waitFor();
    await semViolacoes(p);
  });
});
