// Report: the Kora IA chat in headless Chromium through `kora-dudi --servir` and
// the emulator, all in one run:
//  (1) a stage event's arrival in the page to its label painted, against a bare
//      listener painting the same text from the same stream (target: median within
//      one frame of the bare one, p95 ≤ 50 ms);
//  (2) the final event's arrival to a 4,000-character answer with a 30-row table
//      and two cards painted, reduced motion (target: median ≤ 50 ms and ≤ 3× the
//      same text as plain paragraphs);
//  (3) a stored 200-message conversation from click to painted (target ≤ 300 ms
//      and ≤ 10× a 20-message one); with it open, the main-thread work of a
//      keystroke, a stage event and a typing tick (target ≤ 16 ms p95 each).
// Everything is observed from outside the app: the event stream and `fetch` are
// wrapped to see arrivals, the DOM is watched (MutationObserver), and "painted" is
// the task right after the next animation frame. Not a test.
// (3) runs first: the conversations (1) and (2) start would push the stored ones
// out of the 30 kept.
// Needs the session keyring (run it through bench/rodar.sh or `make bench`).
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { abrirChromium, estatistica, ms } from './pagina.mjs';

const raiz = resolve(new URL('..', import.meta.url).pathname);
const bin = process.env.KORA_BIN ?? join(raiz, 'build', 'bin');
const RODADAS = Number(process.env.RODADAS ?? 20);
const ID_APP = 'br.com.koradudi.desktop';
const CONTA = 'conta-1';
const QUADRO_MS = 1000 / 60;
const ETAPAS_POR_PERGUNTA = 5;

// ---------------------------------------------------------------------------
// Processes

function portaLivre() {
  return new Promise((ok) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => ok(port));
    });
  });
}

const primeiraLinha = (p) =>
  new Promise((ok, falha) => {
    createInterface({ input: p.stdout }).once('line', ok);
    p.once('exit', (c) => falha(new Error(`processo saiu com ${c}`)));
  });

function encerrar(p) {
  if (p.exitCode !== null || p.signalCode !== null) return Promise.resolve();
  return new Promise((ok) => {
    const forcar = setTimeout(() => p.kill('SIGKILL'), 5000);
    p.once('exit', () => {
      clearTimeout(forcar);
      ok();
    });
    p.kill('SIGTERM');
  });
}

// ---------------------------------------------------------------------------
// Texts

const FIM = ' Fim do resumo da semana.';

/** A 4,000-character answer: paragraphs around a 30-row pipe table; `tabela` false = the same text as paragraphs. */
function respostaLonga(tabela) {
  const linhas = ['| Pedido | Cliente | Robux | Valor |', '| --- | --- | ---: | ---: |'];
  for (let i = 1; i <= 30; i += 1)
    linhas.push(`| #${1000 + i} | cliente${i} | ${i * 100} | R$ ${(i * 3.5).toFixed(2)} |`);
  const meio = tabela
    ? linhas.join('\n')
    : linhas.map((l) => l.replaceAll('|', ' ').trim()).join('\n\n');
  let frase =
    'As vendas seguiram firmes na semana, com **mais pedidos** à noite e entregas no prazo. ';
  let antes = '';
  while (antes.length < 1200) antes += frase;
  frase = 'Vale olhar os clientes que voltaram: eles compram de novo em poucos dias. ';
  let depois = '';
  while (antes.length + meio.length + depois.length < 4000) depois += frase;
  return `${`${antes.trim()}\n\n${meio}\n\n${depois}`.slice(0, 4000 - FIM.length)}${FIM}`;
}

const CARTOES = [
  {
    tipo: 'cliente',
    nome: 'cliente2',
    nick_roblox: 'Roblox_cliente2',
    discord_id: '3100000000000000102',
    gasto_brl: 418.8,
    pedidos: 12,
    entregues: 11,
    ultimo_pedido: '12/12/2026',
    cargo: 'VIP',
  },
  {
    tipo: 'pedidos',
    titulo: 'Esperando entrega',
    total: 7,
    itens: [1, 2, 3].map((i) => ({
      numero: `#${1040 + i}`,
      cliente: `cliente${i}`,
      situacao: 'pago',
      robux: 400 * i,
      valor_brl: 14 * i,
      quando: 'hoje',
    })),
  },
];

