/**
 * Verification rules with no screen attached: the panel part order, the save body,
 * the structural compare of the working copy, account ages, the batch run and the
 * delete-all word.
 */
import { membros } from '../../kit';

export type ParteVerificacao = 'titulo' | 'texto' | 'banner' | 'botao';
export const ORDEM_USUAL_VERIFICACAO: readonly ParteVerificacao[] = [
  'titulo',
  'texto',
  'banner',
  'botao',
];

export const PADROES = {
  titulo: 'Verifique-se',
  descricao: 'Autorize para verificar sua conta.',
  botao: 'Verificar com Discord',
  emojiBotao: '🛡️',
  sucesso: 'Sua conta foi verificada com segurança.',
  cor: '#A855F7',
  rodape: 'A autorização é feita pela página oficial do Discord.',
} as const;

/**
 * Repeats and unknown names go; each missing part is inserted at its usual index
 * (at the end when the list is shorter than that).
 */
export function normalizarOrdemVerificacao(ordem: unknown): ParteVerificacao[] {
  const saida: ParteVerificacao[] = [];
  if (Array.isArray(ordem))
    for (const p of ordem)
      if (
        (ORDEM_USUAL_VERIFICACAO as readonly unknown[]).includes(p) &&
        !saida.includes(p as ParteVerificacao)
      )
        saida.push(p as ParteVerificacao);
  ORDEM_USUAL_VERIFICACAO.forEach((parte, i) => {
    if (!saida.includes(parte)) saida.splice(Math.min(i, saida.length), 0, parte);
  });
  return saida;
}

/** The fields whose difference makes the working copy "changed". */
export const CAMPOS_EDITAVEIS = [
  'enabled',
  'verified_role_id',
  'welcome_role_ids',
  'panel_order',
  'log_channel_id',
  'panel_title',
  'panel_description',
  'panel_color',
  'panel_emoji',
  'panel_image_url',
  'panel_thumbnail_url',
  'button_label',
  'button_emoji',
  'success_message',
  'min_account_age_days',
] as const;
export type CampoEditavel = (typeof CAMPOS_EDITAVEIS)[number];

export type AjustesOauth = Record<string, unknown>;

/** Canonical JSON: object keys sorted, absent as null. */
function canonico(v: unknown): string {
  if (v === undefined || v === null) return 'null';
  if (Array.isArray(v)) return `[${v.map(canonico).join(',')}]`;
  if (typeof v === 'object') {
    const o = v as Record<string, unknown>;
    return `{${Object.keys(o)
      .sort()
      .map((k) => `${JSON.stringify(k)}:${canonico(o[k])}`)
      .join(',')}}`;
  }
  return JSON.stringify(v);
}

export const igual = (a: unknown, b: unknown): boolean => canonico(a) === canonico(b);

/** The editable fields in which `copia` differs from `servico`. */
export function camposMudados(copia: AjustesOauth, servico: AjustesOauth): CampoEditavel[] {
  return CAMPOS_EDITAVEIS.filter((k) => !igual(copia[k], servico[k]));
}

/** Changed: a typed secret, or any editable field differs. */
export function mudou(copia: AjustesOauth | null, servico: AjustesOauth, segredo = ''): boolean {
  return segredo !== '' || (copia !== null && camposMudados(copia, servico).length > 0);
}

/**
 * The working copy after the service's copy is read again: the fields the old working
 * copy had changed are laid over the fresh copy; the rest take the fresh values.
 */
export function sobrepor(
  copia: AjustesOauth,
  antigo: AjustesOauth,
  fresco: AjustesOauth,
): AjustesOauth {
  const saida: AjustesOauth = { ...fresco };
  for (const k of camposMudados(copia, antigo)) saida[k] = copia[k];
  return saida;
}

const aparado = (v: unknown): string | null => {
  const t = typeof v === 'string' ? v.trim() : '';
  return t === '' ? null : t;
};
const minimo2 = (v: unknown, padrao: string): string => {
  const t = typeof v === 'string' ? v.trim() : '';
  return [...t].length < 2 ? padrao : t;
};

export function idadeMinima(v: unknown): number {
  const n = typeof v === 'number' ? v : Number(v);
  if (!Number.isFinite(n)) return 0;
  return Math.min(365, Math.max(0, Math.round(n)));
}

