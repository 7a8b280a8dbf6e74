/**
 * Service client: every exchange with the service goes through the host commands
 * `api` and `api_stream`. Unwraps envelopes, turns every failure into ErroApi,
 * raises the session-expired event on 401 and answers step-up demands.
 */
import { objeto, texto } from '../kit/json';
import { invoke, listen } from './ponte';

export type Metodo = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';
export type Cabecalhos = Record<string, string>;

export const EVENTO_SESSAO_EXPIROU = 'kora:sessao-expirou';

export const TEXTO_SEM_CONEXAO = 'Sem conexão com a Kora. Confira sua internet.';
export const TEXTO_PADRAO = 'A Kora não respondeu como esperado. Tente de novo.';
export const TEXTO_IA_INDISPONIVEL = 'A IA está indisponível no momento.';
export const TEXTO_SEM_RESPOSTA = 'A resposta não chegou inteira. Tente de novo.';
export const TEXTO_BOT_RECUSOU = 'O bot recusou a ação.';
export const TEXTO_BOT_SEM_RESPOSTA =
  'O bot não respondeu ainda — ele está online? A ação segue na fila e acontece quando ele voltar.';

const CABECALHO_STEP_UP = 'X-Step-Up-Token';

/** Every failure the interface shows: the message is ready to show unchanged. */
export class ErroApi extends Error {
  readonly status: number;
  readonly codigo: string;
  readonly detalhes: Record<string, unknown>;

  constructor(
    message: string,
    status: number,
    codigo: string,
    detalhes: Record<string, unknown> = {},
  ) {
    super(message);
    this.name = 'ErroApi';
    this.status = status;
    this.codigo = codigo;
    this.detalhes = detalhes;
  }
}

/** The text shown for any failure: an error's message, else the value as text. */
export function textoDoErro(erro: unknown): string {
  if (erro instanceof Error) return erro.message;
  return String(erro);
}

/** Host reply of `api` and `api_stream`. */
export interface RespostaApi {
  status: number;
  corpo: unknown;
}

/** Maps a failed host command (not a service reply). */
function erroDoHost(erro: unknown): ErroApi {
  const msg = textoDoErro(erro);
  if (msg === 'SEM_CONEXAO') return new ErroApi(TEXTO_SEM_CONEXAO, 0, 'SEM_CONEXAO');
  return new ErroApi(msg, 0, 'APP');
}

function erroDoServico(status: number, corpo: Record<string, unknown>): ErroApi {
  const e = objeto(corpo.error) ?? {};
  return new ErroApi(
    texto(e.message) ?? TEXTO_PADRAO,
    status,
    texto(e.code) ?? 'ERRO',
    objeto(e.details) ?? {},
  );
}

function avisarSessaoExpirou(): void {
  window.dispatchEvent(new Event(EVENTO_SESSAO_EXPIROU));
}

// Request listeners.
export type OuvinteRequisicao = (metodo: Metodo, caminho: string, dados: unknown) => void;
const ouvintesRequisicao = new Set<OuvinteRequisicao>();

/** Called after every successful plain request; returns the remove operation. */
export function aoRequisitar(ouvinte: OuvinteRequisicao): () => void {
  // Wrapped so one listener registered twice still gets two independent slots.
  const registro: OuvinteRequisicao = (m, c, d) => ouvinte(m, c, d);
  ouvintesRequisicao.add(registro);
  return () => {
    ouvintesRequisicao.delete(registro);
  };
}

// Step-up handler slot.
export type ManipuladorStepUp = (
  subscriptionId: string,
  purpose: string,
  contextoStepUp: string | undefined,
) => Promise<string>;
let manipuladorStepUp: ManipuladorStepUp | null = null;

/** Sets the step-up handler; the returned operation clears it only if it is still this one. */
export function definirStepUp(manipulador: ManipuladorStepUp): () => void {
  manipuladorStepUp = manipulador;
  return () => {
    if (manipuladorStepUp === manipulador) manipuladorStepUp = null;
  };
}

function temTokenStepUp(cabecalhos: Cabecalhos | undefined): boolean {
  if (!cabecalhos) return false;
  const alvo = CABECALHO_STEP_UP.toLowerCase();
  return Object.entries(cabecalhos).some(([k, v]) => k.toLowerCase() === alvo && v !== '');
}

