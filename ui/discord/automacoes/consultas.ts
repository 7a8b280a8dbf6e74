/**
 * The automations screen's reads, declared once, and its writes. Every id reaches
 * the path through encodeURIComponent.
 */
import { api, apiComAviso, chaves, consulta, lerConsulta } from '../../core';
import { membros, texto } from '../../kit';
import { canalDeTexto, lerCanais, type Canal } from '../mensagem/servidor';
import {
  lerAutomacoes,
  lerBancosBloqueados,
  type Automacao,
  type BancosBloqueados,
  type TipoAutomacao,
} from './automacoes';

const base = (assinatura: string) => `/dashboard/assinaturas/${encodeURIComponent(assinatura)}`;

export const consultaAutomacoes = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.automacoes(assinatura),
  carregar: async (assinatura: string): Promise<Automacao[]> =>
    lerAutomacoes(await api<unknown>('GET', `${base(assinatura)}/automacoes`)),
});

/** The server's text channels and the service's note about them. */
export interface CanaisTexto {
  canais: Canal[];
  aviso: string | null;
}

/**
 * The same path and channel reader as the editor's pickers, kept under this
 * screen's own key because it also carries the service's note.
 */
export const consultaCanaisTexto = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.canais(assinatura),
  carregar: async (assinatura: string): Promise<CanaisTexto> => {
    const r = await apiComAviso<unknown>('GET', `${base(assinatura)}/canais`);
    const aviso = r.aviso ?? texto(membros(r.data).aviso);
    return {
      canais: lerCanais(r.data).filter((c) => canalDeTexto(c.tipo)),
      aviso: aviso && aviso.trim() !== '' ? aviso : null,
    };
  },
  opcoes: { fresco: 60_000 },
});

export const consultaBancosBloqueados = /* @__PURE__ */ consulta({
  chave: (assinatura: string) => chaves.bancosBloqueados(assinatura),
  carregar: async (assinatura: string): Promise<BancosBloqueados> =>
    lerBancosBloqueados(await api<unknown>('GET', `${base(assinatura)}/bancos-bloqueados`)),
  opcoes: { fresco: 0 },
});

/** One automation written whole, then the list read again. */
export async function salvarAutomacao(
  assinatura: string,
  kind: TipoAutomacao,
  enabled: boolean,
  config: Record<string, unknown>,
): Promise<void> {
  try {
    await api('PUT', `${base(assinatura)}/automacoes`, { kind, enabled, config });
  } finally {
    await lerConsulta(consultaAutomacoes, assinatura).catch(() => undefined);
  }
}

export async function salvarBancosBloqueados(
  assinatura: string,
  bloqueados: readonly string[],
): Promise<void> {
  await api('PUT', `${base(assinatura)}/bancos-bloqueados`, { bloqueados });
  await lerConsulta(consultaBancosBloqueados, assinatura).catch(() => undefined);
}
