/**
 * The versioned edit of a settings record: a working copy compared as a whole
 * with the last read (drives "Salvar", "Desfazer" and the changed marks), the
 * record's version sent with the save, and a 409 `VERSAO_DESATUALIZADA` answer
 * turned into a re-read plus the screen's fixed sentence. The working copy is
 * kept on any failure. Step-up is the service client's business.
 */
import { useRef, useState } from 'preact/hooks';
import { mesmoJson, objeto } from '../kit/json';
import { ErroApi, textoDoErro } from './api';
import { guardar } from './cache';
import { useConsulta, type Consulta } from './consulta';
import { geracao, vigente } from './sessao';

export type Registro = Record<string, unknown>;

export interface OpcoesEdicao<A extends readonly unknown[], T extends Registro> {
  /** The record's read; its value is the record (version member included). */
  consulta: Consulta<A, T>;
  /** Null while the record is not known yet (nothing read). */
  args: A | null;
  /**
   * Sends the working copy (carrying the version it was read with). Resolves with
   * the saved record when the service answers one; anything else makes a re-read.
   */
  salvar: (rascunho: T, ...args: A) => Promise<unknown>;
  /** The version member: `version` unless the record says otherwise (`config_version`). */
  campoVersao?: string;
  /**
   * On a conflict: `manter` puts the user's changed members over the new record,
   * `descartar` shows the new record as it is.
   */
  aoConflito: 'manter' | 'descartar';
  /** The screen's fixed sentence shown after a conflict. */
  textoConflito: string;
}

export interface EdicaoVersionada<T extends Registro> {
  /** The working copy (the last read until something changes); undefined before the read. */
  rascunho: T | undefined;
  /** Changes members of the working copy. */
  mudar: (parte: Partial<T> | ((atual: T) => T)) => void;
  /** The working copy differs from the last read. */
  mudou: boolean;
  /** This member differs from the last read. */
  mudouCampo: (campo: keyof T & string) => boolean;
  /** Saves; resolves true when saved. */
  salvar: () => Promise<boolean>;
  /** Drops the changes (and any message). */
  desfazer: () => void;
  salvando: boolean;
  /** The failure text of the last save or read. */
  erro: string | null;
  /** The conflict sentence, after a 409. */
  conflito: string | null;
}

export const CODIGO_CONFLITO = 'VERSAO_DESATUALIZADA';

/** The members of `rascunho` that differ from `base`, the version left out. */
function mudancas(rascunho: Registro, base: Registro, campoVersao: string): Registro {
  const fora: Registro = {};
  for (const [k, v] of Object.entries(rascunho)) {
    if (k !== campoVersao && !mesmoJson(v, base[k])) fora[k] = v;
  }
  return fora;
}

export function useEdicaoVersionada<A extends readonly unknown[], T extends Registro>(
  opcoes: OpcoesEdicao<A, T>,
): EdicaoVersionada<T> {
  const { consulta, args } = opcoes;
  const campoVersao = opcoes.campoVersao ?? 'version';
  const lido = useConsulta(consulta, args);
  const base = objeto(lido.dados) ? lido.dados : undefined;
  // null: no edits, the working copy is the last read.
  const [editado, setEditado] = useState<T | null>(null);
  const [salvando, setSalvando] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const [conflito, setConflito] = useState<string | null>(null);
  const atual = useRef({ opcoes, editado, base });
  atual.current = { opcoes, editado, base };

  const rascunho = editado ?? base;
  const mudou = editado !== null && base !== undefined && !mesmoJson(editado, base);

  const mudar: EdicaoVersionada<T>['mudar'] = (parte) => {
    const de = atual.current.editado ?? atual.current.base;
    if (de === undefined) return;
    const novo = typeof parte === 'function' ? parte(de) : { ...de, ...parte };
    atual.current.editado = novo;
    setEditado(novo);
  };

  const salvar = async (): Promise<boolean> => {
    const { opcoes: o, editado: e, base: b } = atual.current;
    if (o.args === null || e === null || b === undefined || mesmoJson(e, b)) return false;
    const a = o.args;
    const g = geracao();
    setSalvando(true);
    setErro(null);
    setConflito(null);
    try {
      const salvo = await o.salvar(e, ...a);
      if (!vigente(g)) return false;
      if (objeto(salvo)) guardar(o.consulta.chave(...a), salvo);
      else await lido.recarregar();
      atual.current.editado = null;
      setEditado(null);
      return true;
    } catch (falha) {
      if (!vigente(g)) return false;
      if (falha instanceof ErroApi && falha.status === 409 && falha.codigo === CODIGO_CONFLITO) {
        await tratarConflito(o, a, e, b);
      } else {
        setErro(textoDoErro(falha));
      }
      return false;
    } finally {
      if (vigente(g)) setSalvando(false);
    }
  };

  const tratarConflito = async (o: OpcoesEdicao<A, T>, a: A, e: T, b: T): Promise<void> => {
    setConflito(o.textoConflito);
    let novo: T;
    try {
      // A fresh read, past any read already under way with the old record.
      novo = await o.consulta.carregar(...a);
    } catch (falha) {
      // The edits stay; a later save meets the conflict again.
      setErro(textoDoErro(falha));
      return;
    }
    guardar(o.consulta.chave(...a), novo);
    const mantido =
      o.aoConflito === 'manter' && objeto(novo)
        ? { ...novo, ...mudancas(e, b, campoVersao) }
        : null;
    atual.current.editado = mantido;
    setEditado(mantido);
  };

  const desfazer = () => {
    atual.current.editado = null;
    setEditado(null);
    setErro(null);
    setConflito(null);
  };

  return {
    rascunho,
    mudar,
    mudou,
    mudouCampo: (campo) =>
      editado !== null && base !== undefined && !mesmoJson(editado[campo], base[campo]),
    salvar,
    desfazer,
    salvando,
    erro: erro ?? (rascunho === undefined ? lido.erro : null),
    conflito,
  };
}
