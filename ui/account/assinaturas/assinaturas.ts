/**
 * Rules derived from the subscription record: status words, which subscriptions
 * are listed and in which order, their removal badges, what needs the owner and
 * whether the AI allowance is running low. All pure; `agora` is epoch ms.
 */
import { lerData, plural } from '../../kit';
import { sistemasDe, type RegistroAssinatura } from '../../core';

const MINUTO = 60_000;
const HORA = 60 * MINUTO;
const DIA = 24 * HORA;

/** Pending purchases leave the list this long after creation. */
export const PRAZO_PENDENTE_MS = HORA;
/** Overdue subscriptions leave the list this long after their due date. */
export const PRAZO_INADIMPLENTE_MS = 3 * DIA;
/** Due dates this many days away (or fewer) show up as "renova em". */
export const DIAS_AVISO_RENOVACAO = 5;

export type TomStatus = 'ok' | 'neutro' | 'alerta';

export interface PalavrasStatus {
  texto: string;
  tom: TomStatus;
}

function status(a: RegistroAssinatura): string | undefined {
  return a.assinatura.status;
}

function tokenDado(a: RegistroAssinatura): boolean {
  return a.guild?.token_configurado === true;
}

function online(a: RegistroAssinatura): boolean {
  return a.guild?.bot_status === 'online';
}

function noServidor(a: RegistroAssinatura): boolean {
  const id = a.guild?.guild_id;
  return typeof id === 'string' && id !== '';
}

/** The short state of a bot and its tone; the first rule that applies wins. */
export function palavrasStatus(a: RegistroAssinatura): PalavrasStatus {
  const s = status(a);
  if (s === 'pendente') return { texto: 'esperando pagamento', tom: 'neutro' };
  if (s !== 'ativa') return { texto: 'assinatura vencida', tom: 'alerta' };
  if (!a.guild || !tokenDado(a)) return { texto: 'falta colar o token', tom: 'neutro' };
  if (a.guild.token_status === 'invalido')
    return { texto: 'token recusado pelo Discord', tom: 'alerta' };
  switch (a.guild.bot_status) {
    case 'online':
      return { texto: 'no ar', tom: 'ok' };
    case 'provisionando':
      return { texto: 'subindo…', tom: 'neutro' };
    case 'aguardando_convite':
      return { texto: 'falta convidar pro servidor', tom: 'neutro' };
  }
  if (a.guild.square_last_status === 'running') return { texto: 'ligando…', tom: 'neutro' };
  return { texto: 'fora do ar', tom: 'alerta' };
}

/**
 * When the subscription leaves the list (ms since the epoch): pending ones an hour
 * after creation, overdue ones three days after their due date. Null when there
 * is no deadline or it cannot be read; both keep the subscription listed.
 */
export function prazoRemocao(a: RegistroAssinatura): number | null {
  const s = status(a);
  if (s === 'pendente') {
    const criada = lerData(a.assinatura.created_at);
    return criada ? criada.getTime() + PRAZO_PENDENTE_MS : null;
  }
  if (s === 'inadimplente') {
    const vence = lerData(a.assinatura.proximo_faturamento);
    return vence ? vence.getTime() + PRAZO_INADIMPLENTE_MS : null;
  }
  return null;
}

/** Whether the subscription is still listed at `agora`. */
export function listada(a: RegistroAssinatura, agora: number): boolean {
  const prazo = prazoRemocao(a);
  return prazo === null || agora < prazo;
}

/** Sort group: active and online, active, pending, everything else. */
export function grupo(a: RegistroAssinatura): 0 | 1 | 2 | 3 {
  const s = status(a);
  if (s === 'ativa') return online(a) ? 0 : 1;
  return s === 'pendente' ? 2 : 3;
}

/** The listed subscriptions by group, keeping the service's order inside a group. */
export function listarAssinaturas(
  lista: readonly RegistroAssinatura[],
  agora: number,
): RegistroAssinatura[] {
  // Array sort is stable, so the service's order survives within a group.
  return lista.filter((a) => listada(a, agora)).sort((x, y) => grupo(x) - grupo(y));
}

/** Pending or not active: the rows that show a deadline badge and a payment button. */
export function emAberto(a: RegistroAssinatura): boolean {
  return status(a) !== 'ativa';
}

/** "PIX vence em {m} min" under an hour, else "sai da lista em {d} dia(s)"; null without a live deadline. */
export function seloPrazo(a: RegistroAssinatura, agora: number): string | null {
  const prazo = prazoRemocao(a);
  if (prazo === null) return null;
  const resta = prazo - agora;
  if (resta <= 0) return null;
  if (resta < HORA) return `PIX vence em ${Math.max(1, Math.round(resta / MINUTO))} min`;
  return plural(Math.ceil(resta / DIA), 'sai da lista em {n} dia', 'sai da lista em {n} dias');
}

