/** Reads the shell and every feature share. */
import { api } from './api';
import { chaves } from './chaves';
import { consulta } from './consulta';

/** GET /dashboard/assinaturas: the signed-in user's bots, kept as served (read by `listaDeAssinaturas`). */
export const consultaAssinaturas = consulta({
  chave: () => chaves.assinaturas,
  carregar: () => api<unknown>('GET', '/dashboard/assinaturas'),
});
