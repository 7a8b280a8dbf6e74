import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { entrarComoDemo, limpezaPorTeste, motivoParaPular, violacoesGraves } from './ambiente';

const motivo = motivoParaPular();
if (motivo) console.warn(`ponta a ponta pulada: ${motivo}`);

const aoFim = limpezaPorTeste();

interface Registro {
  metodo: string;
  caminho: string;
  status: number;
}

// The store bot one version behind, with an owner allowed to update it.
const versoesAntigas = {
  versoes: [
    {
      versao: '3.2.0',
      data: '2026-11-20',
      titulo: 'Carrinho mais rápido',
      novidades: ['Carrinho abre mais rápido.'],
      instalada: false,
      mais_nova: true,
    },
    {
      versao: '3.1.0',
      data: '2026-10-02',
      titulo: 'Cupons por produto',
      novidades: ['Cupom pode valer só pra alguns produtos.'],
      instalada: true,
      mais_nova: false,
    },
  ],
  mais_nova: '3.2.0',
  instalada: '3.1.0',
  atualizado: false,
  correcoes_novas: false,
  provisionado: true,
  pode_atualizar: true,
};

async function semViolacoes(p: Page): Promise<void> {
  // Contrast is measured once the dialog's entrance animation is over.
  await expect
    .poll(() =>
      p.evaluate(() => document.getAnimations().filter((a) => a.playState === 'running').length),
    )
    .toBe(0);
  expect(await violacoesGraves(p)).toEqual([]);
}

describe.skipIf(motivo !== null)('bot versions, end to end', () => {
  it('an older bot: chip, "Versões do bot", update, and the chip on the new version', async () => {
    const { emu, pagina: p } = await entrarComoDemo(aoFim);
    await emu.controle('POST', '/controle/documento', {
      escopo: 'sub-vendas',
      chave: 'versoes',
      corpo: versoesAntigas,
    });
    // The palette lists the bots of the cached subscription list.
    await expect
      .poll(() => p.evaluate(() => localStorage.getItem('kora-app:dados:assinaturas') !== null))
      .toBe(true);
    await p.keyboard.press('Control+K');
    const campo = p.getByRole('combobox', { name: 'Ir pra…' });
    await campo.waitFor();
    await p.clock.fastForward(30);
    await campo.fill('loja digital');
    await p.keyboard.press('Enter');
    await p.getByText('Início · Loja Digital').waitFor();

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

    const log = await emu.controle<Registro[]>('GET', '/controle/requisicoes');
    const atualizacoes = log.filter(
      (r) =>
        r.metodo === 'POST' && r.caminho === '/dashboard/assinaturas/sub-vendas/servidor/atualizar',
    );
    expect(atualizacoes.map((r) => r.status)).toEqual([200]);

    await p.keyboard.press('Escape');
    expect(await p.getByRole('dialog').count()).toBe(0);
  });
});
