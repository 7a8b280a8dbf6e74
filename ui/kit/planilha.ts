// Spreadsheet files written for the user ("Baixar planilha"): semicolon-separated
// values that spreadsheet programs set to pt-BR open straight into columns.

/** A cell: text as given, numbers with a decimal comma, null/undefined empty. */
export type Celula = string | number | null | undefined;

const BOM = '\uFEFF';

/**
 * Text that a spreadsheet program would read as a formula (or a command in some
 * programs) starts with one of these. Such a cell gets a leading "'" so it stays
 * text; cells written from numbers never do.
 */
const INICIO_DE_FORMULA = /^[=+\-@\t\r]/;

/** One cell, always quoted, inner quotes doubled. */
export function celulaPlanilha(c: Celula): string {
  let texto: string;
  if (typeof c === 'number') {
    texto = Number.isFinite(c) ? String(c).replace('.', ',') : '';
  } else if (typeof c === 'string') {
    texto = INICIO_DE_FORMULA.test(c) ? `'${c}` : c;
  } else {
    texto = '';
  }
  return `"${texto.replaceAll('"', '""')}"`;
}

/** The whole file: byte-order mark, header line, then one line per row, separated by LF. */
export function gerarPlanilha(
  colunas: readonly string[],
  linhas: readonly (readonly Celula[])[],
): string {
  const partes = [colunas, ...linhas].map((l) => l.map(celulaPlanilha).join(';'));
  return BOM + partes.join('\n');
}

/**
 * Hands a file to the window as a download under `nome`. The desktop host saves
 * downloads of the app's own page to the Downloads folder.
 */
export function baixarArquivo(nome: string, conteudo: string, tipo: string): void {
  const url = URL.createObjectURL(new Blob([conteudo], { type: tipo }));
  const a = document.createElement('a');
  a.href = url;
  a.download = nome;
  a.rel = 'noopener';
  a.style.display = 'none';
  document.body.append(a);
  a.click();
  a.remove();
  // The download has read the blob once the click's task ends; give it a moment more.
  setTimeout(() => URL.revokeObjectURL(url), 30_000);
}

/** Writes the rows as "{nome}.csv". */
export function baixarPlanilha(
  nome: string,
  colunas: readonly string[],
  linhas: readonly (readonly Celula[])[],
): void {
  baixarArquivo(`${nome}.csv`, gerarPlanilha(colunas, linhas), 'text/csv;charset=utf-8');
}