export type TomPendencia = 'atencao' | 'alerta';

/** One entry of "Precisa de você". */
export interface Pendencia {
  /** The subscription id followed by the problem's suffix. */
  chave: string;
  tom: TomPendencia;
  texto: string;
  assinatura: RegistroAssinatura;
  /** Page of the bot to open, when the problem has one. */
  pagina?: string;
}

type Problema = [sufixo: string, tom: TomPendencia, texto: string, pagina?: string];

function problema(a: RegistroAssinatura, bot: string): Problema | null {
  const s = status(a);
  if (s === 'pendente') return ['p', 'atencao', `${bot}: esperando o PIX da compra`];
  if (s !== 'ativa')
    return ['v', 'alerta', `${bot}: assinatura vencida — renove pra não perder o bot`];
  if (!tokenDado(a)) return ['t', 'atencao', `${bot}: falta colar o token`, 'config'];
  if (a.guild?.token_status === 'invalido')
    return ['i', 'alerta', `${bot}: o Discord recusou o token — cole de novo`, 'config'];
  if (!noServidor(a))
    return ['s', 'atencao', `${bot}: ainda não está em nenhum servidor`, 'servidores'];
  if (online(a)) return null;
  if (a.guild?.square_last_status === 'running')
    return ['l', 'atencao', `${bot}: ligando… entra no Discord em uns minutos`];
  return ['o', 'alerta', `${bot}: fora do ar`];
}

/** The local calendar day of `ms`, as a count of days (UTC day numbers: no DST gaps). */
function diaLocal(ms: number): number {
  const d = new Date(ms);
  return Date.UTC(d.getFullYear(), d.getMonth(), d.getDate()) / DIA;
}

/**
 * Calendar days from today to the due date, by local dates: a due time later today
 * is 0 ("hoje"), tomorrow is 1 whatever the hour, yesterday -1. Null without a
 * readable due date.
 */
export function diasParaVencer(a: RegistroAssinatura, agora: number): number | null {
  const vence = lerData(a.assinatura.proximo_faturamento);
  if (!vence) return null;
  return diaLocal(vence.getTime()) - diaLocal(agora);
}

function textoRenova(bot: string, d: number): string {
  if (d === 0) return `${bot}: renova em hoje`;
  return plural(d, `${bot}: renova em {n} dia`, `${bot}: renova em {n} dias`);
}

/**
 * "Precisa de você": one entry per problem of each listed subscription (first
 * match per bot), plus "renova em" for active plans due within five days.
 * `listadas` is the output of `listarAssinaturas`.
 */
export function precisaDeVoce(
  listadas: readonly RegistroAssinatura[],
  nomeDe: (a: RegistroAssinatura) => string,
  agora: number,
): Pendencia[] {
  const saida: Pendencia[] = [];
  for (const a of listadas) {
    const bot = nomeDe(a);
    const p = problema(a, bot);
    if (p) {
      const [sufixo, tom, texto, pagina] = p;
      saida.push({
        chave: a.assinatura.id + sufixo,
        tom,
        texto,
        assinatura: a,
        ...(pagina ? { pagina } : {}),
      });
    }
    if (status(a) === 'ativa') {
      const d = diasParaVencer(a, agora);
      if (d !== null && d >= 0 && d <= DIAS_AVISO_RENOVACAO) {
        saida.push({
          chave: `${a.assinatura.id}r`,
          tom: 'atencao',
          texto: textoRenova(bot, d),
          assinatura: a,
        });
      }
    }
  }
  return saida;
}

function soVerificacao(a: RegistroAssinatura): boolean {
  const s = sistemasDe(a);
  return s.length === 1 && s[0] === 'sis-oauth2';
}

/** Whether any bot's AI messages are running low (or used up with no own keys to fall back on). */
export function iaAcabando(lista: readonly RegistroAssinatura[]): boolean {
  return lista.some((a) => {
    const ia = a.ia_mensagens;
    if (!ia || typeof ia !== 'object') return false;
    if (soVerificacao(a) || a.bot?.ia_enabled === false) return false;
    const s = status(a);
    if (s !== 'ativa' && s !== 'inadimplente') return false;
    return ia.estado === 'acabando' || (ia.estado === 'esgotada' && ia.quando_acabar !== 'chaves');
  });
}
