/**
 * Data cache: named entries shown at once (memory, else the local-storage
 * mirror), refreshed in the background, with merged reads per key and per-screen
 * polling. Writes to the service never pass through here.
 */
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { useIntervalo } from '../kit/tempo';
import { textoDoErro } from './api';
import * as armazenamento from './armazenamento';
import { encerrarGeracao, geracao, vigente } from './sessao';

/** One cached value and when it was stored (ms since the epoch; 0 = invalidated). */
export interface Entrada<T = unknown> {
  valor: T;
  em: number;
}

export const FRESCO_PADRAO_MS = 20_000;

const memoria = new Map<string, Entrada>();
const emVoo = new Map<string, Promise<unknown>>();
const assinantes = new Map<string, Set<() => void>>();

function doEspelho(chave: string): Entrada | undefined {
  const e = armazenamento.lerJson<unknown>(armazenamento.chaveDados(chave));
  if (typeof e !== 'object' || e === null || !('em' in e) || !('valor' in e)) return undefined;
  const { em, valor } = e;
  if (typeof em !== 'number') return undefined;
  return { valor, em };
}

/** The entry of a key: memory first, else the mirror (then copied into memory). */
export function entrada(chave: string): Entrada | undefined {
  const na = memoria.get(chave);
  if (na) return na;
  const espelhada = doEspelho(chave);
  if (espelhada) memoria.set(chave, espelhada);
  return espelhada;
}

/** Get: the cached value, or undefined when nothing is known. */
export function obter<T = unknown>(chave: string): T | undefined {
  return entrada(chave)?.valor as T | undefined;
}

/** Put: stores the value in memory and in the mirror, then notifies the key's screens. */
export function guardar(chave: string, valor: unknown): void {
  const nova: Entrada = { valor, em: Date.now() };
  memoria.set(chave, nova);
  armazenamento.gravarJson(armazenamento.chaveDados(chave), nova);
  for (const avisar of [...(assinantes.get(chave) ?? [])]) avisar();
}

/** Invalidate: the next screen that starts using these keys reads them at once. */
export function invalidar(...chaves: string[]): void {
  for (const chave of chaves) {
    const e = memoria.get(chave);
    if (e) memoria.set(chave, { valor: e.valor, em: 0 });
  }
}

/**
 * Clear (sign-out, session expiry): empties memory and the mirror, forgets reads
 * under way and ends the session generation so their results are dropped. Other
 * local-storage items stay.
 */
export function limpar(): void {
  encerrarGeracao();
  memoria.clear();
  emVoo.clear();
  armazenamento.removerPrefixo(armazenamento.PREFIXO_DADOS);
}

/**
 * Merged read: one loader per key at a time; every caller of a key gets the read
 * under way. A success is stored unless the session ended meanwhile.
 */
export function lerUnificado<T>(chave: string, carregador: () => Promise<T>): Promise<T> {
  const existente = emVoo.get(chave);
  if (existente) return existente as Promise<T>;
  const g = geracao();
  const leitura: Promise<T> = Promise.resolve()
    .then(carregador)
    .then((valor) => {
      if (vigente(g)) guardar(chave, valor);
      return valor;
    })
    .finally(() => {
      if (emVoo.get(chave) === leitura) emVoo.delete(chave);
    });
  emVoo.set(chave, leitura);
  return leitura;
}

function assinar(chave: string, avisar: () => void): () => void {
  let lista = assinantes.get(chave);
  if (!lista) {
    lista = new Set();
    assinantes.set(chave, lista);
  }
  lista.add(avisar);
  return () => {
    lista.delete(avisar);
    if (lista.size === 0) assinantes.delete(chave);
  };
}

export interface OpcoesDados {
  /** An entry older than this (ms) is read again when a screen starts using it; 0 = always. */
  fresco?: number;
  /** While in use, read again every this many ms; 0 = no polling. */
  intervalo?: number;
}

export interface Dados<T> {
  dados: T | undefined;
  erro: string | null;
  atualizando: boolean;
  recarregar: () => Promise<void>;
}

/**
 * Screen read of one cache key. A null key is idle: nothing shown, nothing read.
 * The latest loader passed is the one used.
 */
export function useDados<T>(
  chave: string | null,
  carregador: () => Promise<T>,
  opcoes: OpcoesDados = {},
): Dados<T> {
  const fresco = opcoes.fresco ?? FRESCO_PADRAO_MS;
  const intervalo = opcoes.intervalo ?? 0;
  const [dados, setDados] = useState<T | undefined>(() =>
    chave === null ? undefined : obter<T>(chave),
  );
  const [erro, setErro] = useState<string | null>(null);
  const [emCurso, setEmCurso] = useState(0);
  const chaveAtual = useRef(chave);
  chaveAtual.current = chave;
  const carregadorAtual = useRef(carregador);
  carregadorAtual.current = carregador;
  const vivo = useRef(true);
  useEffect(() => {
    vivo.current = true;
    return () => {
      vivo.current = false;
    };
  }, []);

  const recarregar = useCallback(async (): Promise<void> => {
    const k = chaveAtual.current;
    if (k === null) return;
    const g = geracao();
    setEmCurso((n) => n + 1);
    try {
      const valor = await lerUnificado(k, () => carregadorAtual.current());
      if (vivo.current && vigente(g) && chaveAtual.current === k) {
        setDados(() => valor);
        setErro(null);
      }
    } catch (e) {
      if (vivo.current && vigente(g) && chaveAtual.current === k) setErro(textoDoErro(e));
    } finally {
      if (vivo.current) setEmCurso((n) => n - 1);
    }
  }, []);

  useEffect(() => {
    setErro(null);
    if (chave === null) {
      setDados(undefined);
      return undefined;
    }
    const parar = assinar(chave, () => setDados(() => memoria.get(chave)?.valor as T | undefined));
    const e = entrada(chave);
    setDados(() => e?.valor as T | undefined);
    if (!e || fresco <= 0 || Date.now() - e.em > fresco) void recarregar();
    return parar;
  }, [chave, fresco, recarregar]);

  useIntervalo(() => void recarregar(), chave !== null && intervalo > 0 ? intervalo : null);

  return { dados, erro, atualizando: emCurso > 0, recarregar };
}
