/**
 * The members of a subscription record (GET /dashboard/assinaturas) that the
 * navigation, the notices watcher and the bot frame read. Everything is optional
 * because the service may leave any of it out.
 */
export interface Guild {
  token_configurado?: boolean;
  token_status?: string | null;
  bot_status?: string | null;
  guild_id?: string | null;
  guild_name?: string | null;
  /** State of the bot's hosting process; `running` while up but not yet on Discord. */
  square_last_status?: string | null;
  membros_total?: number | null;
  [membro: string]: unknown;
}

/** Periodicity of a plan: `mensal` or `anual`. */
export type Periodicidade = 'mensal' | 'anual';

/** AI message allowance of the bot's plan. */
export interface MensagensIa {
  /** `acabando` (running low), `esgotada` (used up), other. */
  estado?: string | null;
  /** What happens when used up; `chaves` = the owner's own AI keys take over. */
  quando_acabar?: string | null;
  [membro: string]: unknown;
}

export interface RegistroAssinatura {
  assinatura: {
    id: string;
    /** `pendente` (PIX not paid yet), `ativa`, `inadimplente` (overdue); anything else is expired. */
    status?: string;
    created_at?: string | null;
    /** Next due date. */
    proximo_faturamento?: string | null;
    /** `mensal` or `anual` (`Periodicidade`); kept open to what the service sends. */
    periodicidade?: string | null;
    /** Monthly price in reais. */
    valor_mensal?: number | null;
    [membro: string]: unknown;
  };
  bot?: {
    nome_bot?: string | null;
    avatar_data?: string | null;
    features?: { sistemas?: unknown; adicionais?: unknown; [membro: string]: unknown } | null;
    /** The AI assistant is on unless this is explicitly false. */
    ia_enabled?: boolean | null;
    /** AI plan slug; `ia-incluido` when absent. */
    motor_ia?: string | null;
    [membro: string]: unknown;
  } | null;
  guild?: Guild | null;
  ia_mensagens?: MensagensIa | null;
  is_owner?: boolean;
  /** The service's staff opened a customer's bot. */
  suporte?: boolean;
  [membro: string]: unknown;
}

/** Whether the signed-in user owns the bot: `is_owner` false marks a team member; absent means owner. */
export function ehDono(a: RegistroAssinatura): boolean {
  return a.is_owner !== false;
}

/** The bot's name, or "Bot sem nome". */
export function nomeDoBot(a: RegistroAssinatura | null | undefined): string {
  const nome = a?.bot?.nome_bot;
  return typeof nome === 'string' && nome.trim() !== '' ? nome : 'Bot sem nome';
}

/** System slugs of the subscription's bot. */
export function sistemasDe(a: RegistroAssinatura | null | undefined): string[] {
  const s = a?.bot?.features?.sistemas;
  return Array.isArray(s) ? s.filter((x): x is string => typeof x === 'string') : [];
}

/** The list answer as records with an id, dropping anything malformed. */
export function listaDeAssinaturas(valor: unknown): RegistroAssinatura[] {
  if (!Array.isArray(valor)) return [];
  return valor.filter(
    (a): a is RegistroAssinatura =>
      typeof a === 'object' &&
      a !== null &&
      typeof (a as RegistroAssinatura).assinatura === 'object' &&
      (a as RegistroAssinatura).assinatura !== null &&
      typeof (a as RegistroAssinatura).assinatura.id === 'string',
  );
}

const ROTULOS_SISTEMA: Readonly<Record<string, string>> = {
  'sis-vendas': 'Carrinho',
  'sis-tickets': 'Tickets',
  'sis-robux': 'Robux',
  'sis-oauth2': 'OAuth2',
};

/** "Robux + Tickets"; an unknown slug shows unchanged; "Bot" without systems. */
export function rotuloSistemas(a: RegistroAssinatura | null | undefined): string {
  const s = sistemasDe(a);
  return s.length === 0 ? 'Bot' : s.map((x) => ROTULOS_SISTEMA[x] ?? x).join(' + ');
}
