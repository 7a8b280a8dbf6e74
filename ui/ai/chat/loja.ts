/**
 * The conversation store: one observed state (the signed-in account's list),
 * replaced whole and persisted on every change; pending requests and errors kept
 * in memory only. Answers land by conversation id in whatever the store holds
 * when they arrive, and are dropped after sign-out or an account change.
 */
import { signal } from '@preact/signals';
import {
  apiStream,
  armazenamento,
  consultaAssinaturas,
  ErroApi,
  geracao,
  invalidarConsulta,
  lerConsulta,
  textoDoErro,
  vigente,
  type RegistroAssinatura,
} from '../../core';
import { objeto } from '../../kit/json';
import {
  copiaGravada,
  incluir,
  lerConversas,
  mensagensDoPedido,
  novaConversa,
  tituloDe,
  type CartaoAcao,
  type Cartao,
  type Conversa,
  type Fala,
  type Grafico,
} from './conversas';
import { detectarEscopo, TODOS, type Escopo } from './escopo';
import { ROTULO_INICIAL, rotuloDaEtapa } from './etapas';

export const NOME_ITEM = 'ia-conversas';
export const TEXTO_RESPOSTA_VAZIA = 'A IA não mandou resposta. Tente de novo.';

export interface Pendente {
  rotulo: string;
  inicio: number;
}

export interface ErroConversa {
  codigo: string;
  mensagem: string;
  detalhes: Record<string, unknown>;
}

/** The signed-in account's conversations, newest first. */
export const conversas = signal<readonly Conversa[]>([]);
export const pendentes = signal<ReadonlyMap<string, Pendente>>(new Map());
export const erros = signal<ReadonlyMap<string, ErroConversa>>(new Map());

let conta: string | null = null;
/** Bumped on every account change: results started before are dropped. */
let geracaoConta = 0;
const ouvintesConta = new Set<() => void>();

/** Called when the account changes (after the list was read again). */
export function aoTrocarConta(fn: () => void): () => void {
  ouvintesConta.add(fn);
  return () => {
    ouvintesConta.delete(fn);
  };
}

function chave(): string | null {
  return conta === null ? null : armazenamento.chaveDaConta(NOME_ITEM);
}

/**
 * Follows the signed-in account: on a change the list is read again for the new
 * account, and pending states and errors are cleared. Without an account nothing
 * is read or written.
 */
export function sincronizarConta(agora = Date.now()): void {
  const atual = armazenamento.contaDefinida();
  if (atual === conta) return;
  conta = atual;
  geracaoConta += 1;
  const k = chave();
  conversas.value = k === null ? [] : lerConversas(armazenamento.lerJson(k), agora);
  pendentes.value = new Map();
  erros.value = new Map();
  for (const fn of [...ouvintesConta]) fn();
}

function gravar(lista: readonly Conversa[]): void {
  const k = chave();
  if (k !== null) armazenamento.gravarJson(k, copiaGravada(lista));
}

function substituir(lista: readonly Conversa[]): void {
  conversas.value = lista;
  gravar(lista);
}

function mudarMapa<V>(
  s: { value: ReadonlyMap<string, V> },
  id: string,
  valor: V | undefined,
): void {
  const m = new Map(s.value);
  if (valor === undefined) m.delete(id);
  else m.set(id, valor);
  s.value = m;
}

export function conversa(id: string | null): Conversa | undefined {
  return id === null ? undefined : conversas.value.find((c) => c.id === id);
}

/** Replaces one conversation with `fn` of it; nothing when it is gone. */
export function atualizar(id: string, fn: (c: Conversa) => Conversa): void {
  sincronizarConta();
  const lista = conversas.value;
  const i = lista.findIndex((c) => c.id === id);
  const c = lista[i];
  if (c === undefined) return;
  const nova = [...lista];
  nova[i] = fn(c);
  substituir(nova);
}

/** A new conversation, first in the list (the 31st is pushed out). */
export function criar(escopo: Escopo, mesmoDesligada = false, agora = Date.now()): Conversa {
  sincronizarConta();
  const c = novaConversa(escopo, agora, mesmoDesligada);
  substituir(incluir(conversas.value, c));
  return c;
}

export function apagar(id: string): void {
  sincronizarConta();
  substituir(conversas.value.filter((c) => c.id !== id));
  mudarMapa(erros, id, undefined);
  mudarMapa(pendentes, id, undefined);
}

export function apagarTodas(): void {
  sincronizarConta();
  substituir([]);
  erros.value = new Map();
  pendentes.value = new Map();
}

export function marcarLida(id: string): void {
  const c = conversa(id);
  if (c?.naoLida) atualizar(id, (x) => ({ ...x, naoLida: false }));
}

export function mudarEscopo(id: string, escopo: Escopo): void {
  atualizar(id, (c) => ({ ...c, escopo }));
}

export function marcarMesmoDesligada(id: string): void {
  atualizar(id, (c) => ({ ...c, mesmoDesligada: true }));
}

