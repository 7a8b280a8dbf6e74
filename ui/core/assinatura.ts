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
  [membro: string]: unknown;
}

export interface RegistroAssinatura {
  assinatura: { id: string; status?: string; [membro: string]: unknown };
  bot?: {
    nome_bot?: string | null;
    avatar_data?: string | null;
    features?: { sistemas?: unknown; [membro: string]: unknown } | null;
    [membro: string]: unknown;
  } | null;
  guild?: Guild | null;
  is_owner?: boolean;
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
