// Report: the stock paste box with a 2,000,000-byte .txt (~100,000 lines): the
// box's split-and-count per separator vs a bare `split` of the same text
// (target ≤ 3×), one keystroke's re-count on screen (target under 50 ms); and the
// products screen from a warm cache, 500 products vs 20 (target ≤ 2× to first
// paint). Headless Chromium, same run. Not a test.
import { abrirChromium, empacotar, estatistica, ms } from './pagina.mjs';

const RODADAS = Number(process.env.RODADAS ?? 20);

// ~100,000 lines of 19 bytes + line break: 2,000,000 bytes, commas and semicolons inside.
const linha = (i) => `chave-${String(i).padStart(6, '0')},x;y\n`;
let texto = '';
for (let i = 0; texto.length < 2_000_000; i += 1) texto += linha(i);
texto = texto.slice(0, 2_000_000);

const { script, estilo } = await empacotar('loja-pagina.tsx');

const mediana = (v) => estatistica(v).mediana;
const p95 = (v) => estatistica(v).p95;

const navegador = await abrirChromium();
try {
  const pagina = await navegador.newPage();
  await pagina.setContent('<!doctype html><html lang="pt-BR"><body></body></html>');
  if (typeof estilo === 'string') await pagina.addStyleTag({ content: estilo });
  await pagina.addScriptTag({ content: script });

  console.log(
    `caixa de colar: ${texto.length} bytes, ${texto.split('\n').length} linhas, ${RODADAS} rodadas`,
  );
  let pior = 0;
  for (const sep of ['linha', 'virgula', 'pontoVirgula']) {
    const r = await pagina.evaluate(
      ([t, s, n]) => window.bancadaLoja.dividir(t, s, n),
      [texto, sep, RODADAS],
    );
    const razao = mediana(r.caixa) / mediana(r.nua);
    pior = Math.max(pior, razao);
    console.log(
      `  ${sep}: separar e contar ${ms(mediana(r.caixa))}, split puro (mesmo padrão) ${ms(mediana(r.nua))} (${razao.toFixed(2)}×)`,
    );
  }
  console.log(`  pior razão: ${pior.toFixed(2)}× (meta ≤ 3×)`);
  const t = await pagina.evaluate(([x, n]) => window.bancadaLoja.teclas(x, n), [texto, RODADAS]);
  console.log(
    `  uma tecla (recontar e repintar): mediana ${ms(mediana(t))}, p95 ${ms(p95(t))} (meta < 50 ms)`,
  );

  const vinte = await pagina.evaluate((n) => window.bancadaLoja.tela(20, n), RODADAS);
  const quinhentos = await pagina.evaluate((n) => window.bancadaLoja.tela(500, n), RODADAS);
  console.log('tela de produtos com o cache quente, até a primeira pintura:');
  console.log(`  20 produtos: mediana ${ms(mediana(vinte))}`);
  console.log(
    `  500 produtos: mediana ${ms(mediana(quinhentos))} (${(mediana(quinhentos) / mediana(vinte)).toFixed(2)}× os 20; meta ≤ 2×)`,
  );
} finally {
  await navegador.close();
}