/** A stored answer: paragraphs, a list, code, and a table every tenth answer. */
function respostaGuardada(n) {
  const partes = [
    `Resumo ${n}: o dia teve **${n + 3} pedidos** e *nenhum* problema de entrega.`,
    '- Pedidos pagos: tudo entregue\n- Tickets: dois abertos\n- Estoque: ok nos itens principais',
    '```\n/entregar pedido:1041\n/ticket fechar\n```',
    'Se quiser, posso montar um gráfico das vendas da semana ou listar os clientes que mais compraram.',
  ];
  if (n % 10 === 9) {
    const t = ['| Dia | Pedidos | Valor |', '|---|---:|---:|'];
    for (let d = 1; d <= 8; d += 1) t.push(`| ${d}/12 | ${d + n} | R$ ${(d * 12.5).toFixed(2)} |`);
    partes.splice(2, 0, t.join('\n'));
  }
  return partes.join('\n\n');
}

function conversaGuardada(id, titulo, mensagens, agora) {
  const falas = [];
  for (let i = 0; i < mensagens / 2; i += 1) {
    falas.push({ papel: 'dono', texto: `Pergunta ${i + 1}: como foi o dia?` });
    falas.push({ papel: 'ia', texto: respostaGuardada(i), acoes: [], criadoEm: agora - 60_000 });
  }
  return {
    id,
    titulo,
    criadoEm: agora - 3_600_000,
    atualizadoEm: agora - 60_000,
    escopo: 'todos',
    falas,
    naoLida: false,
  };
}

// ---------------------------------------------------------------------------
// In the page: wrappers that see arrivals, and the paint and work probes.

