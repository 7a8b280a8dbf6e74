/** Money fields of the store: integer cents on the wire, "19,90" in the fields. */

/**
 * Reads a typed amount as cents: every "." dropped (thousands separator), the first
 * "," as the decimal point. Blank or anything that is not a finite number is null.
 */
export function lerCentavos(texto: string): number | null {
  const limpo = texto.trim().replaceAll('.', '').replace(',', '.');
  if (limpo === '') return null;
  const n = Number(limpo);
  return Number.isFinite(n) ? Math.round(n * 100) : null;
}

/** Cents as a field shows them: two decimals, a comma, no grouping; 0 or null empty. */
export function centavosNoCampo(centavos: number | null | undefined): string {
  if (!centavos) return '';
  return (centavos / 100).toFixed(2).replace('.', ',');
}
