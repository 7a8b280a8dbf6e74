/**
 * Notices: the bell's list, kept newest first under `kora-app:avisos`. Each
 * notice carries the account it belongs to; only the signed-in account's are
 * read, marked or cleared, so one owner's sales never show to the next person
 * on the same computer.
 */
import { comandoHost } from '../api';
import { CHAVE_AVISOS, contaDefinida, gravarJson, lerJson } from '../armazenamento';

export const EVENTO_AVISOS = 'kora:avisos';
export const LIMITE_AVISOS = 50;

export interface Destino {
  bot: string;
  abrir?: string;
}

export interface Aviso {
  id: string;
  titulo: string;
  corpo: string;
  quando: number;
  lido: boolean;
  destino?: Destino;
  /** Account id of the signed-in account when the notice was added. */
  conta: string;
}

function valido(a: unknown): a is Aviso {
  if (typeof a !== 'object' || a === null) return false;
  const x = a as Record<string, unknown>;
  return (
    typeof x.id === 'string' &&
    typeof x.titulo === 'string' &&
    typeof x.corpo === 'string' &&
    typeof x.quando === 'number' &&
    typeof x.lido === 'boolean' &&
    typeof x.conta === 'string'
  );
}

/** Every stored notice of every account; unreadable content is an empty list. */
function todos(): Aviso[] {
  const lista = lerJson<unknown>(CHAVE_AVISOS);
  return Array.isArray(lista) ? lista.filter(valido) : [];
}

function escrever(lista: Aviso[]): void {
  gravarJson(CHAVE_AVISOS, lista.slice(0, LIMITE_AVISOS));
  window.dispatchEvent(new Event(EVENTO_AVISOS));
}

/** The signed-in account's notices, newest first. */
export function lerAvisos(): Aviso[] {
  const conta = contaDefinida();
  if (conta === null) return [];
  return todos().filter((a) => a.conta === conta);
}

function novoId(): string {
  if (typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `${Date.now().toString(16)}-${Math.random().toString(16).slice(2)}`;
}

/** Puts a new unread notice first; nothing is stored while no one is signed in. */
export function adicionarAviso(titulo: string, corpo: string, destino?: Destino): void {
  const conta = contaDefinida();
  if (conta === null) return;
  const aviso: Aviso = { id: novoId(), titulo, corpo, quando: Date.now(), lido: false, conta };
  if (destino) aviso.destino = destino;
  escrever([aviso, ...todos()]);
}

export function marcarTodosLidos(): void {
  const conta = contaDefinida();
  const lista = todos();
  if (!lista.some((a) => a.conta === conta && !a.lido)) return;
  escrever(lista.map((a) => (a.conta === conta ? { ...a, lido: true } : a)));
}

export function limparAvisos(): void {
  const conta = contaDefinida();
  escrever(todos().filter((a) => a.conta !== conta));
}

/**
 * Adds the notice and, when the window does not have the focus, shows it on the
 * desktop through the host. A failing notification is ignored.
 */
export function alertar(titulo: string, corpo: string, destino?: Destino): void {
  try {
    adicionarAviso(titulo, corpo, destino);
  } catch {
    // a lost notice must not stop the desktop notification
  }
  if (!document.hasFocus()) comandoHost('notificar', { titulo, corpo }).catch(() => undefined);
}