/** The PUT body from a copy; a typed secret replaces the stored one. */
export function corpoSalvar(c: AjustesOauth, segredo = ''): Record<string, unknown> {
  const extras = [
    ...new Set(
      (Array.isArray(c.welcome_role_ids) ? c.welcome_role_ids : []).filter(
        (x): x is string => typeof x === 'string' && x !== '',
      ),
    ),
  ];
  const cor = typeof c.panel_color === 'string' ? c.panel_color.trim().toUpperCase() : '';
  const s = segredo.trim();
  return {
    enabled: c.enabled === true,
    verified_role_id: aparado(c.verified_role_id),
    welcome_role_id: extras[0] ?? null,
    welcome_role_ids: extras,
    panel_order: normalizarOrdemVerificacao(c.panel_order),
    log_channel_id: aparado(c.log_channel_id),
    panel_title: minimo2(c.panel_title, PADROES.titulo),
    panel_description: minimo2(c.panel_description, PADROES.descricao),
    panel_color: cor === '' || cor === PADROES.cor ? null : cor,
    panel_emoji: aparado(c.panel_emoji),
    panel_image_url: aparado(c.panel_image_url),
    panel_thumbnail_url: aparado(c.panel_thumbnail_url),
    button_label: aparado(c.button_label),
    button_emoji: aparado(c.button_emoji),
    success_message: aparado(c.success_message),
    min_account_age_days: idadeMinima(c.min_account_age_days),
    ...(s !== ''
      ? { client_secret_action: 'replace', client_secret: s }
      : { client_secret_action: 'keep' }),
  };
}

const pl = (n: number, um: string, varios: string) => `${n} ${n === 1 ? um : varios}`;

/** Age of an account or a stay, from days. */
export function idade(dias: number): string {
  if (dias < 1) return 'menos de 1 dia';
  if (dias < 31) return pl(Math.floor(dias), 'dia', 'dias');
  const meses = Math.floor(dias / 30.4);
  if (meses < 12) return pl(meses, 'mês', 'meses');
  // 364.8 days already make 12 months but not a whole 365.25-day year: never "0 anos".
  return pl(Math.max(1, Math.floor(dias / 365.25)), 'ano', 'anos');
}

/** Typed EXCLUIR, trimmed and upper-cased. */
export const confirmaExcluir = (t: string): boolean => t.trim().toUpperCase() === 'EXCLUIR';

export interface RespostaLote {
  sucesso: number;
  falhas: number;
  revogados: number;
  proximoCursor: string | null;
  rateLimited: boolean;
}

export function lerLote(v: unknown): RespostaLote {
  const o = membros(v);
  const n = (x: unknown) => (typeof x === 'number' && Number.isFinite(x) ? x : 0);
  const c = o.proximo_cursor;
  const cursor = typeof c === 'number' ? String(c) : typeof c === 'string' && c !== '' ? c : null;
  return {
    sucesso: n(o.sucesso),
    falhas: n(o.falhas),
    revogados: n(o.revogados),
    proximoCursor: cursor,
    rateLimited: o.rate_limited === true,
  };
}

export interface Totais {
  sucesso: number;
  falhas: number;
  revogados: number;
  rateLimited: boolean;
  lotes: number;
}

export const MAX_LOTES = 200;

/**
 * Runs batches: each with the previous answer's cursor (none first), at most 200,
 * until the cursor is empty or the answer is rate-limited. A failure rejects with
 * the totals so far attached (`totais` on the error).
 */
export async function rodarLotes(
  enviar: (cursor: string | null) => Promise<unknown>,
): Promise<Totais> {
  const tot: Totais = { sucesso: 0, falhas: 0, revogados: 0, rateLimited: false, lotes: 0 };
  let cursor: string | null = null;
  while (tot.lotes < MAX_LOTES) {
    let r: RespostaLote;
    try {
      r = lerLote(await enviar(cursor));
    } catch (e) {
      throw Object.assign(e instanceof Error ? e : new Error(String(e)), { totais: { ...tot } });
    }
    tot.lotes += 1;
    tot.sucesso += r.sucesso;
    tot.falhas += r.falhas;
    tot.revogados += r.revogados;
    tot.rateLimited = r.rateLimited;
    if (r.rateLimited || r.proximoCursor === null) break;
    cursor = r.proximoCursor;
  }
  return tot;
}

export const PAUSA_DISCORD =
  ' O Discord pediu uma pausa: tente de novo daqui a pouco pra continuar.';

/** "{a} pessoas voltaram, {b} falhas e {c} autorizações revogadas." plus the pause text. */
export function frasePuxada(t: Pick<Totais, 'sucesso' | 'falhas' | 'revogados' | 'rateLimited'>) {
  let f = t.sucesso === 1 ? '1 pessoa voltou' : `${t.sucesso} pessoas voltaram`;
  f += t.falhas === 1 ? ', 1 falha' : `, ${t.falhas} falhas`;
  f += t.revogados === 1 ? ' e 1 autorização revogada' : ` e ${t.revogados} autorizações revogadas`;
  f += '.';
  if (t.rateLimited) f += PAUSA_DISCORD;
  return f;
}
