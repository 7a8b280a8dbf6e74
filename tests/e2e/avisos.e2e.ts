import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { contar, entrarComoDemo, mudarAssinatura, noInicio, prepararArquivo } from './app';
import { historicoDesktop, type Emulador } from './processos';

const arquivo = prepararArquivo();

function leiturasAvisosIa(emu: Emulador): Promise<number> {
  return contar(emu, 'GET', (c) => c.startsWith('/dashboard/ia/avisos'));
}

function lidosMarcados(emu: Emulador): Promise<number> {
  return contar(emu, 'POST', '/dashboard/ia/avisos/lidos');
}

/** One more watcher cycle: the page clock moves 60 s and the cycle's last read arrives. */
async function proximoCiclo(p: Page, emu: Emulador): Promise<void> {
  const antes = await leiturasAvisosIa(emu);
  await p.clock.fastForward(60_000);
  await expect.poll(() => leiturasAvisosIa(emu), { timeout: 15_000 }).toBeGreaterThan(antes);
}

function statusDoBot(emu: Emulador, id: string, status: string): Promise<void> {
  return mudarAssinatura(emu, id, { guild: { bot_status: status } });
}

describe.skipIf(arquivo.motivo !== null)('notices and desktop alerts, end to end', () => {
  it('a bot that goes offline shows in the bell; unfocused, the desktop is told too', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    // The first cycle sets the baseline; only the seeded AI notice is alerted.
    const sino = p.locator('[data-guia="sino"]');
    await expect
      .poll(() => sino.getAttribute('aria-label'), { timeout: 15_000 })
      .toBe('Avisos (1 novos)');
    await expect.poll(() => lidosMarcados(emu)).toBe(1);
    await sino.click();
    const menu = p.locator('[data-guia="sino-menu"]');
    await menu.getByText('Estoque baixo · Loja Digital').waitFor();
    await p.clock.fastForward(1500);
    await expect.poll(() => sino.getAttribute('aria-label')).toBe('Avisos');
    await sino.click();

    await statusDoBot(emu, 'sub-robux', 'offline');
    await proximoCiclo(p, emu);
    await expect.poll(() => sino.getAttribute('aria-label')).toBe('Avisos (1 novos)');
    await sino.click();
    await menu.getByText('Bot fora do ar').waitFor();
    await menu.getByText('Kora Robux Store parou de responder no Discord.').waitFor();
    await p.clock.fastForward(1500);
    await expect.poll(() => sino.getAttribute('aria-label')).toBe('Avisos');

    // The notice leads to the bot.
    await menu.getByText('Bot fora do ar').click();
    await noInicio(p, 'Kora Robux Store');

    // Without the focus the alert also goes to the desktop through the host.
    expect(historicoDesktop()).not.toContain('Kora Robux Store voltou a responder.');
    await p.evaluate(() => {
      Object.defineProperty(document, 'hasFocus', { value: () => false, configurable: true });
    });
    await statusDoBot(emu, 'sub-robux', 'online');
    await proximoCiclo(p, emu);
    await expect.poll(() => sino.getAttribute('aria-label')).toBe('Avisos (1 novos)');
    await expect
      .poll(() => historicoDesktop(), { timeout: 10_000 })
      .toContain('Kora Robux Store voltou a responder.');
  });
});
