/**
 * Readers for JSON of unknown shape (service answers, host events): each takes
 * any value and answers the type asked for, or an empty stand-in.
 */

/** A plain object (not an array), else null. */
export function objeto(v: unknown): Record<string, unknown> | null {
  return typeof v === 'object' && v !== null && !Array.isArray(v)
    ? (v as Record<string, unknown>)
    : null;
}

/** A plain object, else an empty one: for reading members that may be missing. */
export function membros(v: unknown): Record<string, unknown> {
  return objeto(v) ?? {};
}

/** A string, else undefined. */
export function texto(v: unknown): string | undefined {
  return typeof v === 'string' ? v : undefined;
}

/** A finite number, else null. */
export function numeroFinito(v: unknown): number | null {
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
}

/** Whether two JSON values are the same: members compared whatever their order. */
export function mesmoJson(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (Array.isArray(a) || Array.isArray(b)) {
    return (
      Array.isArray(a) &&
      Array.isArray(b) &&
      a.length === b.length &&
      a.every((x, i) => mesmoJson(x, b[i]))
    );
  }
  const oa = objeto(a);
  const ob = objeto(b);
  if (!oa || !ob) return false;
  const ka = Object.keys(oa).filter((k) => oa[k] !== undefined);
  const kb = Object.keys(ob).filter((k) => ob[k] !== undefined);
  return ka.length === kb.length && ka.every((k) => k in ob && mesmoJson(oa[k], ob[k]));
}
