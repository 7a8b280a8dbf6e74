/** Reads the shell and every feature share. */
import { api } from './api';
import { listaDeAssinaturas, type RegistroAssinatura } from './assinatura';
import { chaves } from './chaves';
import { consulta } from './consulta';

/**
 * GET /dashboard/assinaturas: the signed-in user's bots, in the service's order,
 * malformed rows dropped. Entries mirrored by older versions hold the raw list,
 * so readers still pass what they get through `listaDeAssinaturas`.
 */
export const consultaAssinaturas = consulta({
  chave: () => chaves.assinaturas,
  carregar: async (): Promise<RegistroAssinatura[]> =>
    listaDeAssinaturas(await api<unknown>('GET', '/dashboard/assinaturas')),
});