const sonda = () => {
  const b = {
    etapas: [],
    nuas: [],
    finais: [],
    aberturas: [],
    teclas: [],
    tiques: [],
    trabalhoEtapas: [],
    modo: null,
    esperado: null,
    cliqueEm: 0,
    ocupado: false,
  };
  window.__banca = b;

  // Resolves with the time of the task right after the frame that shows `cond`.
  b.pintadoQuando = (cond, limite = 5000) =>
    new Promise((ok) => {
      let feito = false;
      const fim = (v) => {
        if (feito) return;
        feito = true;
        obs.disconnect();
        clearTimeout(t);
        ok(v);
      };
      const depois = () =>
        requestAnimationFrame(() => {
          const c = new MessageChannel();
          c.port1.onmessage = () => fim(performance.now());
          c.port2.postMessage(0);
        });
      const obs = new MutationObserver(() => {
        if (cond()) {
          obs.disconnect();
          depois();
        }
      });
      const t = setTimeout(() => fim(Number.NaN), limite);
      if (cond()) depois();
      else obs.observe(document, { subtree: true, childList: true, characterData: true });
    });

  // Main-thread work caused by what happened at t0, leaving out the idle wait for
  // the frame: the tasks up to the next one, a forced style and layout, then the
  // next frame's own update up to the task after it.
  b.trabalho = (t0) =>
    new Promise((ok) => {
      const c = new MessageChannel();
      c.port1.onmessage = () => {
        const tM = performance.now();
        void document.body.getBoundingClientRect();
        const leiaute = performance.now() - tM;
        requestAnimationFrame(() => {
          const tR = performance.now();
          const c2 = new MessageChannel();
          c2.port1.onmessage = () => ok(tM - t0 + leiaute + (performance.now() - tR));
          c2.port2.postMessage(0);
        });
      };
      c.port2.postMessage(0);
    });

  const rotulo = (d) => `Consultando ${String(d.rotulo).toLowerCase()}`;
  let nua = null;

  // Stage events: this listener is added before the app's, so it sees the arrival first.
  const ES = window.EventSource;
  window.EventSource = class extends ES {
    constructor(...a) {
      super(...a);
      this.addEventListener('message', (m) => {
        const t0 = performance.now();
        let ev;
        try {
          ev = JSON.parse(m.data);
        } catch {
          return;
        }
        if (ev?.evento !== 'api-stream') return;
        const dado = ev.payload?.dado;
        if (dado?.tipo !== 'etapa' || typeof dado.rotulo !== 'string') return;
        const texto = rotulo(dado);
        if (ev.payload.canal === 'banca-nua') {
          // The bare listener: the same text into a bare element.
          if (!nua) {
            nua = document.createElement('div');
            document.body.append(nua);
          }
          nua.textContent = texto;
          void b.pintadoQuando(() => true).then((t) => b.nuas.push(t - t0));
        } else if (b.modo === 'etapa') {
          void b
            .pintadoQuando(() => document.querySelector('.ia-espera')?.textContent?.includes(texto))
            .then((t) => b.etapas.push(t - t0));
        } else if (b.modo === 'aberta') {
          void b.trabalho(t0).then((t) => b.trabalhoEtapas.push(t));
        }
      });
    }
  };

  // The final event: the body of the api_stream command, parsed, is its arrival.
  const F = window.fetch;
  window.fetch = async function (entrada, init) {
    const r = await F.call(this, entrada, init);
    if (
      b.modo === 'final' &&
      String(entrada).includes('/__kora/invocar') &&
      typeof init?.body === 'string' &&
      init.body.includes('"api_stream"') &&
      !init.body.includes('banca-nua')
    ) {
      const json = r.json.bind(r);
      r.json = async () => {
        const v = await json();
        const t0 = performance.now();
        const marca = b.esperado;
        void b
          .pintadoQuando(() => {
            const falas = document.querySelectorAll('.ia-fala-ia');
            const f = falas[falas.length - 1];
            return (
              !!f &&
              f.textContent.includes(marca.fim) &&
              f.querySelectorAll('tbody tr').length === marca.linhas &&
              f.querySelectorAll('.ia-cartao').length === marca.cartoes
            );
          })
          .then((t) => b.finais.push({ tipo: marca.tipo, ms: t - t0 }));
        return v;
      };
    }
    return r;
  };

  // Opening a stored conversation: from the click on its side bar entry.
  addEventListener(
    'click',
    (e) => {
      if (!(e.target instanceof Element) || !e.target.closest('.ia-item-abrir')) return;
      const t0 = performance.now();
      const n = b.esperado?.falas;
      void b
        .pintadoQuando(() => document.querySelectorAll('.ia-mensagens .ia-fala').length === n)
        .then((t) => b.aberturas.push({ falas: n, ms: t - t0 }));
    },
    true,
  );

  addEventListener(
    'keydown',
    () => {
      if (b.modo !== 'teclas') return;
      const t0 = performance.now();
      void b.trabalho(t0).then((t) => b.teclas.push(t));
    },
    true,
  );

  // Typing ticks: the 16 ms interval of the typed answer.
  const SI = window.setInterval;
  window.setInterval = function (fn, atraso, ...resto) {
    if (atraso === 16 && typeof fn === 'function') {
      const f = fn;
      fn = function (...a) {
        const t0 = performance.now();
        const r = f.apply(this, a);
        if (b.modo === 'aberta' && !b.ocupado) {
          b.ocupado = true;
          void b.trabalho(t0).then((t) => {
            b.tiques.push(t);
            b.ocupado = false;
          });
        }
        return r;
      };
    }
    return SI.call(this, fn, atraso, ...resto);
  };
};

// ---------------------------------------------------------------------------

const etapas = (n) =>
  Array.from({ length: ETAPAS_POR_PERGUNTA }, (_, i) => ({
    tipo: 'etapa',
    etapa: 'consultando',
    ferramenta: 'banca',
    rotulo: `Etapa ${n}.${i + 1}`,
  }));

