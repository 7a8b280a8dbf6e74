/** Ticket reads, declared once. */
import { api, chaves, consulta } from '../../core';
import { lerTickets, type Ticket } from './regras';

export const caminhoAssinatura = (assinatura: string, resto: string): string =>
  `/dashboard/assinaturas/${encodeURIComponent(assinatura)}${resto}`;

/** GET …/paineis: every kind of panel (names in the ticket list). */
export const consultaPaineisTodos = consulta({
  chave: (assinatura: string) => chaves.tkPaineisTodos(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', caminhoAssinatura(assinatura, '/paineis')),
});

/** GET …/paineis, ticket panels only; read fresh on every use. */
export const consultaPaineisTicket = consulta({
  chave: (assinatura: string) => chaves.tkPaineis(assinatura),
  carregar: async (assinatura: string): Promise<Record<string, unknown>[]> => {
    const lista = await api<unknown>('GET', caminhoAssinatura(assinatura, '/paineis'));
    return (Array.isArray(lista) ? lista : []).filter(
      (p): p is Record<string, unknown> =>
        typeof p === 'object' && p !== null && (p as Record<string, unknown>).tipo === 'ticket',
    );
  },
  opcoes: { fresco: 0 },
});

/** GET …/tickets?ativos=false&limit=300, polled every 10 s. */
export const consultaTickets = consulta({
  chave: (assinatura: string) => chaves.tkLista(assinatura),
  carregar: async (assinatura: string): Promise<Ticket[]> =>
    lerTickets(
      await api<unknown>('GET', caminhoAssinatura(assinatura, '/tickets?ativos=false&limit=300')),
    ),
  opcoes: { intervalo: 10_000 },
});

/** GET …/tickets/numeros?dias={7,30,90}. */
export const consultaNumeros = consulta({
  chave: (assinatura: string, dias: string) => chaves.tkNumeros(assinatura, dias),
  carregar: (assinatura: string, dias: string) =>
    api<unknown>(
      'GET',
      caminhoAssinatura(assinatura, `/tickets/numeros?dias=${encodeURIComponent(dias)}`),
    ),
});
