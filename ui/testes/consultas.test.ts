/**
 * Every declared read (each `consultas.ts` of the tree): its own cache key, and
 * every id reaching the service path encoded.
 */
import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../core/ponte', () => import('./servicoFalso'));

import type { Consulta } from '../core';
import { limpar } from '../core/cache';
import { servico } from './servicoFalso';

type Qualquer = Consulta<readonly string[], unknown>;

function ehConsulta(v: unknown): v is Qualquer {
  return (
    typeof v === 'object' &&
    v !== null &&
    typeof (v as Qualquer).chave === 'function' &&
    typeof (v as Qualquer).carregar === 'function'
  );
}

const modulos = import.meta.glob<Record<string, unknown>>('../**/consultas.ts', { eager: true });
const declaradas: [string, Qualquer][] = Object.entries(modulos).flatMap(([arquivo, m]) =>
  Object.entries(m)
    .filter((e): e is [string, Qualquer] => ehConsulta(e[1]))
    .map(([nome, c]): [string, Qualquer] => [`${arquivo}: ${nome}`, c]),
);

// An id that would change the path if it went in raw.
const ID = 'a/b?c#d';
const argsDe = (c: Qualquer) => Array.from({ length: c.carregar.length }, () => ID);

beforeEach(() => {
  limpar();
  servico.reiniciar();
});

describe('declared reads', () => {
  it('the tree declares some', () => {
    expect(declaradas.length).toBeGreaterThanOrEqual(6);
  });

  it('no two share a key, and an id is part of its key', () => {
    const chaves = declaradas.map(([, c]) => c.chave(...argsDe(c)));
    expect(new Set(chaves).size).toBe(chaves.length);
    for (const [nome, c] of declaradas) {
      if (c.carregar.length > 0) expect(c.chave(...argsDe(c)), nome).toContain(ID);
    }
  });

  it.each(declaradas)('%s encodes its ids in the path', async (_nome, c) => {
    await c.carregar(...argsDe(c)).catch(() => undefined);
    expect(servico.chamadas).toHaveLength(1);
    const { caminho } = servico.chamadas[0] ?? { caminho: '' };
    expect(caminho).not.toContain(ID);
    if (c.carregar.length > 0) expect(caminho).toContain(encodeURIComponent(ID));
  });
});
