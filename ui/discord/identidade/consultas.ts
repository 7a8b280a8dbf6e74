/** The reads of the bot's identity screens, and the path builder of their writes. */
import { api, chaves, consulta } from '../../core';

/** `/dashboard/assinaturas/{assinatura}/{resto}`, the id encoded. */
export function caminhoBot(assinatura: string, resto: string): string {
  return `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/${resto}`;
}

/** GET …/confianca: the trusted users. */
export const consultaConfianca = consulta({
  chave: (assinatura: string) => chaves.confianca(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', caminhoBot(assinatura, 'confianca')),
});

/** GET …/moderadores: people the bot treats as admins. */
export const consultaModeradores = consulta({
  chave: (assinatura: string) => chaves.moderadores(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', caminhoBot(assinatura, 'moderadores')),
});

/** GET …/comandos: the slash commands and the names switched off, always read fresh. */
export const consultaComandos = consulta({
  chave: (assinatura: string) => chaves.comandos(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', caminhoBot(assinatura, 'comandos')),
  opcoes: { fresco: 0 },
});
