// Report: time from navigation to the first paint of the signed-in frame, from a
// warm cache holding the profile and 200 subscriptions, in headless Chromium
// through the host's --servir mode; compared with a bare one-element page served
// from loopback in the same run. Not a test: prints medians and their ratio.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';
import opcoesChromium from '../tests/chromium.json' with { type: 'json' };

const raiz = resolve(new URL('..', import.meta.url).pathname);
const bin = process.env.KORA_BIN ?? join(raiz, 'build', 'bin');
const RODADAS = Number(process.env.RODADAS ?? 15);

function portaLivre() {
  return new Promise((ok) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => ok(port));
    });
  });
}

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// Marks the first animation frame after `seletor` is in the document.
const marcador = (seletor) => `
  (() => {
    const marcar = () => requestAnimationFrame(() => { window.__pintou = performance.now(); });
    const olhar = () => {
      if (document.querySelector(${JSON.stringify(seletor)})) { marcar(); return true; }
      return false;
    };
    new MutationObserver((_, o) => { if (olhar()) o.disconnect(); })
      .observe(document, { childList: true, subtree: true });
  })();`;

async function medir(contexto, url, seletor) {
  const tempos = [];
  for (let i = 0; i < RODADAS; i += 1) {
    const p = await contexto.newPage();
    await p.addInitScript(marcador(seletor));
    await p.goto(url);
    await p.waitForFunction(() => typeof window.__pintou === 'number');
    tempos.push(await p.evaluate(() => window.__pintou));
    await p.close();
  }
  return mediana(tempos);
}

const tmp = mkdtempSync(join(tmpdir(), 'kora-bench-'));
const morta = await portaLivre();
const porta = await portaLivre();
const host = spawn(join(bin, 'kora-dudi'), ['--servir', `127.0.0.1:${porta}`], {
  stdio: ['ignore', 'pipe', 'inherit'],
  env: {
    ...process.env,
    // No service: the frame must paint from the cache without waiting for it.
    KORA_API_ORIGIN: `http://127.0.0.1:${morta}`,
    KORA_SITE_ORIGIN: `http://127.0.0.1:${morta}`,
    XDG_CONFIG_HOME: join(tmp, 'config'),
    XDG_DATA_HOME: join(tmp, 'dados'),
  },
});
const url = await new Promise((ok) => createInterface({ input: host.stdout }).once('line', ok));

const nua = createServer((_, res) => {
  res.setHeader('Content-Type', 'text/html; charset=utf-8');
  res.end('<!doctype html><html lang="pt-BR"><body><div id="raiz">Kora</div></body></html>');
});
await new Promise((ok) => nua.listen(0, '127.0.0.1', ok));

const navegador = await chromium.launch(opcoesChromium);
try {
  const contexto = await navegador.newContext();
  const p = await contexto.newPage();
  await p.goto(url.trim());
  const agora = Date.now();
  await p.evaluate((em) => {
    const assinaturas = Array.from({ length: 200 }, (_, i) => ({
      assinatura: `a${i}`,
      status: 'ativa',
      is_owner: true,
      ia_mensagens: null,
      suporte: null,
      bot: { nome: `Bot ${i}`, features: { sistemas: ['sis-robux'] } },
      guild: { nome: `Loja ${i}` },
    }));
    const eu = {
      id: 'u1',
      username: 'dona.loja',
      email: null,
      avatar_url: null,
      discord_id: null,
      is_admin: false,
    };
    localStorage.setItem('kora-app:dados:eu', JSON.stringify({ valor: eu, em }));
    localStorage.setItem('kora-app:dados:assinaturas', JSON.stringify({ valor: assinaturas, em }));
    localStorage.setItem('kora-app:boas-vindas', '1');
  }, agora);
  await p.close();
  const origem = new URL(url.trim()).origin;
  const app = await medir(contexto, `${origem}/`, '[data-guia="moldura"]');
  const base = await medir(contexto, `http://127.0.0.1:${nua.address().port}/`, '#raiz');
  console.log(
    `primeira pintura da moldura (cache quente, 200 assinaturas): ${app.toFixed(1)} ms (mediana de ${RODADAS})`,
  );
  console.log(`página nua: ${base.toFixed(1)} ms`);
  console.log(`razão: ${(app / base).toFixed(2)}×`);
} finally {
  await navegador.close();
  nua.close();
  host.kill('SIGTERM');
  rmSync(tmp, { recursive: true, force: true });
}
