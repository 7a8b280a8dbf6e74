// Report: size of the packed UI script and style sheet, raw and Brotli-compressed
// (the host packs them with Brotli). Run after `npm run build`.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const dist = new URL('../ui/dist/', import.meta.url).pathname;
const pasta = join(dist, 'assets');
let arquivos;
try {
  arquivos = readdirSync(pasta).filter((n) => n.endsWith('.js') || n.endsWith('.css'));
} catch {
  console.error('ui/dist ausente: rode npm run build antes');
  process.exit(1);
}
const kb = (n) => `${(n / 1024).toFixed(1)} KiB`;
let totalBruto = 0;
let totalBr = 0;
for (const nome of arquivos.sort()) {
  const dados = readFileSync(join(pasta, nome));
  const br = brotliCompressSync(dados, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
  }).length;
  totalBruto += statSync(join(pasta, nome)).size;
  totalBr += br;
  console.log(
    `${nome.endsWith('.js') ? 'script' : 'estilo'}  ${nome}: ${kb(dados.length)} bruto, ${kb(br)} brotli (${(br / dados.length).toFixed(3)}×)`,
  );
}
console.log(
  `total: ${kb(totalBruto)} bruto, ${kb(totalBr)} brotli (${(totalBr / totalBruto).toFixed(3)}×)`,
);

// Script bytes per subsystem: a throwaway build with a source map attributes each
// generated span to its source; brotli is shared out in proportion to raw bytes.
const B64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
function segmentos(mapeamentos) {
  const linhas = [];
  let fonte = 0;
  for (const linha of mapeamentos.split(';')) {
    const segs = [];
    let coluna = 0;
    for (const seg of linha.split(',')) {
      if (seg === '') continue;
      const campos = [];
      let valor = 0;
      let deslocamento = 0;
      for (const c of seg) {
        const d = B64.indexOf(c);
        valor += (d & 31) << deslocamento;
        if (d & 32) {
          deslocamento += 5;
        } else {
          campos.push(valor & 1 ? -(valor >>> 1) : valor >>> 1);
          valor = 0;
          deslocamento = 0;
        }
      }
      coluna += campos[0];
      if (campos.length > 1) fonte += campos[1];
      segs.push({ coluna, fonte: campos.length > 1 ? fonte : -1 });
    }
    linhas.push(segs);
  }
  return linhas;
}

function grupo(fonte) {
  const m = /node_modules\/((?:@[^/]+\/)?[^/]+)/.exec(fonte);
  if (m) return `pacote ${m[1]}`;
  const u = /ui\/([^/]+)\//.exec(fonte);
  return u ? `ui/${u[1]}` : fonte.includes('ui/') ? 'ui' : '(outros)';
}

const { mkdtempSync, rmSync } = await import('node:fs');
const { execFileSync } = await import('node:child_process');
const { tmpdir } = await import('node:os');
const tmp = mkdtempSync(join(tmpdir(), 'kora-tamanho-'));
try {
  execFileSync(
    'npx',
    [
      'vite',
      'build',
      '--config',
      'ui/vite.config.ts',
      '--sourcemap',
      '--outDir',
      tmp,
      '--emptyOutDir',
      '--logLevel',
      'error',
    ],
    { cwd: new URL('..', import.meta.url).pathname, stdio: 'inherit' },
  );
  const js = readdirSync(join(tmp, 'assets')).find((n) => n.endsWith('.js'));
  const codigo = readFileSync(join(tmp, 'assets', js), 'utf8').split('\n');
  const mapa = JSON.parse(readFileSync(join(tmp, 'assets', `${js}.map`), 'utf8'));
  const porGrupo = new Map();
  segmentos(mapa.mappings).forEach((segs, i) => {
    const linha = codigo[i] ?? '';
    segs.forEach((s, j) => {
      const fim = j + 1 < segs.length ? segs[j + 1].coluna : linha.length;
      const g = s.fonte < 0 ? '(sem mapa)' : grupo(mapa.sources[s.fonte] ?? '');
      porGrupo.set(g, (porGrupo.get(g) ?? 0) + Buffer.byteLength(linha.slice(s.coluna, fim)));
    });
  });
  const total = [...porGrupo.values()].reduce((a, b) => a + b, 0);
  const brScript = brotliCompressSync(readFileSync(join(tmp, 'assets', js)), {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
  }).length;
  console.log('script por parte (brotli estimado pela fração do bruto):');
  for (const [g, n] of [...porGrupo].sort((a, b) => b[1] - a[1])) {
    console.log(`  ${g}: ${kb(n)} bruto, ~${kb((n / total) * brScript)} brotli`);
  }
} finally {
  rmSync(tmp, { recursive: true, force: true });
}
