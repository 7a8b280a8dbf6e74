// Page script of bench/markdown.mjs: renders the message preview of a text and
// times it (parse + render + layout) inside the browser.
import { render } from 'preact';
import { analisar } from '../ui/discord/mensagem/markdown';
import { PreviaMensagem } from '../ui/discord/mensagem/Previa';

const raiz = document.createElement('div');
raiz.style.width = '760px';
document.body.append(raiz);

function pintar(texto: string): number {
  const t0 = performance.now();
  render(<PreviaMensagem nomeBot="Loja" conteudo={texto} />, raiz);
  // Forces style and layout so the figure includes what a keystroke costs on screen.
  void raiz.offsetHeight;
  return performance.now() - t0;
}

// The parser remembers lines it has seen; every run marks each line with the run
// and line number so every line is parsed afresh.
let rodada = 0;
function variar(texto: string): string {
  rodada += 1;
  const r = rodada.toString(36);
  return texto
    .split('\n')
    .map((l, k) => `${l} ${r}.${k}`)
    .join('\n');
}

/** Full preview from scratch, `vezes` times. */
function completo(texto: string, vezes: number): number[] {
  const tempos: number[] = [];
  for (let i = 0; i < vezes; i += 1) {
    render(null, raiz);
    tempos.push(pintar(variar(texto)));
  }
  return tempos;
}

/** The parser alone; batches of ten, as one parse is near the timer's resolution. */
function so(texto: string, vezes: number): number[] {
  const tempos: number[] = [];
  for (let i = 0; i < vezes; i += 1) {
    const lote = Array.from({ length: 10 }, () => variar(texto));
    const t0 = performance.now();
    for (const t of lote) analisar(t);
    tempos.push((performance.now() - t0) / lote.length);
  }
  return tempos;
}

/** One more character typed at the end, re-rendering the preview already on screen. */
function teclas(texto: string, vezes: number): number[] {
  render(null, raiz);
  pintar(texto);
  const tempos: number[] = [];
  for (let i = 0; i < vezes; i += 1)
    tempos.push(pintar(`${texto}${'abc'.repeat(i % 3 === 0 ? 0 : 1)}${i}`));
  return tempos;
}

declare global {
  interface Window {
    bancada: { completo: typeof completo; teclas: typeof teclas; so: typeof so };
  }
}
window.bancada = { completo, teclas, so };
