/**
 * Money and period arithmetic of plans: everything in whole cents so sums and
 * multiples never drift, then back to reais for display.
 */

/** Reais → whole cents, rounded. */
export function centavos(reais: number): number {
  return Math.round(reais * 100);
}

/** `reais` × `vezes`, rounded to cents. */
export function vezes(reais: number, n: number): number {
  return Math.round(centavos(reais) * n) / 100;
}

/** A yearly plan charges this many monthly prices… */
export const MESES_PAGOS_ANUAL = 10;
/** …for this many months. */
export const MESES_ANUAL = 12;
/** The advertised saving of yearly billing, in percent. */
export const ECONOMIA_ANUAL = Math.round((1 - MESES_PAGOS_ANUAL / MESES_ANUAL) * 100);
/** Days a new plan lasts: monthly and yearly. */
export const DIAS_MENSAL = 30;
export const DIAS_ANUAL = 360;
/** Renewal periods offered to monthly plans. */
export const PERIODOS_MENSAIS = [1, 3, 6, 12] as const;

/** The figures of a yearly plan from its monthly price p, each rounded to cents. */
export interface ValoresAnual {
  /** p × 10: what is charged. */
  total: number;
  /** total ÷ 12: the monthly price shown. */
  porMes: number;
  /** p × 12: the undiscounted line. */
  cheio: number;
  /** p × 2: the discount line. */
  desconto: number;
}

export function valoresAnual(p: number): ValoresAnual {
  const total = vezes(p, MESES_PAGOS_ANUAL);
  return {
    total,
    porMes: Math.round(centavos(total) / MESES_ANUAL) / 100,
    cheio: vezes(p, MESES_ANUAL),
    desconto: vezes(p, MESES_ANUAL - MESES_PAGOS_ANUAL),
  };
}

/**
 * Adds calendar months to a local date. A day the target month lacks clamps to
 * its last day (31/01 + 1 month = 28/02 or 29/02) instead of spilling over.
 */
export function somarMeses(de: Date, meses: number): Date {
  const alvo = de.getMonth() + meses;
  const ano = de.getFullYear() + Math.floor(alvo / 12);
  const mes = ((alvo % 12) + 12) % 12;
  const ultimo = new Date(ano, mes + 1, 0).getDate();
  const d = new Date(de.getTime());
  d.setFullYear(ano, mes, Math.min(de.getDate(), ultimo));
  return d;
}

/** Adds whole local days (calendar days, so a DST change does not shift the date). */
export function somarDias(de: Date, dias: number): Date {
  const d = new Date(de.getTime());
  d.setDate(d.getDate() + dias);
  return d;
}