/** Reads the bot list again; screens showing it follow. */
export function relerBots(): Promise<void> {
  invalidarConsulta(consultaAssinaturas);
  return lerConsulta(consultaAssinaturas).then(
    () => undefined,
    () => undefined,
  );
}

/** The stream path of a scope, the subscription id encoded. */
export function caminhoDoEscopo(escopo: Escopo): string {
  return escopo === TODOS
    ? '/dashboard/ia/chat/stream'
    : `/dashboard/assinaturas/${encodeURIComponent(escopo)}/ia/chat/stream`;
}

const lista = <T>(v: unknown): T[] =>
  Array.isArray(v) ? (v.filter((x) => objeto(x) !== null) as T[]) : [];

/** The assistant message of an answer record. */
export function falaDaResposta(final: Record<string, unknown>, agora: number): Fala {
  const resposta = typeof final.resposta === 'string' ? final.resposta : '';
  const fala: Fala = {
    papel: 'ia',
    texto: resposta.trim() === '' ? TEXTO_RESPOSTA_VAZIA : resposta,
    acoes: lista<CartaoAcao>(final.acoes),
    criadoEm: agora,
  };
  const graficos = lista<Grafico>(final.graficos);
  if (graficos.length > 0) fala.graficos = graficos;
  const cartoes = lista<Cartao>(final.cartoes);
  if (cartoes.length > 0) fala.cartoes = cartoes;
  return fala;
}

/** The one bot an all-bots answer used, when it names exactly one by id. */
export function botUsado(lojas: unknown): string | null {
  if (!Array.isArray(lojas) || lojas.length !== 1) return null;
  const id = objeto(lojas[0])?.id;
  return typeof id === 'string' && id !== '' ? id : null;
}

function erroDe(e: unknown): ErroConversa {
  if (e instanceof ErroApi) return { codigo: e.codigo, mensagem: e.message, detalhes: e.detalhes };
  return { codigo: 'ERRO', mensagem: textoDoErro(e), detalhes: {} };
}

/**
 * Asks for an answer to the conversation as it stands (its last message is the
 * owner's). Refused while the conversation already waits for one.
 */
export function pedir(id: string): boolean {
  sincronizarConta();
  const c = conversa(id);
  if (!c || pendentes.value.has(id)) return false;
  mudarMapa(pendentes, id, { rotulo: ROTULO_INICIAL, inicio: Date.now() });
  mudarMapa(erros, id, undefined);
  const g = geracao();
  const gc = geracaoConta;
  const valido = () => vigente(g) && gc === geracaoConta;
  const corpo: Record<string, unknown> = {
    mensagens: mensagensDoPedido(c.falas),
    requestId: crypto.randomUUID(),
    graficos: true,
    cartoes: true,
  };
  if (c.escopo !== TODOS) corpo.mesmoDesligada = c.mesmoDesligada === true;
  apiStream(caminhoDoEscopo(c.escopo), corpo, (etapa) => {
    const p = pendentes.value.get(id);
    if (!valido() || !p) return;
    mudarMapa(pendentes, id, { ...p, rotulo: rotuloDaEtapa(etapa) });
  }).then(
    (final) => {
      if (!valido()) return;
      mudarMapa(pendentes, id, undefined);
      const agora = Date.now();
      atualizar(id, (x) => {
        const usado = x.escopo === TODOS ? botUsado(final.lojas_usadas) : null;
        return {
          ...x,
          escopo: usado ?? x.escopo,
          falas: [...x.falas, falaDaResposta(final, agora)],
          atualizadoEm: agora,
          naoLida: true,
        };
      });
    },
    (e: unknown) => {
      if (!valido()) return;
      mudarMapa(pendentes, id, undefined);
      if (!conversa(id)) return;
      const erro = erroDe(e);
      mudarMapa(erros, id, erro);
      if (erro.codigo === 'IA_DESLIGADA') void relerBots();
    },
  );
  return true;
}

/**
 * Sends a question in a conversation: refused (false) when blank or while an
 * answer is pending, checked before anything else so two quick sends make one
 * request. The scope a question names replaces the conversation's.
 */
export function enviar(
  id: string,
  texto: string,
  bots: readonly RegistroAssinatura[],
  agora = Date.now(),
): boolean {
  sincronizarConta();
  const t = texto.trim();
  if (t === '' || pendentes.value.has(id) || !conversa(id)) return false;
  const detectado = detectarEscopo(t, bots);
  atualizar(id, (c) => {
    const falas: Fala[] = [...c.falas, { papel: 'dono', texto: t }];
    const primeira = falas.find((f) => f.papel === 'dono')?.texto ?? t;
    return {
      ...c,
      escopo: detectado ?? c.escopo,
      falas,
      titulo: tituloDe(primeira),
      atualizadoEm: agora,
      naoLida: false,
    };
  });
  return pedir(id);
}

/** Asks again for the conversation's last question, with the messages before it. */
export function perguntarDeNovo(id: string): boolean {
  const c = conversa(id);
  if (!c || c.falas[c.falas.length - 1]?.papel !== 'dono') return false;
  return pedir(id);
}
