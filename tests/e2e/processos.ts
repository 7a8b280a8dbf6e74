/**
 * The processes and private state behind an end-to-end test: the emulator, the
 * host in --servir mode, private XDG folders with a fake default browser, the
 * session's unlocked test keyring and its notification daemon.
 */
import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

export const RAIZ = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const BIN = process.env.KORA_BIN ?? join(RAIZ, 'build', 'bin');
export const ID_APP = 'br.com.koradudi.desktop';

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
  /** A raw control-port call; `app.ts` has the typed ones. Answers the JSON body (`data` when enveloped). */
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

/** Private XDG folders with a fake default browser that follows each URL with curl. */
export interface Pastas {
  base: string;
  config: string;
  dados: string;
  /** URLs the host handed to the default browser, one a line. */
  registroNavegador: string;
  /** Forgets the URLs opened so far. */
  esvaziar(): void;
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
    esvaziar: () => rmSync(registro, { force: true }),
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
  /** Runs one host command through the loopback command surface, as the page would. */
  invocar(comando: string, args?: unknown): Promise<unknown>;
  parar(): Promise<void>;
}

export async function iniciarHost(
  origemServico: string,
  pastas: Pastas,
  opcoes: { porta?: number; env?: Record<string, string> } = {},
): Promise<Host> {
  const p0 = opcoes.porta ?? (await portaLivre());
  const p = spawn(join(BIN, 'kora-dudi'), ['--servir', `127.0.0.1:${p0}`], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: {
      ...process.env,
      KORA_API_ORIGIN: origemServico,
      KORA_SITE_ORIGIN: origemServico,
      XDG_CONFIG_HOME: pastas.config,
      XDG_DATA_HOME: pastas.dados,
      ...opcoes.env,
    },
  });
  const url = (await primeiraLinha(p, 'kora-dudi --servir')).trim();
  const endereco = new URL(url);
  // The secret in the first line's query authorises a POST too.
  const invocarEm = `${endereco.origin}/__kora/invocar${endereco.search}`;
  return {
    porta: p0,
    url,
    origem: endereco.origin,
    async invocar(comando: string, args?: unknown): Promise<unknown> {
      const r = await fetch(invocarEm, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ comando, args }),
      });
      const j = (await r.json()) as { ok?: unknown; falha?: string };
      if (j.falha !== undefined) throw new Error(`${comando}: ${j.falha}`);
      return j.ok;
    },
    parar: () => encerrar(p),
  };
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

/** What the notification daemon of the test session has shown. */
export function historicoDesktop(): string {
  const r = spawnSync('dunstctl', ['history'], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`dunstctl history falhou: ${r.stderr}`);
  return r.stdout;
}
