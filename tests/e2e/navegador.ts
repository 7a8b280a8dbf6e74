/**
 * Debian's Chromium driven by playwright-core: one browser per test file, a fresh
 * context (its own local storage, Playwright's clock) per test, and axe-core checks.
 */
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { expect } from 'vitest';
import opcoesChromium from '../chromium.json' with { type: 'json' };
import { RAIZ } from './processos';

export const CHROMIUM = opcoesChromium.executablePath;

let navegador: Browser | null = null;

export async function abrirNavegador(): Promise<Browser> {
  navegador ??= await chromium.launch(opcoesChromium);
  return navegador;
}

export async function fecharNavegador(): Promise<void> {
  await navegador?.close();
  navegador = null;
}

/** A fresh browser context (its own local storage) with Playwright's clock installed. */
export async function novaPagina(
  opcoes: { relogio?: boolean } = {},
): Promise<{ contexto: BrowserContext; pagina: Page }> {
  const b = await abrirNavegador();
  const contexto = await b.newContext({ viewport: { width: 1100, height: 760 }, locale: 'pt-BR' });
  if (opcoes.relogio !== false) await contexto.clock.install();
  const pagina = await contexto.newPage();
  return { contexto, pagina };
}

const fonteAxe = readFileSync(join(RAIZ, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

interface Violacao {
  id: string;
  impact: string | null;
  help: string;
  nodes: { target: unknown }[];
}

/** Serious and critical accessibility violations on the current screen. */
export async function violacoesGraves(pagina: Page): Promise<string[]> {
  // page.evaluate is not subject to the page's CSP, unlike an inline script tag.
  const jaTem = await pagina.evaluate(() => 'axe' in window);
  if (!jaTem) await pagina.evaluate(fonteAxe);
  const violacoes = await pagina.evaluate(async () => {
    const axe = (
      window as unknown as { axe: { run: (c: Document) => Promise<{ violations: unknown[] }> } }
    ).axe;
    const r = await axe.run(document);
    return r.violations as Violacao[];
  });
  return violacoes
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map(
      (v) => `${v.id} (${v.impact}): ${v.help} — ${JSON.stringify(v.nodes.map((n) => n.target))}`,
    );
}

/** No serious or critical violation, measured once entrance animations are over (contrast). */
export async function semViolacoes(pagina: Page): Promise<void> {
  await expect
    .poll(() =>
      pagina.evaluate(
        () => document.getAnimations().filter((a) => a.playState === 'running').length,
      ),
    )
    .toBe(0);
  expect(await violacoesGraves(pagina)).toEqual([]);
}

/** Moves the page clock on in small steps until `f` gives `valor`. */
export async function avancarAte(p: Page, f: () => number, valor: number): Promise<void> {
  await expect
    .poll(async () => {
      await p.clock.fastForward(250);
      return f();
    })
    .toBe(valor);
}
