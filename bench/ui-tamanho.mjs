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
