import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  documentoPadrao,
  entrarComAssinaturas,
  pedidos,
  porDocumento,
  prepararArquivo,
} from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();

interface Versoes {
  versoes: { versao: string; instalada: boolean }[];
  instalada: string;
  atualizado: boolean;
}

describe.skipIf(arquivo.motivo !== null)('bot versions, end to end', () => {
  it('an older bot: chip, "Versões do bot", update, and the chip on the new version', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    // The emulator's own version history, with the store bot one version behind.
    const padrao = await documentoPadrao<Versoes>(emu, 'versoes');
    await porDocumento(emu, 'sub-vendas', 'versoes', {
      ...padrao,
      instalada: '3.1.0',
      atualizado: false,
      versoes: padrao.versoes.map((v) => ({ ...v, instalada: v.versao === '3.1.0' })),
    });
    await abrirBot(p, 'Loja Digital');

    const chip = p.locator('[data-guia="chip-versao"]');
    await expect
      .poll(() => chip.getAttribute('aria-label'), { timeout: 15_000 })
      .toBe('Bot versão 3.1.0, nova 3.2.0 disponível');
    expect(await chip.locator('.chip-versao-texto').getAttribute('data-texto')).toBe('v3.1.0');
    expect(await chip.getAttribute('title')).toBe(
      'Bot na 3.1.0; a 3.2.0 já saiu. Clique pra atualizar.',
    );

    await chip.click();
    const dialogo = p.getByRole('dialog', { name: 'Versões do bot' });
    await dialogo
      .getByText('Seu bot está na versão 3.1.0. A 3.2.0 já saiu — atualize quando quiser.')
      .waitFor();
    await dialogo.getByRole('heading', { name: 'Versão 3.2.0' }).waitFor();
    await dialogo.getByText('20 nov 2026').waitFor();
    await dialogo.getByText('no seu bot').waitFor();
    await semViolacoes(p);

    await dialogo.getByRole('button', { name: 'Atualizar pra 3.2.0' }).click();
    await dialogo
      .getByText('Atualização enviada. O bot reinicia com o código novo em instantes.')
      .waitFor();
    await dialogo.getByText('Seu bot está na versão mais nova (3.2.0).').waitFor();
    expect(await dialogo.getByRole('button', { name: /^Atualizar/ }).count()).toBe(0);
    await expect.poll(() => chip.getAttribute('aria-label')).toBe('Bot versão 3.2.0');
    expect(await chip.locator('.chip-versao-texto').getAttribute('data-texto')).toBe('v3.2.0');

    const atualizacoes = await pedidos(
      emu,
      'POST',
      '/dashboard/assinaturas/sub-vendas/servidor/atualizar',
    );
    expect(atualizacoes.map((r) => r.status)).toEqual([200]);

    await p.keyboard.press('Escape');
    expect(await p.getByRole('dialog').count()).toBe(0);
  });
});
