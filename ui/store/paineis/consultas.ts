/** Panel rules reads, declared once. */
import { api, chaves, consulta, lerConsulta } from '../../core';
import { consultaPaineisLoja } from '../consultas';
import { lerRegras, type LeituraRegras } from './regras';

export const caminhoRegras = (assinatura: string, painel: string): string =>
  `/dashboard/${encodeURIComponent(assinatura)}/kora-store/paineis/${encodeURIComponent(painel)}/regras`;

/** GET …/kora-store/paineis/{painel}/regras: one panel's rules and their version. */
export const consultaRegrasPainel = consulta({
  chave: (assinatura: string, painel: string) => chaves.ksRegras(assinatura, painel),
  carregar: async (assinatura: string, painel: string): Promise<LeituraRegras> =>
    lerRegras(await api<unknown>('GET', caminhoRegras(assinatura, painel))),
  opcoes: { fresco: 0 },
});

/**
 * Every store panel's rules, by panel id: the service has no collective read,
 * so this reads the panel list and then each panel's rules.
 */
export const consultaRegrasTodos = consulta({
  chave: (assinatura: string) => chaves.ksRegrasTodos(assinatura),
  carregar: async (assinatura: string): Promise<Record<string, LeituraRegras>> => {
    const paineis = await lerConsulta(consultaPaineisLoja, assinatura);
    const lidas = await Promise.all(
      paineis.map(
        async (p) =>
          [p.id, lerRegras(await api<unknown>('GET', caminhoRegras(assinatura, p.id)))] as const,
      ),
    );
    return Object.fromEntries(lidas);
  },
  opcoes: { fresco: 0 },
});