async function enviar(
  metodo: Metodo,
  caminho: string,
  corpo: unknown,
  cabecalhos: Cabecalhos | undefined,
  contextoStepUp: string | undefined,
  confirmado: boolean,
): Promise<Record<string, unknown>> {
  let resposta: RespostaApi;
  try {
    resposta = await invoke<RespostaApi>('api', {
      metodo,
      caminho,
      corpo: corpo === undefined ? null : corpo,
      cabecalhos: cabecalhos ?? null,
    });
  } catch (erro) {
    throw erroDoHost(erro);
  }
  const status = typeof resposta?.status === 'number' ? resposta.status : 0;
  const envelope = objeto(resposta?.corpo) ?? {};

  if (status >= 200 && status < 300) {
    const dados = envelope.data;
    for (const ouvinte of [...ouvintesRequisicao]) {
      try {
        ouvinte(metodo, caminho, dados);
      } catch {
        // one failing listener must not hide the reply from the others
      }
    }
    return envelope;
  }

  const e = objeto(envelope.error);
  const manipulador = manipuladorStepUp;
  if (
    status === 428 &&
    e?.code === 'STEP_UP_NECESSARIO' &&
    manipulador &&
    !confirmado &&
    !temTokenStepUp(cabecalhos) &&
    typeof e.subscriptionId === 'string' &&
    typeof e.purpose === 'string'
  ) {
    const token = await manipulador(e.subscriptionId, e.purpose, contextoStepUp);
    // Repeated once at most: even a waived (empty) token never asks again.
    return enviar(
      metodo,
      caminho,
      corpo,
      { ...(cabecalhos ?? {}), [CABECALHO_STEP_UP]: token },
      undefined,
      true,
    );
  }

  if (status === 401) avisarSessaoExpirou();
  throw erroDoServico(status, envelope);
}

/**
 * Plain service request. Resolves with the envelope's `data` (absent when the
 * service sent none); fails with ErroApi or the step-up handler's error.
 */
export function api<T = unknown>(
  metodo: Metodo,
  caminho: string,
  corpo?: unknown,
  cabecalhos?: Cabecalhos,
  contextoStepUp?: string,
): Promise<T> {
  return enviar(metodo, caminho, corpo, cabecalhos, contextoStepUp, false).then(
    (envelope) => envelope.data as T,
  );
}

/** A reply's `data` with the service's optional `aviso` text that stands beside it. */
export interface ComAviso<T> {
  data: T;
  aviso?: string;
}

/** `api`, also returning the envelope's `aviso` (a note the service sends beside `data`). */
export async function apiComAviso<T = unknown>(
  metodo: Metodo,
  caminho: string,
  corpo?: unknown,
  cabecalhos?: Cabecalhos,
): Promise<ComAviso<T>> {
  const envelope = await enviar(metodo, caminho, corpo, cabecalhos, undefined, false);
  const resposta: ComAviso<T> = { data: envelope.data as T };
  const aviso = texto(envelope.aviso);
  if (aviso !== undefined) resposta.aviso = aviso;
  return resposta;
}

/** Progress of a streamed request. */
export interface EtapaStream {
  etapa: string;
  rotulo?: string;
  ferramenta?: string;
}

function novoCanal(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') {
    return crypto.randomUUID();
  }
  const b = new Uint8Array(16);
  crypto.getRandomValues(b);
  b[6] = ((b[6] ?? 0) & 0x0f) | 0x40;
  b[8] = ((b[8] ?? 0) & 0x3f) | 0x80;
  const h = [...b].map((x) => x.toString(16).padStart(2, '0')).join('');
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}

/**
 * Streamed request: progress arrives through `aoProgresso`; resolves with the final
 * body (`tipo` = `resposta`). Never asks for step-up, never calls request listeners.
 */
