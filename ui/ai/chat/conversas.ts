/**
 * Conversation records and the rules of their stored copy: ids, titles, the
 * 30-conversation cap, the last 40 messages kept, 30 days of life and a
 * validating reader (a malformed item is skipped, never a crash).
 */
import { objeto } from '../../kit/json';
import type { Escopo } from './escopo';

export type Papel = 'dono' | 'ia';

/** A chart of an answer, as sent. */
export interface Grafico {
  titulo?: string;
  valores?: unknown;
  rotulos?: unknown;
  tipo?: string;
  formato?: string;
  [membro: string]: unknown;
}

export type Cartao = Record<string, unknown>;

/** An action card, as sent. */
export interface CartaoAcao {
  rotulo?: string;
  loja?: string;
  resumo?: unknown;
  aviso?: string;
  texto_botao?: string;
  fila?: string;
  corpo?: unknown;
  assinatura_id?: string;
  [membro: string]: unknown;
}

export interface Fala {
  papel: Papel;
  texto: string;
  acoes?: CartaoAcao[];
  criadoEm?: number;
  graficos?: Grafico[];
  cartoes?: Cartao[];
}

export interface Conversa {
  id: string;
  titulo: string;
  criadoEm: number;
  atualizadoEm: number;
  escopo: Escopo;
  falas: Fala[];
  naoLida: boolean;
  mesmoDesligada?: boolean;
}

export const TITULO_NOVA = 'Nova conversa';
export const MAX_CONVERSAS = 30;
export const FALAS_GUARDADAS = 40;
export const FALAS_ENVIADAS = 20;
export const VIDA_MS = 720 * 60 * 60 * 1000;
const TITULO_MAX = 42;
const TITULO_CORTE = 41;

/** "c-" + creation time in ms + "-" + five base-36 characters. */
export function novoId(agora: number, aleatorio: () => number = Math.random): string {
  let sufixo = '';
  for (let i = 0; i < 5; i += 1) sufixo += Math.floor(aleatorio() * 36).toString(36);
  return `c-${agora}-${sufixo}`;
}

/** The question trimmed; over 42 characters: the first 41 without trailing blanks, then "…". */
export function tituloDe(pergunta: string): string {
  const t = pergunta.trim();
  const chars = Array.from(t);
  if (chars.length <= TITULO_MAX) return t;
  return `${chars.slice(0, TITULO_CORTE).join('').trimEnd()}…`;
}

export function novaConversa(escopo: Escopo, agora: number, mesmoDesligada = false): Conversa {
  const c: Conversa = {
    id: novoId(agora),
    titulo: TITULO_NOVA,
    criadoEm: agora,
    atualizadoEm: agora,
    escopo,
    falas: [],
    naoLida: false,
  };
  if (mesmoDesligada) c.mesmoDesligada = true;
  return c;
}

/** Puts a new conversation first and keeps the newest 30. */
export function incluir(lista: readonly Conversa[], c: Conversa): Conversa[] {
  return [c, ...lista.filter((x) => x.id !== c.id)].slice(0, MAX_CONVERSAS);
}

/** The copy written to storage: every conversation with its last 40 messages. */
export function copiaGravada(lista: readonly Conversa[]): Conversa[] {
  return lista.map((c) =>
    c.falas.length > FALAS_GUARDADAS ? { ...c, falas: c.falas.slice(-FALAS_GUARDADAS) } : c,
  );
}

const ehNumero = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

function lerLista<T>(v: unknown, ok: (x: unknown) => x is T): T[] | undefined {
  if (!Array.isArray(v)) return undefined;
  return v.filter(ok);
}

const ehObjeto = (x: unknown): x is Record<string, unknown> => objeto(x) !== null;

function lerFala(v: unknown): Fala | null {
  const o = objeto(v);
  if (!o || (o.papel !== 'dono' && o.papel !== 'ia') || typeof o.texto !== 'string') return null;
  const f: Fala = { papel: o.papel, texto: o.texto };
  if (o.papel === 'ia') {
    f.acoes = lerLista(o.acoes, ehObjeto) ?? [];
    if (ehNumero(o.criadoEm)) f.criadoEm = o.criadoEm;
    const g = lerLista(o.graficos, ehObjeto);
    if (g && g.length > 0) f.graficos = g;
    const c = lerLista(o.cartoes, ehObjeto);
    if (c && c.length > 0) f.cartoes = c;
  }
  return f;
}

function lerConversa(v: unknown): Conversa | null {
  const o = objeto(v);
  if (!o) return null;
  const { id, titulo, criadoEm, atualizadoEm, escopo, falas } = o;
  if (typeof id !== 'string' || id === '' || typeof titulo !== 'string') return null;
  if (!ehNumero(criadoEm) || !ehNumero(atualizadoEm) || typeof escopo !== 'string') return null;
  if (!Array.isArray(falas)) return null;
  const lidas: Fala[] = [];
  for (const f of falas) {
    const fala = lerFala(f);
    if (fala) lidas.push(fala);
  }
  const c: Conversa = {
    id,
    titulo,
    criadoEm,
    atualizadoEm,
    escopo,
    falas: lidas,
    naoLida: o.naoLida === true,
  };
  if (o.mesmoDesligada === true) c.mesmoDesligada = true;
  return c;
}

/**
 * The stored list as read at `agora`: unreadable or not an array is empty,
 * malformed items are skipped, conversations untouched for over 720 h dropped.
 */
export function lerConversas(bruto: unknown, agora: number): Conversa[] {
  if (!Array.isArray(bruto)) return [];
  const lista: Conversa[] = [];
  const vistos = new Set<string>();
  for (const item of bruto) {
    const c = lerConversa(item);
    if (!c || vistos.has(c.id) || agora - c.atualizadoEm > VIDA_MS) continue;
    vistos.add(c.id);
    lista.push(c);
  }
  return lista.slice(0, MAX_CONVERSAS);
}

/** The request's messages: the conversation's last 20 as `{papel, texto}`. */
export function mensagensDoPedido(falas: readonly Fala[]): { papel: Papel; texto: string }[] {
  return falas.slice(-FALAS_ENVIADAS).map((f) => ({ papel: f.papel, texto: f.texto }));
}
