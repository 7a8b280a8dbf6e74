// Report: parse + render + layout of the Discord message preview for 4,000-character
// texts in headless Chromium: plain prose (the baseline of this run), ordinary
// formatting and adversarial inputs, then a keystroke's re-render. Not a test:
// prints median and p95 per text and the ratio to the baseline.
// Target: adversarial ≤ 3× the plain baseline; keystroke p95 under 16 ms.
import { abrirChromium, empacotar, estatistica, ms } from './pagina.mjs';

const RODADAS = Number(process.env.RODADAS ?? 200);
const AQUECER = 30;
const TAMANHO = 4000;

const cortar = (t) => t.slice(0, TAMANHO);
const repetir = (pedaco) => cortar(pedaco.repeat(Math.ceil(TAMANHO / pedaco.length)));

const prosa = repetir(
  'A loja abre às nove e fecha às dezoito. Entregamos em todo o Brasil, com ' +
    'rastreio pelo correio e atendimento pelo chat durante a semana.\n',
);
const formatado = repetir(
  '## Novidades da semana\n**Promoção** de *inverno* com __frete__ grátis e ~~preço antigo~~ ' +
    '`CUPOM10`. Fale com <@123456789012345678> no <#123456789012345678> ' +
    '<:fogo:123456789012345678> {usuario_nome}\n- item um\n  - item dois\n1. primeiro\n' +
    '> citação curta\nVeja [nosso site](https://loja.exemplo/ofertas) ou https://loja.exemplo ||spoiler||\n',
);
const adversarios = {
  // One opener of each kind, then a single 4,000-character line with no closer.
  'aberturas sem fecho (** __ ~~ || ` [ <:)': cortar(
    `**a __b ~~c ||d \`e [f <:g: ${prosa.replaceAll('\n', ' ')}`,
  ),
  'marcas fechadas em série': repetir('**a __b ~~c ||d '),
  '2.000 estrelas': cortar('*'.repeat(2000) + prosa),
  '[ sem ](': repetir('[link [texto '),
  '<:a: sem >': repetir('<:a:'),
  'barras e crases': repetir('\\\\\\`\\`` ``` \\'),
  '400 linhas de citação/lista': cortar(
    Array.from({ length: 400 }, (_, i) => (i % 2 ? '> - item' : '  - > x')).join('\n') +
      '\n' +
      prosa,
  ),
};
adversarios['tudo junto'] = cortar(
  Object.values(adversarios)
    .map((t) => t.slice(0, 700))
    .join('\n'),
);

const { script } = await empacotar('markdown-pagina.tsx');

const navegador = await abrirChromium();
try {
  const pagina = await navegador.newPage();
  await pagina.setContent('<!doctype html><html lang="pt-BR"><body></body></html>');
  await pagina.addScriptTag({ content: script });
  const medir = (texto, tipo) =>
    pagina.evaluate(
      ([t, k, n, a]) => {
        window.bancada[k](t, a);
        return window.bancada[k](t, n);
      },
      [texto, tipo, RODADAS, AQUECER],
    );

  const tabela = async (tipo, titulo) => {
    const base = estatistica(await medir(prosa, tipo));
    console.log(titulo);
    console.log(`  prosa (base): mediana ${ms(base.mediana)}, p95 ${ms(base.p95)}`);
    let pior = 0;
    for (const [nome, texto] of [
      ['formatação comum', formatado],
      ...Object.entries(adversarios).map(([n, t]) => [`adverso: ${n}`, t]),
    ]) {
      const e = estatistica(await medir(texto, tipo));
      console.log(
        `  ${nome}: mediana ${ms(e.mediana)} (${(e.mediana / base.mediana).toFixed(2)}× a base), p95 ${ms(e.p95)} (${(e.p95 / base.p95).toFixed(2)}×)`,
      );
      if (nome.startsWith('adverso')) pior = Math.max(pior, e.mediana / base.mediana);
    }
    console.log(`  pior adverso: ${pior.toFixed(2)}× a base (meta ≤ 3×)`);
  };
  await tabela('so', `só o parser, textos de ${TAMANHO} caracteres, ${RODADAS} rodadas`);
  await tabela('completo', `prévia completa (parse + render + layout), ${RODADAS} rodadas`);

  console.log('uma tecla (re-render da prévia já na tela):');
  let piorTecla = 0;
  for (const [nome, texto] of [
    ['prosa', prosa],
    ['formatação comum', formatado],
    ['adverso: tudo junto', adversarios['tudo junto']],
  ]) {
    const e = estatistica(await medir(texto, 'teclas'));
    piorTecla = Math.max(piorTecla, e.p95);
    console.log(`  ${nome}: mediana ${ms(e.mediana)}, p95 ${ms(e.p95)}`);
  }
  console.log(`  pior p95 de tecla: ${ms(piorTecla)} (meta < 16 ms)`);
} finally {
  await navegador.close();
}
