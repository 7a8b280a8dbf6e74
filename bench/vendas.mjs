// Report: the orders page of the demo Robux bot with 10,000 orders, in headless
// Chromium through the host's --servir mode against the emulator: one search
// keystroke (filter all + render ≤ 100 rows; target median under 50 ms and ≤ 2×
// the same with 100 orders), the 20 s poll cycle (read, cache store with its
// local-storage mirror, re-render), and the spreadsheet of the 10,000 rows vs
// JSON.stringify of the same rows (target under 150 ms and ≤ 3×), same run.
// Needs the session vault: run it as the e2e suite runs (dbus + unlocked keyring).
// Not a test.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { abrirChromium, empacotar, estatistica, ms } from './pagina.mjs';

const raiz = resolve(new URL('..', import.meta.url).pathname);
const bin = process.env.KORA_BIN ?? join(raiz, 'build', 'bin');
const RODADAS = Number(process.env.RODADAS ?? 30);
const CICLOS = Number(process.env.CICLOS ?? 3);
const ID_APP = 'br.com.koradudi.desktop';
const BOT = 'Kora Robux Store';
const CHAVE_ROBUX = 'kora-app:dados:kd-pedidos-robux:sub-robux';
const CHAVE_GP = 'kora-app:dados:kd-pedidos-gp:sub-robux';

const primeiraLinha = (p) =>
  new Promise((ok, falha) => {
    createInterface({ input: p.stdout }).once('line', ok);
    p.once('exit', (c) => falha(new Error(`saiu com ${c}`)));
  });

