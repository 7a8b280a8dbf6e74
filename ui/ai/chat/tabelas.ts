/**
 * Pipe tables of an answer, found by a pass over its lines beside the message
 * parser: a "|…|" line followed by a separator of dashes opens a table, and the
 * following "|…|" lines are its rows. Never inside a code fence.
 */

export type Bloco =
  { t: 'texto'; texto: string } | { t: 'tabela'; cabecalho: string[]; linhas: string[][] };

const SEPARADOR = /^\|?\s*:?-{2,}:?\s*(\|\s*:?-{2,}:?\s*)*\|?$/;
const ehCerca = (l: string) => l.trimStart().startsWith('```');
const ehLinhaTabela = (l: string) => {
  const t = l.trim();
  return t.length >= 2 && t.startsWith('|') && t.endsWith('|');
};

/** The cells of a "|a|b|" line (an escaped "\|" stays inside its cell). */
export function celulas(linha: string): string[] {
  const t = linha.trim().slice(1, -1);
  const saida: string[] = [];
  let atual = '';
  for (let i = 0; i < t.length; i += 1) {
    const c = t[i];
    if (c === '\\' && t[i + 1] === '|') {
      atual += '|';
      i += 1;
    } else if (c === '|') {
      saida.push(atual.trim());
      atual = '';
    } else {
      atual += c;
    }
  }
  saida.push(atual.trim());
  return saida;
}

function ajustar(linha: string[], n: number): string[] {
  if (linha.length >= n) return linha.slice(0, n);
  return [...linha, ...Array.from({ length: n - linha.length }, () => '')];
}

/** The answer split into text runs and tables, in order. */
export function separarTabelas(texto: string): Bloco[] {
  const ls = texto.split('\n');
  const blocos: Bloco[] = [];
  let run: string[] = [];
  let cerca = false;
  const fechar = () => {
    if (run.length > 0) blocos.push({ t: 'texto', texto: run.join('\n') });
    run = [];
  };
  for (let i = 0; i < ls.length; i += 1) {
    const l = ls[i] ?? '';
    if (ehCerca(l)) {
      cerca = !cerca;
      run.push(l);
      continue;
    }
    const prox = ls[i + 1];
    if (!cerca && ehLinhaTabela(l) && prox !== undefined && SEPARADOR.test(prox.trim())) {
      fechar();
      const cabecalho = celulas(l);
      const linhas: string[][] = [];
      let j = i + 2;
      for (; j < ls.length && ehLinhaTabela(ls[j] ?? ''); j += 1) {
        linhas.push(ajustar(celulas(ls[j] ?? ''), cabecalho.length));
      }
      blocos.push({ t: 'tabela', cabecalho, linhas });
      i = j - 1;
      continue;
    }
    run.push(l);
  }
  fechar();
  return blocos;
}
