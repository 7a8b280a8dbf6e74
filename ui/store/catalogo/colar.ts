/**
 * The stock paste box: pasted text split into items. The items are the goods
 * themselves; they live only in the box's field state.
 */

export type Separador = 'linha' | 'virgula' | 'pontoVirgula';

export const SEPARADORES: readonly { valor: Separador; rotulo: string }[] = [
  { valor: 'linha', rotulo: 'Um por linha' },
  { valor: 'virgula', rotulo: 'Separados por vírgula' },
  { valor: 'pontoVirgula', rotulo: 'Separados por ;' },
];

/** Items one add may send. */
export const MAX_ITENS_POR_VEZ = 2000;
/** Largest .txt the box takes. */
export const MAX_ARQUIVO_BYTES = 2_000_000;

export const TEXTO_MAXIMO_ITENS = 'Mande no máximo 2000 por vez.';
export const TEXTO_ARQUIVO_GRANDE = 'O arquivo passa de 2 MB. Divida em partes.';

const PADROES: Readonly<Record<Separador, RegExp>> = {
  linha: /\r?\n|\r/,
  virgula: /\r?\n|\r|,/,
  pontoVirgula: /\r?\n|\r|;/,
};

/** Line breaks always split; commas or semicolons too when chosen. Pieces trimmed, empty ones dropped. */
export function separarItens(texto: string, separador: Separador): string[] {
  const itens: string[] = [];
  for (const pedaco of texto.split(PADROES[separador])) {
    const t = pedaco.trim();
    if (t !== '') itens.push(t);
  }
  return itens;
}

/** How many items the text holds (the box's count). */
export function contarItens(texto: string, separador: Separador): number {
  let n = 0;
  for (const pedaco of texto.split(PADROES[separador])) if (pedaco.trim() !== '') n++;
  return n;
}

/** A loaded file's text after the box's trimmed text, on a new line. */
export function juntarArquivo(caixa: string, arquivo: string): string {
  const antes = caixa.trim();
  return antes === '' ? arquivo : `${antes}\n${arquivo}`;
}

/** The check of an add: none, too many, or null when it may go. */
export function checarItens(quantos: number): string | null {
  if (quantos === 0) return 'Cole pelo menos um item.';
  if (quantos > MAX_ITENS_POR_VEZ) return TEXTO_MAXIMO_ITENS;
  return null;
}
