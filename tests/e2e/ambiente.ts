/**
 * End-to-end harness: the real emulator, the real host in --servir mode and
 * Debian's Chromium driven by playwright-core. Everything runs on loopback with
 * private XDG folders; the vault is the session's unlocked test keyring.
 */
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import {
  existsSync,
  mkdtempSync,
  mkdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
  chmodSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import {
  chromium,
  type Browser,
  type BrowserContext,
  type Locator,
  type Page,
} from 'playwright-core';
import { afterAll, afterEach, expect } from 'vitest';

export const RAIZ = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const BIN = process.env.KORA_BIN ?? join(RAIZ, 'build', 'bin');
export const CHROMIUM = '/usr/bin/chromium';
export const ID_APP = 'br.com.koradudi.desktop';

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

export function portaLivre(): Promise<number> {
  return new Promise((ok, falha) => {
    const s = createServer();
    s.once('error', falha);
    s.listen(0, '127.0.0.1', () => {
      const endereco = s.address();
      const porta = typeof endereco === 'object' && endereco ? endereco.port : 0;
      s.close(() => ok(porta));
    });
  });
}

function primeiraLinha(p: ChildProcess, nome: string, ms = 30_000): Promise<string> {
  return new Promise((ok, falha) => {
    if (!p.stdout) {
      falha(new Error(`${nome}: sem stdout`));
      return;
    }
    const linhas = createInterface({ input: p.stdout });
    const limite = setTimeout(() => falha(new Error(`${nome}: sem primeira linha`)), ms);
    linhas.once('line', (l) => {
      clearTimeout(limite);
      ok(l);
    });
    p.once('error', (erro) => {
      clearTimeout(limite);
      falha(erro);
    });
    p.once('exit', (codigo) => {
      clearTimeout(limite);
      falha(new Error(`${nome} saiu com ${String(codigo)}`));
    });
  });
}

async function encerrar(p: ChildProcess): Promise<void> {
  if (p.exitCode !== null || p.signalCode !== null) return;
  await new Promise<void>((ok) => {
    const forcar = setTimeout(() => p.kill('SIGKILL'), 5000);
    p.once('exit', () => {
      clearTimeout(forcar);
      ok();
    });
    p.kill('SIGTERM');
  });
}

export interface Emulador {
  porta: number;
  origem: string;
  controle<T = unknown>(metodo: string, caminho: string, corpo?: unknown): Promise<T>;
  parar(): Promise<void>;
}

export async function iniciarEmulador(
  opcoes: { loginAutomatico?: boolean; porta?: number } = {},
): Promise<Emulador> {
  const args = ['--porta', String(opcoes.porta ?? 0), '--memoria', '--semente', 'demo'];
  if (opcoes.loginAutomatico) args.push('--login-automatico');
  const p = spawn(join(BIN, 'kora-emulator'), args, { stdio: ['ignore', 'pipe', 'inherit'] });
  const { porta, porta_controle } = JSON.parse(await primeiraLinha(p, 'kora-emulator')) as {
    porta: number;
    porta_controle: number;
  };
  const controleBase = `http://127.0.0.1:${porta_controle}`;
  return {
    porta,
    origem: `http://127.0.0.1:${porta}`,
    async controle<T>(metodo: string, caminho: string, corpo?: unknown): Promise<T> {
      const r = await fetch(controleBase + caminho, {
        method: metodo,
        headers: corpo === undefined ? {} : { 'Content-Type': 'application/json' },
        body: corpo === undefined ? undefined : JSON.stringify(corpo),
      });
      const texto = await r.text();
      if (!r.ok) throw new Error(`controle ${metodo} ${caminho}: ${r.status} ${texto}`);
      const j = texto ? (JSON.parse(texto) as { data?: T }) : {};
      return (j && typeof j === 'object' && 'data' in j ? j.data : j) as T;
    },
    parar: () => encerrar(p),
  };
}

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

/** Private XDG folders with a fake default browser that follows each URL with curl. */
export interface Pastas {
  base: string;
  config: string;
  dados: string;
  /** URLs the host handed to the default browser, one a line. */
  registroNavegador: string;
  apagar(): void;
}

export function criarPastas(): Pastas {
  const base = mkdtempSync(join(process.env.KORA_TESTE_TMP ?? tmpdir(), 'kora-e2e-'));
  const config = join(base, 'config');
  const dados = join(base, 'dados');
  const apps = join(dados, 'applications');
  mkdirSync(config, { recursive: true });
  mkdirSync(apps, { recursive: true });
  const registro = join(base, 'navegador.log');
  const script = join(base, 'navegador-falso.sh');
  writeFileSync(
    script,
    `#!/bin/sh\necho "$1" >> '${registro}'\ncurl -sL --max-time 30 -o /dev/null "$1" &\n`,
  );
  chmodSync(script, 0o755);
  writeFileSync(
    join(apps, 'navegador-falso.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Navegador falso',
      `Exec=${script} %u`,
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;',
      'NoDisplay=true',
      '',
    ].join('\n'),
  );
  writeFileSync(
    join(config, 'mimeapps.list'),
    [
      '[Default Applications]',
      'x-scheme-handler/http=navegador-falso.desktop',
      'x-scheme-handler/https=navegador-falso.desktop',
      '',
    ].join('\n'),
  );
  return {
    base,
    config,
    dados,
    registroNavegador: registro,
    apagar: () => rmSync(base, { recursive: true, force: true }),
  };
}

export function urlsAbertas(pastas: Pastas): string[] {
  return existsSync(pastas.registroNavegador)
    ? readFileSync(pastas.registroNavegador, 'utf8').split('\n').filter(Boolean)
    : [];
}

export interface Host {
  porta: number;
  /** First stdout line: the URL holding the per-run secret. */
  url: string;
  origem: string;
  parar(): Promise<void>;
}

export async function iniciarHost(
  origemServico: string,
  pastas: Pastas,
  porta?: number,
): Promise<Host> {
  const p0 = porta ?? (await portaLivre());
  const p = spawn(join(BIN, 'kora-dudi'), ['--servir', `127.0.0.1:${p0}`], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: {
      ...process.env,
      KORA_API_ORIGIN: origemServico,
      KORA_SITE_ORIGIN: origemServico,
      XDG_CONFIG_HOME: pastas.config,
      XDG_DATA_HOME: pastas.dados,
    },
  });
  const url = (await primeiraLinha(p, 'kora-dudi --servir')).trim();
  return { porta: p0, url, origem: new URL(url).origin, parar: () => encerrar(p) };
}