const tmp = mkdtempSync(join(tmpdir(), 'kora-bench-ia-'));
const emulador = spawn(
  join(bin, 'kora-emulator'),
  ['--porta', '0', '--memoria', '--semente', 'demo'],
  {
    stdio: ['ignore', 'pipe', 'inherit'],
  },
);
let host = null;
let navegador = null;
let guardouToken = false;
try {
  const { porta, porta_controle } = JSON.parse(await primeiraLinha(emulador));
  const controle = async (caminho, corpo) => {
    const r = await fetch(`http://127.0.0.1:${porta_controle}${caminho}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(corpo),
    });
    const t = await r.text();
    if (!r.ok) throw new Error(`controle ${caminho}: ${r.status} ${t}`);
    const j = t ? JSON.parse(t) : {};
    return j && typeof j === 'object' && 'data' in j ? j.data : j;
  };
  const { token } = await controle('/controle/token', { conta: CONTA });
  const guardar = spawnSync(
    'secret-tool',
    ['store', '--label=Kora', 'service', ID_APP, 'account', 'sessao'],
    {
      input: token,
    },
  );
  if (guardar.status !== 0)
    throw new Error('secret-tool store falhou: rode com o chaveiro de teste (bench/rodar.sh)');
  guardouToken = true;

  const origem = `http://127.0.0.1:${porta}`;
  host = spawn(join(bin, 'kora-dudi'), ['--servir', `127.0.0.1:${await portaLivre()}`], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: {
      ...process.env,
      KORA_API_ORIGIN: origem,
      KORA_SITE_ORIGIN: origem,
      XDG_CONFIG_HOME: join(tmp, 'config'),
      XDG_DATA_HOME: join(tmp, 'dados'),
    },
  });
  const url = (await primeiraLinha(host)).trim();

  navegador = await abrirChromium();
  const contexto = await navegador.newContext({
    viewport: { width: 1100, height: 760 },
    locale: 'pt-BR',
  });
  await contexto.addInitScript(sonda);
  const p = await contexto.newPage();
  await p.goto(url);
  await p.locator('[data-guia="lancador"]').waitFor({ timeout: 30_000 });

  const agora = Date.now();
  const grande = conversaGuardada('c-1-banca', 'Conversa de 200 mensagens', 200, agora);
  const pequena = conversaGuardada('c-2-banca', 'Conversa de 20 mensagens', 20, agora - 1000);
  await p.evaluate(
    ([k, v]) => localStorage.setItem(k, v),
    [`kora-app:${CONTA}:ia-conversas`, JSON.stringify([grande, pequena])],
  );
  await p.reload();
  await p.locator('[data-guia="lancador"]').waitFor({ timeout: 30_000 });
  const campo = p.getByRole('combobox', { name: 'Ir pra…' });
  for (let i = 0; i < 10 && !(await campo.isVisible()); i += 1) {
    await p.keyboard.press('Control+K');
    await campo.waitFor({ timeout: 2000 }).catch(() => undefined);
  }
  await campo.fill('kora ia');
  await p.keyboard.press('Enter');
  const caixa = p.locator('[data-guia="ia.caixa"]');
  await caixa.waitFor();
  const nova = p.locator('[data-guia="ia.nova"]');
  const modo = (m, extra = {}) =>
    p.evaluate(
      ([m, e]) => {
        Object.assign(window.__banca, { modo: m }, e);
      },
      [m, extra],
    );
  const ler = (nomes) =>
    p.evaluate((l) => Object.fromEntries(l.map((k) => [k, window.__banca[k]])), nomes);
  const quantos = (lista) => p.evaluate((l) => window.__banca[l].length, lista);
  const esperar = (f, arg) => p.waitForFunction(f, arg, { timeout: 30_000 });
  const respostas = () => p.locator('.ia-fala-ia').count();
  // The `n`th answer shown whole (typing over): its copy button is there.
  const respondida = (n) =>
    esperar((k) => {
      const falas = document.querySelectorAll('.ia-fala-ia');
      const f = falas[falas.length - 1];
      return (
        falas.length === k &&
        !!f &&
        [...f.querySelectorAll('button')].some((x) => x.textContent === 'copiar')
      );
    }, n);
  const perguntar = async (texto) => {
    await caixa.fill(texto);
    await caixa.press('Enter');
  };

  console.log(
    `Kora IA chat, ${RODADAS} rodadas (carga: ${spawnSync('uptime').stdout.toString().trim()})`,
  );

  // (3) Stored conversations from click to painted, 200 vs 20 messages.
  await modo(null);
  const itemDe = (titulo) => p.locator('.ia-item', { hasText: titulo }).locator('.ia-item-abrir');
  for (let n = 1; n <= RODADAS; n += 1) {
    for (const c of n % 2 ? [grande, pequena] : [pequena, grande]) {
      await nova.click();
      await p.evaluate((k) => {
        window.__banca.esperado = { falas: k };
      }, c.falas.length);
      const antes = await quantos('aberturas');
      await itemDe(c.titulo).click();
      await esperar((k) => window.__banca.aberturas.length > k, antes);
    }
  }
  const { aberturas } = await ler(['aberturas']);
  const a200 = estatistica(aberturas.filter((a) => a.falas === 200).map((a) => a.ms));
  const a20 = estatistica(aberturas.filter((a) => a.falas === 20).map((a) => a.ms));
  console.log('(3) conversa guardada, clique → pintada:');
  console.log(
    `    200 mensagens: mediana ${ms(a200.mediana)}, p95 ${ms(a200.p95)} (meta ≤ 300 ms)`,
  );
  console.log(`    20 mensagens: mediana ${ms(a20.mediana)}, p95 ${ms(a20.p95)}`);
  console.log(`    razão das medianas ${(a200.mediana / a20.mediana).toFixed(2)}× (meta ≤ 10×)`);

  // Keystrokes with the 20-message conversation open, for scale.
  await nova.click();
  await p.evaluate(() => {
    window.__banca.esperado = { falas: 20 };
  });
  await itemDe(pequena.titulo).click();
  await esperar(() => document.querySelectorAll('.ia-mensagens .ia-fala').length === 20);
  await caixa.focus();
  await modo('teclas');
  for (let i = 0; i < RODADAS * 3; i += 1) {
    await p.keyboard.press(String.fromCharCode(97 + (i % 26)));
    await esperar((k) => window.__banca.teclas.length > k, i);
  }
  const { teclas: teclas20 } = await ler(['teclas']);
  await modo(null, { teclas: [] });
  await caixa.fill('');

  // With the 200-message conversation open: keystrokes, stage events, typing ticks.
  await nova.click();
  await p.evaluate(() => {
    window.__banca.esperado = { falas: 200 };
  });
  await itemDe(grande.titulo).click();
  await esperar(() => document.querySelectorAll('.ia-mensagens .ia-fala').length === 200);
  await caixa.focus();
  await modo('teclas');
  // TRACO=file.json: a timeline trace of these keystrokes, for finding where they spend.
  if (process.env.TRACO) await navegador.startTracing(p, { categories: ['devtools.timeline'] });
  for (let i = 0; i < RODADAS * 3; i += 1) {
    await p.keyboard.press(String.fromCharCode(97 + (i % 26)));
    await esperar((k) => window.__banca.teclas.length > k, i);
  }
  if (process.env.TRACO) {
    writeFileSync(process.env.TRACO, await navegador.stopTracing());
    console.log(`    (traço das teclas em ${process.env.TRACO})`);
  }
  await modo(null);
  await caixa.fill('');
  const perguntasAbertas = Math.max(2, Math.ceil(RODADAS / 4));
  for (let n = 1; n <= perguntasAbertas; n += 1) {
    await controle('/controle/ia', {
      final: 'resposta',
      atraso_ms: 60,
      etapas: etapas(n),
      resposta: { resposta: respostaLonga(true), cartoes: [], graficos: [], acoes: [] },
    });
    const antes = await respostas();
    await modo('aberta');
    await perguntar(`Como foi a semana ${n}?`);
    await esperar((k) => window.__banca.trabalhoEtapas.length >= k, n * ETAPAS_POR_PERGUNTA);
    await respondida(antes + 1);
    await modo(null);
  }
  // The probe's own floor: the same work measure with nothing happening.
  const vazia = await p.evaluate(async (n) => {
    const v = [];
    for (let i = 0; i < n; i += 1) v.push(await window.__banca.trabalho(performance.now()));
    return v;
  }, RODADAS * 3);
  const { teclas, trabalhoEtapas, tiques } = await ler(['teclas', 'trabalhoEtapas', 'tiques']);
  const t = estatistica(teclas);
  const e = estatistica(trabalhoEtapas);
  const q = estatistica(tiques);
  console.log('    aberta, trabalho da thread principal até pintar (meta p95 ≤ 16 ms):');
  console.log(`      tecla: mediana ${ms(t.mediana)}, p95 ${ms(t.p95)} (${teclas.length})`);
  const t20 = estatistica(teclas20);
  console.log(
    `      (tecla com a conversa de 20 mensagens: mediana ${ms(t20.mediana)}, p95 ${ms(t20.p95)})`,
  );
  console.log(`      etapa: mediana ${ms(e.mediana)}, p95 ${ms(e.p95)} (${trabalhoEtapas.length})`);
  console.log(
    `      tique da digitação: mediana ${ms(q.mediana)}, p95 ${ms(q.p95)} (${tiques.length})`,
  );
  const v = estatistica(vazia);
  console.log(`      (a sonda sem nada acontecendo: mediana ${ms(v.mediana)}, p95 ${ms(v.p95)})`);

  // (1) Stage labels, the app and a bare listener on the same event stream.
  await modo('etapa');
  for (let n = 1; n <= RODADAS; n += 1) {
    await controle('/controle/ia', {
      final: 'resposta',
      atraso_ms: 60,
      etapas: etapas(n),
      resposta: { resposta: 'Pronto.' },
    });
    await nova.click();
    await perguntar(`Como foram as vendas ${n}?`);
    await esperar((k) => window.__banca.etapas.length >= k, n * ETAPAS_POR_PERGUNTA);
    await respondida(1);
    await p.evaluate(
      async (n) =>
        fetch('/__kora/invocar', {
          method: 'POST',
          credentials: 'same-origin',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({
            comando: 'api_stream',
            args: {
              caminho: '/dashboard/ia/chat/stream',
              corpo: { mensagens: [{ papel: 'dono', texto: `nua ${n}` }] },
              canal: 'banca-nua',
            },
          }),
        }).then((r) => r.json()),
      n,
    );
    await esperar((k) => window.__banca.nuas.length >= k, n * ETAPAS_POR_PERGUNTA);
  }
  const { etapas: tEtapas, nuas } = await ler(['etapas', 'nuas']);
  const e1 = estatistica(tEtapas.filter(Number.isFinite));
  const n1 = estatistica(nuas.filter(Number.isFinite));
  console.log(`(1) etapa chegou → rótulo pintado (${tEtapas.length} etapas):`);
  console.log(`    app: mediana ${ms(e1.mediana)}, p95 ${ms(e1.p95)}`);
  console.log(`    ouvinte nu, mesmo texto: mediana ${ms(n1.mediana)}, p95 ${ms(n1.p95)}`);
  console.log(
    `    diferença das medianas ${ms(e1.mediana - n1.mediana)} (meta ≤ um quadro, ${ms(QUADRO_MS)}); p95 meta ≤ 50 ms`,
  );
  const semPintura = tEtapas.filter((t) => !Number.isFinite(t)).length;
  if (semPintura > 0) console.log(`    ${semPintura} etapas sem rótulo pintado em 5 s`);

  // (2) The final event to the whole answer painted, reduced motion.
  await p.emulateMedia({ reducedMotion: 'reduce' });
  await modo('final');
  const variantes = [
    { tipo: 'rica', texto: respostaLonga(true), cartoes: CARTOES, linhas: 30 },
    { tipo: 'paragrafos', texto: respostaLonga(false), cartoes: [], linhas: 0 },
  ];
  for (let n = 1; n <= RODADAS; n += 1) {
    for (const v of n % 2 ? variantes : [...variantes].reverse()) {
      await controle('/controle/ia', {
        final: 'resposta',
        atraso_ms: 20,
        etapas: [{ tipo: 'etapa', etapa: 'analisando' }],
        resposta: { resposta: v.texto, cartoes: v.cartoes, graficos: [], acoes: [] },
      });
      const antes = await quantos('finais');
      await modo('final', {
        esperado: {
          tipo: v.tipo,
          fim: v.texto.slice(-40),
          linhas: v.linhas,
          cartoes: v.cartoes.length,
        },
      });
      await nova.click();
      await perguntar(`Resumo da semana ${n}`);
      await esperar((k) => window.__banca.finais.length > k, antes);
    }
  }
  const { finais } = await ler(['finais']);
  const rica = estatistica(finais.filter((f) => f.tipo === 'rica').map((f) => f.ms));
  const plana = estatistica(finais.filter((f) => f.tipo === 'paragrafos').map((f) => f.ms));
  console.log(
    '(2) resposta final chegou → pintada inteira (movimento reduzido), 4.000 caracteres:',
  );
  console.log(
    `    tabela de 30 linhas + 2 cartões: mediana ${ms(rica.mediana)}, p95 ${ms(rica.p95)} (meta ≤ 50 ms)`,
  );
  console.log(
    `    o mesmo texto em parágrafos: mediana ${ms(plana.mediana)}, p95 ${ms(plana.p95)}`,
  );
  console.log(`    razão das medianas ${(rica.mediana / plana.mediana).toFixed(2)}× (meta ≤ 3×)`);

  console.log(`(carga no fim: ${spawnSync('uptime').stdout.toString().trim()})`);
} finally {
  await navegador?.close();
  if (host) await encerrar(host);
  await encerrar(emulador);
  if (guardouToken) spawnSync('secret-tool', ['clear', 'service', ID_APP, 'account', 'sessao']);
  rmSync(tmp, { recursive: true, force: true });
}
