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

/** Whether a UTF-16 unit is white space as `String.prototype.trim` sees it. */
function branco(c: number): boolean {
  return (
    (c >= 9 && c <= 13) ||
    c === 32 ||
    c === 0xa0 ||
    c === 0x1680 ||
    (c >= 0x2000 && c <= 0x200a) ||
    c === 0x2028 ||
    c === 0x2029 ||
    c === 0x202f ||
    c === 0x205f ||
    c === 0x3000 ||
    c === 0xfeff
  );
}

const CODIGO_EXTRA: Readonly<Record<Separador, number>> = {
  linha: -1,
  virgula: 44,
  pontoVirgula: 59,
};

/**
 * How many items `separarItens` would give, in one pass without building them:
 * the box re-counts on every keystroke, on texts of up to 2 MB.
 */
export function contarItens(texto: string, separador: Separador): number {
  const extra = CODIGO_EXTRA[separador];
  let n = 0;
  let cheio = false;
  for (let i = 0; i < texto.length; i++) {
    const c = texto.charCodeAt(i);
    if (c === 10 || c === 13 || c === extra) {
      if (cheio) n++;
      cheio = false;
    } else if (!cheio && !branco(c)) {
      cheio = true;
    }
  }
  return cheio ? n + 1 : n;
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
