/**
 * The store settings record (cart and checkout): its reading, the defaults of
 * its switches and its one writer (`version` plus only the changed settings).
 */
import { api, ErroApi, invalidarConsulta, lerConsulta } from '../../core';
import { membros, numeroFinito } from '../../kit/json';
import { consultaConfigLoja } from '../consultas';

export interface ConfigLoja {
  version: number;
  /** The version the bot has applied (missing = 0). */
  aplicado_version: number;
  /** Where carts open now, when `abertura_modo` is not set. */
  abertura_modo_efetivo: string | null;
  config: Record<string, unknown>;
}

export function lerConfigLoja(v: unknown): ConfigLoja {
  const m = membros(v);
  return {
    version: Math.trunc(numeroFinito(m.version) ?? 0),
    aplicado_version: Math.trunc(numeroFinito(m.aplicado_version) ?? 0),
    abertura_modo_efetivo:
      typeof m.abertura_modo_efetivo === 'string' ? m.abertura_modo_efetivo : null,
    config: membros(m.config),
  };
}

/** The bot has not yet applied the last saved version. */
export function aguardandoBot(c: ConfigLoja): boolean {
  return c.aplicado_version < c.version;
}

export const AVISO_APLICACAO = 'Salvo. O bot aplica sozinho quando estiver ligado.';

export type ModoAbertura = 'topico' | 'canal';

const MODOS: readonly string[] = ['topico', 'canal'];

/** Where carts open: `abertura_modo`, else the effective mode, else `canal`. */
export function modoAbertura(c: ConfigLoja): ModoAbertura {
  for (const v of [c.config.abertura_modo, c.abertura_modo_efetivo])
    if (typeof v === 'string' && MODOS.includes(v)) return v as ModoAbertura;
  return 'canal';
}

/** The store switches; sales are on unless explicitly off, the others off unless on. */
export type CampoInterruptor =
  | 'sistema_vendas_ativo'
  | 'botao_duvida_ativo'
  | 'termos_ativo'
  | 'repostagem_ativo'
  | 'comandos_publicos';

export function interruptorLigado(c: ConfigLoja, campo: CampoInterruptor): boolean {
  return campo === 'sistema_vendas_ativo' ? c.config[campo] !== false : c.config[campo] === true;
}

/** Name and hint of each switch, the same on every page that offers it. */
export const INTERRUPTORES: Record<CampoInterruptor, { nome: string; dica: string }> = {
  sistema_vendas_ativo: { nome: 'Vendas ligadas', dica: 'Desligado, ninguém abre carrinho novo.' },
  termos_ativo: {
    nome: 'Termos antes de pagar',
    dica: 'O cliente lê os termos e clica em Aceitar antes do PIX.',
  },
  botao_duvida_ativo: {
    nome: 'Botão de dúvida no carrinho',
    dica: 'Chama a equipe dentro do carrinho.',
  },
  repostagem_ativo: { nome: 'Repostar painéis sozinho', dica: 'Mantém o painel no fim do canal.' },
  comandos_publicos: {
    nome: 'Comandos públicos',
    dica: 'Qualquer membro vê os comandos da loja.',
  },
};

export const TEXTO_SWITCH_CONFLITO = 'Alguém salvou antes. Recarreguei — tente de novo.';
/** The 409 sentence of the store's other settings (open mode, deadlines, panel rules). */
export { TEXTO_LOJA_MUDOU as TEXTO_LOJA_CONFLITO } from '../paineis/escritas';

/**
 * PUT the changed settings under the version read. A 409 fails with the caller's
 * sentence; every attempt marks the record stale and reads it again.
 */
export async function gravarConfigLoja(
  assinatura: string,
  version: number,
  mudancas: Record<string, unknown>,
  textoConflito: string,
): Promise<void> {
  try {
    await api('PUT', `/dashboard/${encodeURIComponent(assinatura)}/kora-store/config`, {
      version,
      ...mudancas,
    });
  } catch (e) {
    if (e instanceof ErroApi && e.status === 409) throw new Error(textoConflito, { cause: e });
    throw e;
  } finally {
    invalidarConsulta(consultaConfigLoja, assinatura);
    await lerConsulta(consultaConfigLoja, assinatura).catch(() => undefined);
  }
}
