// Page script of bench/loja-colar.mjs: the stock paste box's split and count, a
// keystroke's re-count on screen, and the products screen painted from a warm cache.
import { options, render } from 'preact';
import { useState } from 'preact/hooks';
import { guardar } from '../ui/core/cache';
import { chaves } from '../ui/core/chaves';
import { separarItens, type Separador } from '../ui/store/catalogo/colar';
import { lerCatalogo } from '../ui/store/catalogo/modelo';
import { CaixaColar } from '../ui/store/produtos/CaixaColar';
import { Produtos } from '../ui/store/produtos/Produtos';
import { ASSINATURA_LOJA } from '../ui/testes/demo';

const raiz = document.createElement('div');
raiz.style.width = '1240px';
document.body.append(raiz);

const medir = (fn: () => void): number => {
  const t0 = performance.now();
  fn();
  return performance.now() - t0;
};

const PADRAO: Readonly<Record<Separador, RegExp>> = {
  linha: /\r?\n|\r/,
  virgula: /\r?\n|\r|,/,
  pontoVirgula: /\r?\n|\r|;/,
};

/**
 * The box's split (trimmed, empty pieces dropped, counted) vs a bare `split` of the
 * same text by the same pattern. Each run gets a fresh copy of the text: V8 caches
 * the result of splitting one string, which would time the cache instead.
 */
function dividir(
  texto: string,
  separador: Separador,
  vezes: number,
): { caixa: number[]; nua: number[] } {
  const caixa: number[] = [];
  const nua: number[] = [];
  for (let i = 0; i < vezes; i += 1) {
    const a = `${i}${texto}`;
    const b = `${i}${texto}`;
    caixa.push(medir(() => void separarItens(a, separador).length));
    nua.push(medir(() => void b.split(PADRAO[separador]).length));
  }
  return { caixa, nua };
}

/** The box with its text in state, as a tab holds it. */
function CaixaComEstado({ inicial }: { inicial: string }) {
  const [valor, setValor] = useState({ texto: inicial, separador: 'linha' as Separador });
  return <CaixaColar valor={valor} aoMudar={setValor} aoFalhar={() => undefined} />;
}

/**
 * One character typed into a box already holding the text. The browser's own edit
 * of the text area (what any text area costs) happens first, untimed; the figure is
 * the box's work for that keystroke: the input event, the re-count and the
 * re-render (rendering made synchronous so it falls inside the measure).
 */
function teclas(texto: string, vezes: number): number[] {
  render(null, raiz);
  const antes = options.debounceRendering;
  options.debounceRendering = (f) => f();
  try {
    render(<CaixaComEstado inicial={texto} />, raiz);
    void raiz.offsetHeight;
    const caixa = raiz.querySelector('textarea');
    if (!caixa) throw new Error('sem caixa');
    const tempos: number[] = [];
    for (let i = 0; i < vezes; i += 1) {
      caixa.setRangeText(String(i % 10), caixa.value.length, caixa.value.length, 'end');
      void raiz.offsetHeight;
      tempos.push(medir(() => caixa.dispatchEvent(new Event('input', { bubbles: true }))));
    }
    return tempos;
  } finally {
    options.debounceRendering = antes;
  }
}

function catalogo(n: number) {
  return lerCatalogo({
    version: 1,
    produtos: Array.from({ length: n }, (_, i) => ({
      id: `p${i}`,
      apelido: `produto-${i}`,
      nome: `Produto ${i}`,
      precoCentavos: 990 + i,
      tipoEntrega: i % 3 ? 'texto' : 'manual',
      modoEstoque: i % 2 ? 'itens' : 'contador',
      estoqueAtual: i % 7,
      painelIds: [],
    })),
  });
}

/** The products screen from a warm cache: render to first layout, `vezes` times. */
function tela(n: number, vezes: number): number[] {
  guardar(chaves.ksCatalogo('loja'), catalogo(n));
  guardar(chaves.ksPaineis('loja'), []);
  guardar(chaves.ksTop('loja', 365), {});
  const props = {
    assinatura: ASSINATURA_LOJA,
    pagina: { id: 'produtos', nome: 'Produtos', palavras: [] },
    secao: { id: 'compra', nome: 'Compra', icone: 'sacola' as const, paginas: [] },
    nomeBot: 'Loja',
    abrirPagina: () => undefined,
    recarregar: () => Promise.resolve(),
    navegar: () => undefined,
    encaixes: {},
  };
  const tempos: number[] = [];
  for (let i = 0; i < vezes; i += 1) {
    render(null, raiz);
    tempos.push(
      medir(() => {
        render(<Produtos {...props} />, raiz);
        void raiz.offsetHeight;
      }),
    );
  }
  return tempos;
}

(window as unknown as { bancadaLoja: unknown }).bancadaLoja = { dividir, teclas, tela };
