/**
 * Run phase of a bot and the rules of its power actions, as pure functions of the
 * subscription's `bot_status`, the server status record and the current time.
 */

/** Server status record (GET …/servidor/status). */
export interface StatusServidor {
  running: boolean;
  /** Seconds up; above 10^9 a start time in Unix seconds; above 10^12 in ms; ≤ 0 unknown. */
  uptime?: number | null;
}

export type FaseExecucao = 'no_ar' | 'subindo' | 'sem_sinal' | 'desligado' | 'sem_dados';
export type TomFase = 'ok' | 'atencao' | 'alerta';

export interface InfoFase {
  fase: FaseExecucao;
  titulo: string;
  detalhe: string | null;
  tom: TomFase;
  /** Up-time in seconds, or null when unknown. */
  segundos: number | null;
}

export type AcaoEnergia = 'iniciar' | 'reiniciar' | 'parar';

export interface TextosAcao {
  botao: string;
  ocupado: string;
  esperando: string;
  feito: string;
  naoConfirmado: string;
}

export const TEXTOS_ACAO: Readonly<Record<AcaoEnergia, TextosAcao>> = {
  iniciar: {
    botao: 'Ligar',
    ocupado: 'Ligando…',
    esperando: 'Ligando o bot… em uns segundos ele aparece online no Discord.',
    feito: 'Bot ligado.',
    naoConfirmado: 'Pedido de ligar enviado. Está demorando — confira de novo em 1 minuto.',
  },
  reiniciar: {
    botao: 'Reiniciar',
    ocupado: 'Reiniciando…',
    esperando: 'Reiniciando… ele some do Discord por uns segundos e volta sozinho.',
    feito: 'Bot reiniciado e de volta.',
    naoConfirmado: 'Pedido de reiniciar enviado. Está demorando — confira de novo em 1 minuto.',
  },
  parar: {
    botao: 'Desligar',
    ocupado: 'Desligando…',
    esperando: 'Desligando o bot…',
    feito: 'Bot desligado. Ele não responde no Discord até você ligar de novo.',
    naoConfirmado: 'Pedido de desligar enviado. Confira de novo em 1 minuto.',
  },
};

/** A bot still starting is "subindo" below this up-time. */
export const LIMITE_SUBINDO_S = 360;
/** A restart counts as done only below this up-time. */
export const LIMITE_REINICIO_S = 120;

/** The answer as a status record; anything without a boolean `running` is no record. */
export function lerStatus(valor: unknown): StatusServidor | null {
  if (typeof valor !== 'object' || valor === null) return null;
  const { running, uptime } = valor as Record<string, unknown>;
  if (typeof running !== 'boolean') return null;
  return { running, uptime: typeof uptime === 'number' ? uptime : null };
}

/** Up-time in whole seconds from any of the three forms; null when unknown. */
export function segundosNoAr(
  status: StatusServidor | null | undefined,
  agora = Date.now(),
): number | null {
  const u = status?.uptime;
  if (typeof u !== 'number' || !Number.isFinite(u) || u <= 0) return null;
  // A start time slightly ahead of the local clock counts as just now.
  if (u > 1e12) return Math.max(0, Math.floor((agora - u) / 1000));
  if (u > 1e9) return Math.max(0, Math.floor(agora / 1000 - u));
  return Math.floor(u);
}

/** "—", "menos de 1 min", "{M} min", "{H} h {M} min", "{D} dia(s) e {H} h" (all rounded down). */
export function textoDuracao(segundos: number | null | undefined): string {
  if (typeof segundos !== 'number' || !Number.isFinite(segundos) || segundos < 0) return '—';
  const s = Math.floor(segundos);
  const dias = Math.floor(s / 86_400);
  const horas = Math.floor((s % 86_400) / 3600);
  const minutos = Math.floor((s % 3600) / 60);
  if (dias >= 1) return `${dias} ${dias === 1 ? 'dia' : 'dias'} e ${horas} h`;
  if (s >= 3600) return `${Math.floor(s / 3600)} h ${minutos} min`;
  if (s >= 60) return `${Math.floor(s / 60)} min`;
  return 'menos de 1 min';
}

/** The run phase from the subscription's `bot_status` and the status record (null = none). */
export function faseDeExecucao(
  botStatus: string | null | undefined,
  status: StatusServidor | null | undefined,
  agora = Date.now(),
): InfoFase {
  const registro = status ?? null;
  const segundos = registro?.running ? segundosNoAr(registro, agora) : null;
  if (botStatus === 'online') {
    return {
      fase: 'no_ar',
      titulo: segundos === null ? 'No ar' : `No ar há ${textoDuracao(segundos)}`,
      detalhe: null,
      tom: 'ok',
      segundos,
    };
  }
  if (registro === null) {
    return { fase: 'sem_dados', titulo: 'Fora do ar', detalhe: null, tom: 'alerta', segundos };
  }
  if (!registro.running) {
    return { fase: 'desligado', titulo: 'Desligado', detalhe: null, tom: 'alerta', segundos };
  }
  if (segundos === null || segundos < LIMITE_SUBINDO_S) {
    return {
      fase: 'subindo',
      titulo: segundos === null ? 'Subindo…' : `Subindo… ligou há ${textoDuracao(segundos)}`,
      detalhe: 'O bot entra no Discord em uns 2 a 4 minutos. Não precisa reiniciar.',
      tom: 'atencao',
      segundos,
    };
  }
  return {
    fase: 'sem_sinal',
    titulo: `Ligado, mas sem sinal do Discord há ${textoDuracao(segundos)}`,
    detalhe:
      'O processo está de pé e o bot não entrou no Discord. Veja o Registro ou relate um problema.',
    tom: 'alerta',
    segundos,
  };
}

/** Whether the status record confirms the action (no record confirms nothing). */
export function acaoConcluida(
  acao: AcaoEnergia,
  status: StatusServidor | null | undefined,
  agora = Date.now(),
): boolean {
  if (!status) return false;
  if (acao === 'iniciar') return status.running;
  if (acao === 'parar') return !status.running;
  const s = segundosNoAr(status, agora);
  return status.running && s !== null && s < LIMITE_REINICIO_S;
}