export async function apiStream<T extends Record<string, unknown> = Record<string, unknown>>(
  caminho: string,
  corpo: unknown,
  aoProgresso: (etapa: EtapaStream) => void,
): Promise<T> {
  const canal = novoCanal();
  const parar = listen<unknown>('api-stream', (payload) => {
    const ev = objeto(payload);
    if (!ev || ev.canal !== canal) return;
    const dado = objeto(ev.dado);
    if (!dado || dado.tipo !== 'etapa' || typeof dado.etapa !== 'string') return;
    const etapa: EtapaStream = { etapa: dado.etapa };
    if (typeof dado.rotulo === 'string') etapa.rotulo = dado.rotulo;
    if (typeof dado.ferramenta === 'string') etapa.ferramenta = dado.ferramenta;
    aoProgresso(etapa);
  });
  let resposta: RespostaApi;
  try {
    resposta = await invoke<RespostaApi>('api_stream', {
      caminho,
      corpo: corpo === undefined ? null : corpo,
      canal,
    });
  } catch (erro) {
    throw erroDoHost(erro);
  } finally {
    parar();
  }
  const status = typeof resposta?.status === 'number' ? resposta.status : 0;
  const final = objeto(resposta?.corpo) ?? {};
  if (status >= 200 && status < 300) {
    if (final.tipo === 'erro') {
      throw new ErroApi(
        texto(final.message) ?? TEXTO_IA_INDISPONIVEL,
        422,
        texto(final.code) ?? 'ERRO',
        objeto(final.details) ?? {},
      );
    }
    if (final.tipo !== 'resposta') throw new ErroApi(TEXTO_SEM_RESPOSTA, 0, 'SEM_RESPOSTA');
    return final as T;
  }
  if (status === 401) avisarSessaoExpirou();
  throw erroDoServico(status, final);
}

/** A command record of a bot's queue. */
export interface ComandoBot {
  id: unknown;
  status?: string;
  resultado?: unknown;
  erro?: unknown;
  [membro: string]: unknown;
}

export interface OpcoesComando {
  /** Time limit in seconds after the command was queued. */
  segundos?: number;
  contextoStepUp?: string;
  /** Extra headers of the queue POST (e.g. `Idempotency-Key`). */
  cabecalhos?: Cabecalhos;
  /** Called once the queue accepted the command, before the wait. */
  aoEnfileirar?: (registro: unknown) => void;
  /**
   * Called when the bot reports the command `falhou` (before the failure is
   * thrown); a run out wait does not call it, since the command may still run.
   */
  aoFalhar?: () => void;
}

/** Poll period of the bot command runner. */
export const PASSO_COMANDO_MS = 1500;

function esperar(ms: number): Promise<void> {
  return new Promise((r) => setTimeout(r, ms));
}

function registros(dados: unknown): unknown[] {
  if (Array.isArray(dados)) return dados;
  const o = objeto(dados);
  if (o && Array.isArray(o.comandos)) return o.comandos;
  return [];
}

function comCaminhoLimite(caminho: string): string {
  return `${caminho}${caminho.includes('?') ? '&' : '?'}limit=25`;
}

/**
 * Queues an action for the bot and waits until the bot reports it. Only the time
 * limit, a `falhou` record or a failure of the first POST end it with an error.
 */
export async function rodarComando(
  caminho: string,
  corpo: Record<string, unknown>,
  opcoes: OpcoesComando = {},
): Promise<ComandoBot> {
  const segundos = opcoes.segundos ?? 12;
  const enfileirado = await api<unknown>(
    'POST',
    caminho,
    corpo,
    opcoes.cabecalhos,
    opcoes.contextoStepUp,
  );
  opcoes.aoEnfileirar?.(enfileirado);
  const id = objeto(enfileirado)?.id;
  const fim = Date.now() + segundos * 1000;
  for (;;) {
    await esperar(PASSO_COMANDO_MS);
    if (Date.now() > fim) break;
    let lista: unknown[];
    try {
      lista = registros(await api<unknown>('GET', comCaminhoLimite(caminho)));
    } catch {
      lista = []; // a failed read counts as an empty list
    }
    const registro = lista.map(objeto).find((r) => r !== null && r.id === id);
    if (!registro) continue;
    if (registro.status === 'executado') return registro as ComandoBot;
    if (registro.status === 'falhou') {
      const motivo = texto(registro.erro);
      opcoes.aoFalhar?.();
      throw new Error(motivo && motivo.length > 0 ? motivo : TEXTO_BOT_RECUSOU);
    }
  }
  throw new Error(TEXTO_BOT_SEM_RESPOSTA);
}

/** Pass-through for host commands that are not service requests. */
export function comandoHost<T = unknown>(
  comando:
    | 'config_app'
    | 'definir_tema'
    | 'definir_zoom'
    | 'notificar'
    | 'entrar'
    | 'entrar_teste'
    | 'cancelar_login'
    | 'sessao_salva'
    | 'verificar_atualizacao'
    | 'instalar_atualizacao'
    | 'abrir_no_navegador'
    | 'sair',
  args: Record<string, unknown> = {},
): Promise<T> {
  return invoke<T>(comando, args);
}
