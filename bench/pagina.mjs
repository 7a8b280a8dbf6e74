// Shared pieces of the browser benchmarks: a TSX page bundled on its own, Debian's
// Chromium launched as the e2e tests launch it, and the figures each bench reports.
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import opcoesChromium from '../tests/chromium.json' with { type: 'json' };
import { build } from 'vite';

const raiz = fileURLToPath(new URL('..', import.meta.url));

/** Bundles bench/<entrada> (a TSX page) into one script and its style sheet, if any. */
export async function empacotar(entrada) {
  const saida = await build({
    configFile: false,
    root: raiz,
    logLevel: 'silent',
    oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
    build: {
      write: false,
      minify: true,
      target: 'es2022',
      lib: {
        entry: fileURLToPath(new URL(entrada, import.meta.url)),
        formats: ['iife'],
        name: 'pagina',
      },
      rolldownOptions: { output: { codeSplitting: false } },
    },
  });
  const pedacos = (Array.isArray(saida) ? saida : [saida]).flatMap((s) => s.output);
  const script = pedacos.find((p) => p.type === 'chunk')?.code;
  const estilo = pedacos.find((p) => p.type === 'asset' && p.fileName.endsWith('.css'))?.source;
  if (!script) throw new Error('o pacote da página não saiu');
  return { script, estilo };
}

export const abrirChromium = () => chromium.launch(opcoesChromium);

/** Median and 95th percentile of a list of times. */
export function estatistica(v) {
  const o = [...v].sort((a, b) => a - b);
  const q = (p) => o[Math.min(o.length - 1, Math.floor(p * o.length))];
  return { mediana: q(0.5), p95: q(0.95) };
}

export const ms = (n) => `${n.toFixed(2)} ms`;
