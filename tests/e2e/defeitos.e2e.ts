import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirApp,
  abrirBot,
  abrirPaleta,
  entrarComAssinaturas,
  irPela,
  noInicio,
  prepararArquivo,
} from './app';
import { apagarToken, guardarToken, portaLivre, RAIZ } from './processos';

const arquivo = prepararArquivo();

/** Screens are saved here for a person to look at; nothing compares them. */
const PASTA_TELAS = join(RAIZ, 'test-results', 'telas');

async function fotografar(p: Page, nome: string): Promise<void> {
  mkdirSync(PASTA_TELAS, { recursive: true });
  // Entrance animations are short; let them finish before the picture.
  await p.clock.runFor(400);
  await p.screenshot({ path: join(PASTA_TELAS, `${nome}.png`) });
}

/** Whether the element's box lies inside the other's (and inside the window). */
async function dentroDe(p: Page, seletor: string, recipiente: string): Promise<boolean> {
  return p.evaluate(
    ([s, r]) => {
      const a = document.querySelector(s)?.getBoundingClientRect();
      const b = document.querySelector(r)?.getBoundingClientRect();
      if (!a || !b) return false;
      return (
        a.top >= b.top - 0.5 &&
        a.bottom <= b.bottom + 0.5 &&
        a.bottom <= window.innerHeight &&
        a.top >= 0
      );
    },
    [seletor, recipiente] as const,
  );
}

async function naJanela(p: Page, seletor: string): Promise<boolean> {
  return p.evaluate((s) => {
    const a = document.querySelector(s)?.getBoundingClientRect();
    return !!a && a.height > 0 && a.top >= 0 && a.bottom <= window.innerHeight;
  }, seletor);
}

