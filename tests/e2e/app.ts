/**
 * The app as tests use it: one emulator and one host per test file, reset between
 * tests; typed control-port calls; sign-in, the palette, bots and pages.
 */
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, expect } from 'vitest';
import { CHROMIUM, fecharNavegador, novaPagina } from './navegador';
import {
  apagarToken,
  BIN,
  criarPastas,
  guardarToken,
  iniciarEmulador,
  iniciarHost,
  type Emulador,
  type Host,
  type Pastas,
} from './processos';

// ---------------------------------------------------------------------------
// Typed control-port calls (see emulator/README.md, "Control port").

/** One request the emulator answered, as its control port logs it (oldest first). */
export interface Registro {
  metodo: string;
  caminho: string;
  status: number;
  cabecalhos: Record<string, string>;
  corpo: unknown;
}

export function requisicoes(emu: Emulador): Promise<Registro[]> {
  return emu.controle<Registro[]>('GET', '/controle/requisicoes');
}

export async function esquecerRequisicoes(emu: Emulador): Promise<void> {
  await emu.controle('DELETE', '/controle/requisicoes');
}

/** The logged requests with this method and path; a function picks paths (e.g. by prefix). */
export async function pedidos(
  emu: Emulador,
  metodo: string,
  caminho: string | ((c: string) => boolean),
): Promise<Registro[]> {
  const casa = typeof caminho === 'string' ? (c: string) => c === caminho : caminho;
  return (await requisicoes(emu)).filter((r) => r.metodo === metodo && casa(r.caminho));
}

export async function contar(
  emu: Emulador,
  metodo: string,
  caminho: string | ((c: string) => boolean),
): Promise<number> {
  return (await pedidos(emu, metodo, caminho)).length;
}

/** Back to the seeded demo state: data, forced replies, guards, bot modes, log, codes, manifest. */
export async function redefinir(emu: Emulador): Promise<void> {
  await emu.controle('POST', '/controle/redefinir');
}

/** The next matching replies: `status` with `corpo` (JSON) or `bruto` (text), and/or a delay. */
export interface Forcada {
  metodo?: string;
  caminho: string;
  prefixo?: boolean;
  status?: number;
  corpo?: unknown;
  bruto?: string;
  tipo?: string;
  atraso_ms?: number;
  /** Default 1; 0 = always. */
  vezes?: number;
}

export async function forcar(emu: Emulador, f: Forcada): Promise<void> {
  await emu.controle('POST', '/controle/forcar', f);
}

/** Replaces a stored record (e.g. escopo `sub-robux`, chave `kd-saude`). */
export async function porDocumento(
  emu: Emulador,
  escopo: string,
  chave: string,
  corpo: unknown,
): Promise<void> {
  await emu.controle('POST', '/controle/documento', { escopo, chave, corpo });
}

/** The record a stored-record route answers before anything was written: copy it, don't restate it. */
export async function documentoPadrao<T>(emu: Emulador, chave: string): Promise<T> {
  return (
    await emu.controle<{ documento: T }>(
      'GET',
      `/controle/padrao?chave=${encodeURIComponent(chave)}`,
    )
  ).documento;
}

/** JSON merge-patch into a subscription record. */
export async function mudarAssinatura(emu: Emulador, id: string, mudanca: unknown): Promise<void> {
  await emu.controle('POST', '/controle/assinatura', { id, mudanca });
}

export async function publicarManifesto(emu: Emulador, manifesto: unknown): Promise<void> {
  await emu.controle('POST', '/controle/manifesto', manifesto);
}

/** Browser sign-in redirects at once (`conta` signs in; default the demo account). */
export async function loginAutomatico(
  emu: Emulador,
  ativo: boolean,
  conta?: string,
): Promise<void> {
  await emu.controle('POST', '/controle/login-automatico', { ativo, conta });
}

export interface CodigoEnviado {
  codigo: string;
  challengeId: string;
  subscriptionId: string;
  purpose: string;
  contextHash: string;
  email: string;
  emailMascarado: string;
}

/**
 * The step-up code the emulator last "e-mailed". The dialog shows before its request
 * for a code reaches the emulator, so this waits for one (of `purpose`, when given).
 */
