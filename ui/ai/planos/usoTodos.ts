/**
 * Every bot's usage at once, under one key of its own: read in parallel, a bot
 * whose read fails is left out. Kept apart from the single reads because its
 * argument is a list of ids.
 */
import { chaves, consulta } from '../../core';
import { FRESCO_USO_MS, lerUmUso } from './consultas';
import type { UsoBot } from './planos';

/** Every bot's usage read in parallel; a bot whose read fails is left out. */
export const consultaUsoTodos = consulta({
  chave: (ids: readonly string[]) => chaves.iaUsoTodos(ids),
  carregar: async (ids: readonly string[]): Promise<{ id: string; uso: UsoBot }[]> => {
    const lidos = await Promise.allSettled(ids.map((id) => lerUmUso(id)));
    return lidos.flatMap((r, i) =>
      r.status === 'fulfilled' && ids[i] !== undefined ? [{ id: ids[i], uso: r.value }] : [],
    );
  },
  opcoes: { fresco: FRESCO_USO_MS },
});
