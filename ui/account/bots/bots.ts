import { plural } from '../../kit';
import type { RegistroAssinatura } from '../../core';

/** The one bot to open at once: exactly one listed subscription, and it is active. */
export function abrirDireto(listadas: readonly RegistroAssinatura[]): RegistroAssinatura | null {
  const [unica] = listadas;
  return listadas.length === 1 && unica?.assinatura.status === 'ativa' ? unica : null;
}

export function subtituloBots(n: number): string {
  return plural(n, '{n} bot na sua conta', '{n} bots na sua conta');
}
