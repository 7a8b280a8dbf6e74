import { api, chaves, consulta } from '../../core';
import { lerFeatures, lerPlanos, type Features, type Plano } from './catalogo';

/** The catalogue changes rarely: read again after 10 minutes. */
export const FRESCO_CATALOGO_MS = 10 * 60_000;

export const consultaFeatures = consulta({
  chave: () => chaves.catalogoFeatures,
  carregar: async (): Promise<Features> =>
    lerFeatures(await api<unknown>('GET', '/catalogo/features')),
  opcoes: { fresco: FRESCO_CATALOGO_MS },
});

export const consultaPlanos = consulta({
  chave: () => chaves.catalogoPlanos,
  carregar: async (): Promise<Plano[]> => lerPlanos(await api<unknown>('GET', '/catalogo/planos')),
  opcoes: { fresco: FRESCO_CATALOGO_MS },
});