// The vault entry the host reads: service = app id, account = "sessao".
export function guardarToken(token: string): void {
  const r = spawnSync(
    'secret-tool',
    ['store', '--label=Kora', 'service', ID_APP, 'account', 'sessao'],
    { input: token, stdio: ['pipe', 'ignore', 'pipe'] },
  );
  if (r.status !== 0) throw new Error(`secret-tool store falhou: ${r.stderr.toString()}`);
}

export function apagarToken(): void {
  spawnSync('secret-tool', ['clear', 'service', ID_APP, 'account', 'sessao'], { stdio: 'ignore' });
}

/** Whether the vault holds a session (the token itself is never read out). */
export function temToken(): boolean {
  const r = spawnSync('secret-tool', ['lookup', 'service', ID_APP, 'account', 'sessao'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  return r.status === 0 && r.stdout.length > 0;
}

/** Seeds a session for the demo account without the browser sign-in. */
export async function semearSessao(emulador: Emulador, conta = 'conta-1'): Promise<void> {
  const { token } = await emulador.controle<{ token: string }>('POST', '/controle/token', {
    conta,
  });
  guardarToken(token);
}

let navegador: Browser | null = null;

export async function abrirNavegador(): Promise<Browser> {
  navegador ??= await chromium.launch({
    executablePath: CHROMIUM,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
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

/** What the notification daemon of the test session has shown. */
export function historicoDesktop(): string {
  const r = spawnSync('dunstctl', ['history'], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`dunstctl history falhou: ${r.stderr}`);
  return r.stdout;
}

export type AoFim = (limpeza: () => Promise<void> | void) => void;

/** Per-test clean-up, run in reverse order after each test; the browser closes after the file. */
export function limpezaPorTeste(): AoFim {
  let pendentes: (() => Promise<void> | void)[] = [];
  afterEach(async () => {
    for (const f of pendentes.reverse()) await f();
    pendentes = [];
    apagarToken();
  });
  afterAll(() => fecharNavegador());
  return (limpeza) => {
    pendentes.push(limpeza);
  };
}

/** Per test file: why it is skipped (said once in the output) and its per-test clean-up. */
export function prepararArquivo(): { motivo: string | null; aoFim: AoFim } {
  const motivo = motivoParaPular();
  if (motivo) console.warn(`ponta a ponta pulada: ${motivo}`);
  return { motivo, aoFim: limpezaPorTeste() };
}

/** Signed in as the demo account, on the home screen, with the emulator behind it. */
export async function entrarComoDemo(aoFim: AoFim): Promise<{ emu: Emulador; pagina: Page }> {
  const emu = await iniciarEmulador();
  aoFim(() => emu.parar());
  await semearSessao(emu);
  const pastas = criarPastas();
  aoFim(() => pastas.apagar());
  const h = await iniciarHost(emu.origem, pastas);
  aoFim(() => h.parar());
  const { contexto, pagina } = await novaPagina();
  aoFim(() => contexto.close());
  await pagina.goto(h.url);
  await pagina.getByText('Em construção').waitFor();
  return { emu, pagina };
}

/** Signed in as the demo account, with the subscription list cached so the palette knows the bots. */
export async function entrarComAssinaturas(aoFim: AoFim): Promise<{ emu: Emulador; pagina: Page }> {
  const { emu, pagina } = await entrarComoDemo(aoFim);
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

/** Opens a bot by its name through the palette and waits for its home screen. */
export async function abrirBot(p: Page, nome: string): Promise<void> {
  await irPela(p, nome.toLowerCase());
  await p.getByText(`Início · ${nome}`).waitFor();
}