const processos = [];
const tmp = mkdtempSync(join(tmpdir(), 'kora-bench-vendas-'));
const emu = spawn(join(bin, 'kora-emulator'), ['--porta', '0', '--memoria', '--semente', 'demo'], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
processos.push(emu);

async function controle(base, metodo, caminho, corpo) {
  const r = await fetch(base + caminho, {
    method: metodo,
    headers: corpo === undefined ? {} : { 'Content-Type': 'application/json' },
    body: corpo === undefined ? undefined : JSON.stringify(corpo),
  });
  const texto = await r.text();
  if (!r.ok) throw new Error(`controle ${caminho}: ${r.status} ${texto}`);
  const j = texto ? JSON.parse(texto) : {};
  return j && typeof j === 'object' && 'data' in j ? j.data : j;
}

const venda = (quantidade) => ({
  assinatura: 'sub-robux',
  tipo: 'robux',
  robux: 1000,
  valor: 34.9,
  quantidade,
});

// Marks the first macrotask after an input event (Preact renders in a microtask)
// and records the poll's read, mirror write and the frame after it.
const instrumentos = `
  (() => {
    const ciclo = (window.__ciclos = []);
    let atual = null;
    const f = window.fetch.bind(window);
    window.fetch = async (url, init) => {
      const leitura = typeof init?.body === 'string' && init.body.includes('kd/pedidos?tipo=robux');
      const t0 = performance.now();
      const r = await f(url, init);
      if (leitura) atual = { inicio: t0, resposta: performance.now() };
      return r;
    };
    const gravar = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      const t0 = performance.now();
      gravar.call(this, k, v);
      if (k === ${JSON.stringify(CHAVE_ROBUX)} && atual) {
        const c = { ...atual, espelho: performance.now() - t0, gravado: performance.now() };
        atual = null;
        setTimeout(() => requestAnimationFrame(() => {
          c.fim = performance.now();
          ciclo.push(c);
        }), 0);
      }
    };
  })();`;

try {
  const { porta, porta_controle } = JSON.parse(await primeiraLinha(emu));
  const origem = `http://127.0.0.1:${porta}`;
  const ctl = `http://127.0.0.1:${porta_controle}`;
  const { token } = await controle(ctl, 'POST', '/controle/token', { conta: 'conta-1' });
  const s = spawnSync(
    'secret-tool',
    ['store', '--label=Kora', 'service', ID_APP, 'account', 'sessao'],
    {
      input: token,
    },
  );
  if (s.status !== 0) throw new Error(`secret-tool: ${s.stderr}`);

  const host = spawn(join(bin, 'kora-dudi'), ['--servir', '127.0.0.1:0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: {
      ...process.env,
      KORA_API_ORIGIN: origem,
      KORA_SITE_ORIGIN: origem,
      XDG_CONFIG_HOME: join(tmp, 'config'),
      XDG_DATA_HOME: join(tmp, 'dados'),
    },
  });
  processos.push(host);
  const url = (await primeiraLinha(host)).trim();
  const { script } = await empacotar('vendas-pagina.tsx');

  const navegador = await abrirChromium();
  try {
    const p = await navegador.newPage({ viewport: { width: 1280, height: 800 } });
    await p.addInitScript(instrumentos);
    await p.goto(url);
    await p.locator('[data-guia="lancador"]').waitFor({ timeout: 60_000 });

    const total = () =>
      p.evaluate(
        ([a, b]) =>
          [a, b].reduce((n, k) => {
            const e = JSON.parse(localStorage.getItem(k) ?? 'null');
            const v = e?.valor;
            const l = Array.isArray(v) ? v : (v?.pedidos ?? []);
            return n + l.length;
          }, 0),
        [CHAVE_ROBUX, CHAVE_GP],
      );

    // Both lists in the cache's local-storage mirror hold at least `n` orders.
    const esperarTotal = (n) =>
      p.waitForFunction(
        ([a, b, n]) =>
          [a, b].reduce((t, k) => {
            const v = JSON.parse(localStorage.getItem(k) ?? 'null')?.valor;
            return t + (Array.isArray(v) ? v : (v?.pedidos ?? [])).length;
          }, 0) >= n,
        [CHAVE_ROBUX, CHAVE_GP, n],
        { timeout: 120_000, polling: 500 },
      );

    async function abrirPedidos() {
      const campo = p.getByRole('combobox', { name: 'Ir pra…' });
      for (let i = 0; i < 10 && !(await campo.isVisible()); i += 1) {
        await p.keyboard.press('Control+K');
        await campo.waitFor({ timeout: 2000 }).catch(() => undefined);
      }
      await campo.fill(BOT.toLowerCase());
      await p.keyboard.press('Enter');
      const item = p.locator('[data-guia="lateral-pedidos"]');
      const secoes = p.locator('.lateral-secao');
      await secoes.first().waitFor();
      for (let i = 0, n = await secoes.count(); i < n && !(await item.isVisible()); i += 1) {
        const sec = secoes.nth(i);
        if ((await sec.getAttribute('aria-expanded')) === 'false') await sec.click();
      }
      await item.click();
      await p.locator('.vendas-tabela').waitFor({ timeout: 60_000 });
    }

    const teclas = () =>
      p.evaluate(async (n) => {
        const el = document.querySelector('input.vendas-busca');
        const definir = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
        const tempos = [];
        for (let i = 0; i < n; i += 1) {
          definir.call(el, i % 2 === 0 ? '1' : '2');
          const t0 = performance.now();
          el.dispatchEvent(new Event('input', { bubbles: true }));
          await new Promise((r) => setTimeout(r, 0));
          tempos.push(performance.now() - t0);
          await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        }
        definir.call(el, '');
        el.dispatchEvent(new Event('input', { bubbles: true }));
        return tempos;
      }, RODADAS);

    // 100 orders: the demo's plus as many as are missing.
    await abrirPedidos();
    const demo = await total();
    const alvo100 = demo + Math.max(1, 100 - demo);
    await controle(ctl, 'POST', '/controle/venda', venda(alvo100 - demo));
    await p.reload();
    await p.locator('[data-guia="lancador"]').waitFor({ timeout: 60_000 });
    await abrirPedidos();
    // The reloaded page paints the cached lists first: wait for the fresh read.
    await esperarTotal(alvo100);
    const n100 = await total();
    const cem = estatistica(await teclas());

    await controle(ctl, 'POST', '/controle/venda', venda(10_000 - n100));
    await p.reload();
    await p.locator('[data-guia="lancador"]').waitFor({ timeout: 60_000 });
    await abrirPedidos();
    await esperarTotal(10_000);
    const n10k = await total();
    const dezMil = estatistica(await teclas());
    console.log(`pedidos do bot Robux (${RODADAS} teclas, alternando "1"/"2"):`);
    console.log(`  ${n100} pedidos: mediana ${ms(cem.mediana)}, p95 ${ms(cem.p95)}`);
    console.log(
      `  ${n10k} pedidos: mediana ${ms(dezMil.mediana)}, p95 ${ms(dezMil.p95)} ` +
        `(${(dezMil.mediana / cem.mediana).toFixed(2)}× os ${n100}; meta < 50 ms e ≤ 2×)`,
    );

    // The poll: wait for CICLOS reads of the list after the page opened.
    await p.evaluate(() => (window.__ciclos.length = 0));
    await p.waitForFunction((n) => window.__ciclos.length >= n, CICLOS, {
      timeout: (CICLOS + 1) * 25_000,
      polling: 500,
    });
    const ciclos = await p.evaluate(() => window.__ciclos);
    const leitura = estatistica(ciclos.map((c) => c.resposta - c.inicio));
    const espelho = estatistica(ciclos.map((c) => c.espelho));
    const todo = estatistica(ciclos.map((c) => c.fim - c.inicio));
    console.log(`ciclo de 20 s com ${n10k} pedidos (${ciclos.length} ciclos):`);
    console.log(`  leitura (até a resposta): mediana ${ms(leitura.mediana)}`);
    console.log(`  espelho no armazenamento local (setItem): mediana ${ms(espelho.mediana)}`);
    console.log(
      `  leitura + guardar + espelho + repintura: mediana ${ms(todo.mediana)}, pior ${ms(todo.p95)}`,
    );

    // The spreadsheet of the same rows, in a page of its own in the same browser.
    const dados = await p.evaluate(
      ([a, b]) => [a, b].map((k) => JSON.parse(localStorage.getItem(k) ?? 'null')?.valor ?? null),
      [CHAVE_ROBUX, CHAVE_GP],
    );
    const q = await navegador.newPage();
    await q.setContent('<!doctype html><html lang="pt-BR"><body></body></html>');
    await q.addScriptTag({ content: script });
    const r = await q.evaluate(
      ([a, b, n]) => window.bancadaVendas.planilha(a, b, n),
      [dados[0], dados[1], RODADAS],
    );
    const csv = estatistica(r.csv).mediana;
    const json = estatistica(r.json).mediana;
    console.log(`planilha de ${r.linhas} linhas (${RODADAS} rodadas):`);
    console.log(
      `  CSV (linhas + arquivo) ${ms(csv)}, JSON.stringify dos mesmos pedidos ${ms(json)} ` +
        `(${(csv / json).toFixed(2)}×; meta < 150 ms e ≤ 3×)`,
    );
  } finally {
    await navegador.close();
  }
} finally {
  spawnSync('secret-tool', ['clear', 'service', ID_APP, 'account', 'sessao']);
  for (const p of processos.reverse()) p.kill('SIGTERM');
  rmSync(tmp, { recursive: true, force: true });
}