describe.skipIf(arquivo.motivo !== null)('first-minute defects, end to end', () => {
  it('a long palette list scrolls inside the box: selected row and footer stay on screen', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await p.setViewportSize({ width: 1280, height: 800 });
    const campo = await abrirPaleta(p);
    await campo.fill('kora robux store');
    const itens = p.locator('.paleta-item');
    expect(await itens.count()).toBeGreaterThanOrEqual(23);
    for (let i = 0; i < 15; i += 1) await p.keyboard.press('ArrowDown');
    const selecionado = p.locator('.paleta-item.selecionado');
    expect(await selecionado.getAttribute('id')).toBe('paleta-15');
    expect(await dentroDe(p, '.paleta-item.selecionado', '.paleta-lista')).toBe(true);
    expect(await naJanela(p, '.paleta-rodape')).toBe(true);
    expect(await naJanela(p, '.paleta-campo')).toBe(true);
    // The box keeps its top edge while the list filters down to nothing.
    const topo = async () =>
      p.evaluate(() => document.querySelector('.paleta')?.getBoundingClientRect().top ?? -1);
    const antes = await topo();
    await campo.fill('zzz nada');
    await p.getByText('Nada com esse nome.').waitFor();
    expect(await topo()).toBe(antes);
    await fotografar(p, 'paleta-vazia-claro');
    await campo.fill('kora robux store');
    await fotografar(p, 'paleta-longa-claro');
  });

  it('a pointer resting where a row appears does not take the selection while typing', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirPaleta(p);
    const linha2 = await p.locator('#paleta-1').boundingBox();
    if (!linha2) throw new Error('sem a segunda linha');
    await p.keyboard.press('Escape');
    // The pointer waits where the second row will be, then the palette opens under it.
    await p.mouse.move(linha2.x + linha2.width / 2, linha2.y + linha2.height / 2);
    let campo = await abrirPaleta(p);
    await campo.pressSequentially('kora robux store');
    // Give the engine a few frames to update what is under the pointer.
    await p.evaluate(
      () =>
        new Promise<void>((ok) => {
          let n = 0;
          const passo = () => (++n > 5 ? ok() : requestAnimationFrame(passo));
          passo();
        }),
    );
    expect(await p.locator('.paleta-item.selecionado').getAttribute('id')).toBe('paleta-0');
    await p.keyboard.press('Enter');
    await noInicio(p, 'Kora Robux Store');

    // A real movement over the list does select.
    campo = await abrirPaleta(p);
    await campo.fill('kora robux store');
    const terceira = await p.locator('#paleta-2').boundingBox();
    if (!terceira) throw new Error('sem a terceira linha');
    await p.mouse.move(terceira.x + 20, terceira.y + terceira.height / 2, { steps: 4 });
    expect(await p.locator('.paleta-item.selecionado').getAttribute('id')).toBe('paleta-2');
  });

  it.each([
    ['account menu', 'Sua conta', '[data-guia="menu-conta"]'],
    ['bell', /^Avisos/, '[data-guia="sino-menu"]'],
  ] as const)('Escape with the %s open closes only the menu', async (_nome, botao, menu) => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await irPela(p, 'seguranca e sessoes');
    await p.locator('[data-guia="conta-seguranca"]').waitFor();
    const abridor = p.getByRole('button', { name: botao });
    await abridor.click();
    await p.locator(menu).waitFor();
    await fotografar(p, `menu-${menu.includes('sino') ? 'sino' : 'conta'}-claro`);
    await p.keyboard.press('Escape');
    expect(await p.locator(menu).count()).toBe(0);
    await p.clock.fastForward(100);
    // Still on the account screen, and the focus is back on the menu's button.
    expect(await p.locator('[data-guia="conta-seguranca"]').count()).toBe(1);
    expect(await abridor.evaluate((el) => el === document.activeElement)).toBe(true);
    // With nothing open, Escape goes back home as before.
    await p.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await p.keyboard.press('Escape');
    await expect.poll(() => p.locator('[data-guia="conta-seguranca"]').count()).toBe(0);
  });

  it('at 90–130 % zoom the side bar footer follows a short menu and "Sobre" is one column of equal rows', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    for (const zoom of [0.9, 1, 1.3]) {
      // The web view's zoom shrinks or grows the CSS window the same way.
      await p.setViewportSize({ width: Math.round(1280 / zoom), height: Math.round(800 / zoom) });
      await abrirBot(p, 'Verificador');
      const folga = await p.evaluate(() => {
        const menu = document.querySelector('.lateral-secoes')?.getBoundingClientRect();
        const rodape = document.querySelector('.lateral-rodape')?.getBoundingClientRect();
        return menu && rodape ? rodape.top - menu.bottom : -1;
      });
      expect(folga).toBeGreaterThanOrEqual(0);
      expect(folga).toBeLessThanOrEqual(24);

      await irPela(p, 'seguranca e sessoes');
      await p.locator('[data-guia="secao-sobre"]').waitFor();
      const sobre = await p.evaluate(() => {
        const linhas = [...document.querySelectorAll('[data-guia="secao-sobre"] .campo-linha')];
        // Where the value's or the link's text starts, not its box.
        const inicio = (e: Element | null) => {
          const r = document.createRange();
          if (e) r.selectNodeContents(e);
          return Math.round(r.getClientRects()[0]?.left ?? -1);
        };
        return {
          alturas: linhas.map((l) => l.clientHeight),
          inicios: linhas.map((l) => inicio(l.querySelector('.campo-controle > *'))),
        };
      });
      expect(sobre.alturas).toHaveLength(4);
      expect(new Set(sobre.alturas).size).toBe(1);
      expect(new Set(sobre.inicios).size).toBe(1);
      await fotografar(p, `sobre-${Math.round(zoom * 100)}-claro`);
    }
  });

  it('offline: the saved-login sentence only when the vault holds a session', async () => {
    const morta = await portaLivre();
    for (const [token, texto] of [
      [null, 'A Kora pode estar atualizando, ou a internet caiu. O app tenta de novo sozinho.'],
      [
        'token-de-teste',
        'A Kora pode estar atualizando, ou a internet caiu. Seu login continua salvo — o app tenta de novo sozinho.',
      ],
    ] as const) {
      if (token) guardarToken(token);
      else apagarToken();
      const { host } = await arquivo.hostProprio(`http://127.0.0.1:${morta}`);
      const p = await abrirApp(arquivo, host);
      await p.getByRole('heading', { name: 'Sem conexão com a Kora' }).waitFor();
      await expect.poll(() => p.locator('[data-guia="offline-texto"]').textContent()).toBe(texto);
      if (token) await fotografar(p, 'offline-claro');
    }
  });

  it('screens in both themes are saved for review', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await p.setViewportSize({ width: 1280, height: 800 });
    for (const tema of ['light', 'dark'] as const) {
      const sufixo = tema === 'light' ? 'claro' : 'escuro';
      await p.emulateMedia({ colorScheme: tema });
      await irPela(p, 'inicio');
      await fotografar(p, `abertura-${sufixo}`);
      for (const [consulta, nome] of [
        ['pagamentos e faturas', 'conta-pagamentos'],
        ['tema e aparencia', 'conta-aparencia'],
        ['seguranca e sessoes', 'conta-seguranca'],
        ['meus bots', 'dozi'],
        ['comprar bot novo', 'comprar'],
      ] as const) {
        await irPela(p, consulta);
        await p.clock.runFor(1000);
        await fotografar(p, `${nome}-${sufixo}`);
      }
      await abrirBot(p, 'Kora Robux Store');
      await p.getByRole('button', { name: 'Relatar um problema' }).waitFor();
      await fotografar(p, `bot-robux-${sufixo}`);
      await p.getByRole('button', { name: 'Relatar um problema' }).click();
      await p.getByRole('dialog', { name: 'Relatar um problema' }).waitFor();
      await fotografar(p, `relato-${sufixo}`);
      await p.keyboard.press('Escape');
      const chip = p.locator('[data-guia="chip-versao"]');
      if (await chip.count()) {
        await chip.click();
        await p.getByRole('dialog').waitFor();
        await fotografar(p, `versoes-${sufixo}`);
        await p.keyboard.press('Escape');
      }
      await p.keyboard.press('F1');
      await p.getByRole('dialog', { name: 'Ajuda' }).waitFor();
      await p.getByRole('button', { name: 'Atalhos do app' }).click();
      await fotografar(p, `ajuda-${sufixo}`);
      await p.keyboard.press('Escape');
      await abrirPaleta(p);
      await fotografar(p, `paleta-${sufixo}`);
      await p.keyboard.press('Escape');
    }
  });
});
