/**
 * Panel rules: what a panel overrides of the store's cart settings. Read with
 * their own `version`; every change sends that version and only what changed.
 */
import { membros, numeroFinito, texto } from '../../kit/json';

export interface RegrasPainel {
  ocultar_esgotados: boolean;
  /** Takes part in the store's automatic reposting; absent counts as on. */
  repostar: boolean;
  pos_pagamento: string;
  categoria_carrinho_id: string | null;
  canal_logs_id: string | null;
  carrinho_expira_min: number | null;
  pagamento_expira_min: number | null;
  adicionais_ids: string[];
}

export interface LeituraRegras {
  version: number;
  regras: RegrasPainel;
}

const idOuNulo = (v: unknown): string | null => {
  const t = texto(v)?.trim();
  return t ? t : null;
};
const minutosOuNulo = (v: unknown): number | null => {
  const n = numeroFinito(v);
  return n === null ? null : Math.trunc(n);
};

export function lerRegras(v: unknown): LeituraRegras {
  const m = membros(v);
  const r = membros(m.regras);
  return {
    version: Math.trunc(numeroFinito(m.version) ?? 0),
    regras: {
      ocultar_esgotados: r.ocultar_esgotados === true,
      repostar: r.repostar !== false,
      pos_pagamento: texto(r.pos_pagamento) ?? 'dm',
      categoria_carrinho_id: idOuNulo(r.categoria_carrinho_id),
      canal_logs_id: idOuNulo(r.canal_logs_id),
      carrinho_expira_min: minutosOuNulo(r.carrinho_expira_min),
      pagamento_expira_min: minutosOuNulo(r.pagamento_expira_min),
      adicionais_ids: Array.isArray(r.adicionais_ids)
        ? r.adicionais_ids.filter((x): x is string => typeof x === 'string')
        : [],
    },
  };
}

/** Whether any of the "Avançado" settings is set (the closed section shows "mudado"). */
export function avancadoMudado(r: RegrasPainel): boolean {
  return (
    r.categoria_carrinho_id !== null ||
    r.canal_logs_id !== null ||
    r.carrinho_expira_min !== null ||
    r.pagamento_expira_min !== null
  );
}

/** Deadlines are whole minutes from 1 to 7 days. */
export const PRAZO_MAXIMO_MIN = 10_080;
export const TEXTO_PRAZO_INVALIDO = 'O prazo vai de 1 minuto a 7 dias (10080 minutos).';

/** Store deadlines when the store has none of its own. */
export const PRAZO_CARRINHO_PADRAO = 30;
export const PRAZO_PIX_PADRAO = 15;

/**
 * A panel deadline box: empty means "follow the store" (null); otherwise a whole
 * number of minutes from 1 to 10080, else the refusal sentence.
 */
export function lerPrazo(caixa: string): { valor: number | null } | { erro: string } {
  const t = caixa.trim();
  if (t === '') return { valor: null };
  if (!/^\d+$/.test(t)) return { erro: TEXTO_PRAZO_INVALIDO };
  const n = Number(t);
  return n >= 1 && n <= PRAZO_MAXIMO_MIN ? { valor: n } : { erro: TEXTO_PRAZO_INVALIDO };
}

/**
 * The line under the store's reposting switch: which panels stay out of it.
 * `nomes` are the display names of the panels whose rules say `repostar` false.
 */
export function linhaRepostar(nomesDeFora: readonly string[]): string {
  const inicio = nomesDeFora.length
    ? `Vale pra todos menos: ${nomesDeFora.join(', ')}.`
    : 'Vale pra todos os painéis.';
  return `${inicio} Pra deixar um painel de fora, abra ele › Opções.`;
}