export async function ultimoCodigo(emu: Emulador, purpose?: string): Promise<CodigoEnviado> {
  const limite = Date.now() + 15_000;
  for (;;) {
    const u = await emu
      .controle<CodigoEnviado>('GET', '/controle/step-up/ultimo-codigo')
      .catch(() => null);
    if (u && (purpose === undefined || u.purpose === purpose)) return u;
    if (Date.now() > limite)
      throw new Error(`nenhum código${purpose ? ` de ${purpose}` : ''} enviado`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/**
 * Another device of the same owner: the service port straight, under a session of
 * its own. Answers the reply's `data`; a refused request throws with its status.
 */
export async function outroAparelho<T>(
  emu: Emulador,
  metodo: string,
  caminho: string,
  corpo?: unknown,
): Promise<T> {
  const { token } = await emu.controle<{ token: string }>('POST', '/controle/token', {
    conta: 'conta-1',
  });
  const r = await fetch(emu.origem + caminho, {
    method: metodo,
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: corpo === undefined ? undefined : JSON.stringify(corpo),
  });
  if (!r.ok) throw new Error(`${metodo} ${caminho}: ${r.status}`);
  return ((await r.json()) as { data: T }).data;
}

/** Seeds a session for the demo account without the browser sign-in. */
export async function semearSessao(emu: Emulador, conta = 'conta-1'): Promise<void> {
  const { token } = await emu.controle<{ token: string }>('POST', '/controle/token', { conta });
  guardarToken(token);
}

// ---------------------------------------------------------------------------
// One process set per test file.

/** Why the suite cannot run here, or null when it can. */
export function motivoParaPular(): string | null {
  for (const b of ['kora-dudi', 'kora-emulator']) {
    if (!existsSync(join(BIN, b))) return `${b} não encontrado em ${BIN}`;
  }
  if (!existsSync(CHROMIUM)) return 'chromium ausente';
  if (!process.env.DBUS_SESSION_BUS_ADDRESS) return 'sem barramento de sessão (rode via make test)';
  if (!process.env.DISPLAY) return 'sem display (rode via make test)';
  return null;
}

export type AoFim = (limpeza: () => Promise<void> | void) => void;

export interface Conjunto {
  emu: Emulador;
  host: Host;
  pastas: Pastas;
}

export interface Arquivo {
  /** Why the file is skipped, or null. */
  motivo: string | null;
  /** Registers a clean-up for the current test; they run in reverse order after it. */
  aoFim: AoFim;
  /** The file's emulator and host (started before its first test, reset after each). */
  conjunto(): Conjunto;
  /**
   * Processes of this test's own, stopped after it: for a test that stops the
   * emulator, needs a host started with special options, or no service at all.
   */
  proprio(opcoes?: { loginAutomatico?: boolean }): Promise<Conjunto>;
  /** A host of this test's own pointed at `origem`, with its own folders. */
  hostProprio(
    origem: string,
    env?: Record<string, string>,
  ): Promise<{ host: Host; pastas: Pastas }>;
}

async function iniciarConjunto(opcoes: { loginAutomatico?: boolean } = {}): Promise<Conjunto> {
  const emu = await iniciarEmulador(opcoes);
  const pastas = criarPastas();
  const host = await iniciarHost(emu.origem, pastas);
  return { emu, host, pastas };
}

async function pararConjunto(c: Conjunto): Promise<void> {
  await c.host.parar();
  await c.emu.parar();
  c.pastas.apagar();
}

/**
 * Per test file: one emulator and one host for all its tests, a fresh browser
 * context per test. After each test its clean-ups run (contexts close first), then
 * everything a test may have changed goes back: the emulator through its control
 * port, the vault, a sign-in the host may still be waiting for, the fake browser's
 * log. So tests stay independent while the file pays for one start-up. A file whose
 * tests all need processes of their own passes `compartilhar: false`.
 */
export function prepararArquivo(opcoes: { compartilhar?: boolean } = {}): Arquivo {
  const motivo = motivoParaPular();
  if (motivo) console.warn(`ponta a ponta pulada: ${motivo}`);
  let compartilhado: Conjunto | null = null;
  let pendentes: (() => Promise<void> | void)[] = [];
  const aoFim: AoFim = (limpeza) => {
    pendentes.push(limpeza);
  };

  beforeAll(async () => {
    if (motivo || opcoes.compartilhar === false) return;
    apagarToken();
    compartilhado = await iniciarConjunto();
  });
  afterEach(async () => {
    for (const f of pendentes.reverse()) await f();
    pendentes = [];
    apagarToken();
    if (!compartilhado) return;
    await compartilhado.host.invocar('cancelar_login');
    await redefinir(compartilhado.emu);
    compartilhado.pastas.esvaziar();
  });
  afterAll(async () => {
    await fecharNavegador();
    if (compartilhado) await pararConjunto(compartilhado);
    compartilhado = null;
  });

  return {
    motivo,
    aoFim,
    conjunto() {
      if (!compartilhado) throw new Error('processos do arquivo não iniciados');
      return compartilhado;
    },
    async proprio(opcoes) {
      const c = await iniciarConjunto(opcoes);
      aoFim(() => pararConjunto(c));
      return c;
    },
    async hostProprio(origem, env) {
      const pastas = criarPastas();
      aoFim(() => pastas.apagar());
      const host = await iniciarHost(origem, pastas, { env });
      aoFim(() => host.parar());
      return { host, pastas };
    },
  };
}

// ---------------------------------------------------------------------------
// Screens.

/** A fresh browser context on the host's page; it closes after the test. */
export async function abrirApp(arquivo: Arquivo, host: Host): Promise<Page> {
  const { contexto, pagina } = await novaPagina();
  arquivo.aoFim(() => contexto.close());
  await pagina.goto(host.url);
  return pagina;
}

/** Signed in as the demo account, on the home screen, with the file's emulator behind it. */
export async function entrarComoDemo(arquivo: Arquivo): Promise<{ emu: Emulador; pagina: Page }> {
  const { emu, host } = arquivo.conjunto();
  await semearSessao(emu);
  const pagina = await abrirApp(arquivo, host);
  await pagina.locator('[data-guia="lancador"]').waitFor();
  return { emu, pagina };
}

/** Signed in as the demo account, with the subscription list cached so the palette knows the bots. */
export async function entrarComAssinaturas(
  arquivo: Arquivo,
): Promise<{ emu: Emulador; pagina: Page }> {
  const { emu, pagina } = await entrarComoDemo(arquivo);
  await expect
    .poll(() => pagina.evaluate(() => localStorage.getItem('kora-app:dados:assinaturas') !== null))
    .toBe(true);
  return { emu, pagina };
}

/** Opens the Ctrl+K palette and gives its field, ready for typing. */
export async function abrirPaleta(p: Page): Promise<Locator> {
  const campo = p.getByRole('combobox', { name: 'Ir pra…' });
  // Right after a screen appears its key listener may not be attached yet: press again.
  for (let i = 0; i < 10 && !(await campo.isVisible()); i += 1) {
    await p.keyboard.press('Control+K');
    await campo.waitFor({ timeout: 2000 }).catch(() => undefined);
  }
  await campo.waitFor();
  await p.clock.fastForward(30);
  return campo;
}

/** Goes wherever the palette's first match for `consulta` leads. */
export async function irPela(p: Page, consulta: string): Promise<void> {
  const campo = await abrirPaleta(p);
  await campo.fill(consulta);
  await p.keyboard.press('Enter');
}

/** Waits for the overview (`inicio`) of the bot with this name. */
export async function noInicio(p: Page, nome: string): Promise<void> {
  await p
    .locator('[data-guia="pagina-inicio"]')
    .getByRole('heading', { level: 1, name: nome, exact: true })
    .waitFor();
}

/** Opens a bot by its name through the palette and waits for its home screen. */
export async function abrirBot(p: Page, nome: string): Promise<void> {
  await irPela(p, nome.toLowerCase());
  await noInicio(p, nome);
}

/**
 * Opens a page of the open bot by its id through the side bar, unfolding sections
 * until its entry shows, and waits until the side bar marks it as the current page.
 */
export async function abrirPagina(p: Page, id: string): Promise<void> {
  const item = p.locator(`[data-guia="lateral-${id}"]`);
  const secoes = p.locator('.lateral-secao');
  for (let i = 0, n = await secoes.count(); i < n && !(await item.isVisible()); i += 1) {
    const secao = secoes.nth(i);
    if ((await secao.getAttribute('aria-expanded')) === 'false') await secao.click();
  }
  await item.click();
  await expect.poll(() => item.getAttribute('aria-current')).toBe('page');
}

/** The same reset as `redefinir`, seeding `demo` or `vazia` (accounts only); after the test the start-up seed returns. */
export async function reiniciarEmulador(emu: Emulador, semente: 'demo' | 'vazia'): Promise<void> {
  await emu.controle('POST', '/controle/reiniciar', { semente });
}

/** Signed in as the demo account on a store with no subscriptions, on the home screen. */
export async function entrarSemBots(arquivo: Arquivo): Promise<{ emu: Emulador; pagina: Page }> {
  await reiniciarEmulador(arquivo.conjunto().emu, 'vazia');
  return entrarComoDemo(arquivo);
}

/**
 * Runs the page clock a second at a time (watches and countdowns are page timers)
 * until `alvo` shows; the emulator meanwhile works in real time.
 */
export async function esperarComRelogio(p: Page, alvo: Locator): Promise<void> {
  await expect
    .poll(
      async () => {
        if (await alvo.isVisible()) return true;
        await p.clock.runFor(1000);
        return alvo.isVisible();
      },
      { timeout: 30_000, interval: 200 },
    )
    .toBe(true);
}
