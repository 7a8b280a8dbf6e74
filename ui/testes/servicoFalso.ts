/**
 * A stand-in service for vitest, behind one mock of the bridge. In a test file:
 *
 *   vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));
 *   import { servico } from '../../testes/servicoFalso';
 *   servico.rota('GET', '/dashboard/assinaturas/:id/suporte', { acessos: [] });
 *
 * Routes answer the service's envelopes (`{data}`, or `{error}` with a status);
 * an unlisted path answers 404. Every call is recorded. `reiniciar()` drops
 * routes, calls and listeners (call it in beforeEach).
 */

/** The host's reply to the `api` command: status and envelope. */
export interface Resposta {
  status: number;
  corpo: unknown;
}

export interface Pedido {
  metodo: string;
  /** The path as sent, query string included. */
  caminho: string;
  corpo: unknown;
  cabecalhos: Record<string, string> | null;
  /** `:nome` segments of the route pattern, decoded. */
  parametros: Record<string, string>;
}

export type Manipulador = (p: Pedido) => Resposta | Promise<Resposta>;

/** Data a route answers with as it is (a 200 envelope). */
export type Dado = string | number | boolean | null | readonly unknown[] | Record<string, unknown>;

/** A success envelope. */
export function ok(data?: unknown, status = 200): Resposta {
  return { status, corpo: data === undefined ? {} : { data } };
}

/** A failure envelope. */
export function falha(
  status: number,
  code: string,
  message = 'Falhou.',
  extra: Record<string, unknown> = {},
): Resposta {
  return { status, corpo: { error: { code, message, ...extra } } };
}

interface Rota {
  metodo: string;
  padrao: string;
  responder: Manipulador;
}

type Comando = (args: Record<string, unknown>) => unknown;

/** Matches `/a/:id/b` (query ignored unless the pattern has one) and reads its parameters. */
function casar(padrao: string, caminho: string): Record<string, string> | null {
  const alvo = padrao.includes('?') ? caminho : (caminho.split('?')[0] ?? '');
  const partes = padrao.split('/');
  const dele = alvo.split('/');
  if (partes.length !== dele.length) return null;
  const parametros: Record<string, string> = {};
  for (let i = 0; i < partes.length; i += 1) {
    const p = partes[i] ?? '';
    const d = dele[i] ?? '';
    if (p.startsWith(':')) parametros[p.slice(1)] = decodeURIComponent(d);
    else if (p !== d) return null;
  }
  return parametros;
}

class ServicoFalso {
  private rotas: Rota[] = [];
  private comandos = new Map<string, Comando>();
  private ouvintes = new Map<string, Set<(payload: unknown) => void>>();
  /** Every `api` request, in order. */
  readonly chamadas: Pedido[] = [];
  /** Every host command, `api` included. */
  readonly comandosChamados: { comando: string; args: Record<string, unknown> }[] = [];

  reiniciar(): void {
    this.rotas = [];
    this.comandos.clear();
    this.ouvintes.clear();
    this.chamadas.length = 0;
    this.comandosChamados.length = 0;
  }

  /**
   * Adds a route; a later route for the same method and pattern wins. The answer
   * is a handler, or data sent as a 200 envelope.
   */
  rota(metodo: string, padrao: string, resposta: Manipulador | Dado): this {
    const responder: Manipulador = typeof resposta === 'function' ? resposta : () => ok(resposta);
    this.rotas.unshift({ metodo, padrao, responder });
    return this;
  }

  /**
   * Holds this route's answers until the returned function is called: for what a
   * screen does while a request is under way, or with an answer that comes late.
   */
  segurar(metodo: string, padrao: string, resposta: Manipulador | Dado): () => void {
    let soltar: () => void = () => undefined;
    const espera = new Promise<void>((ok) => (soltar = ok));
    const responder: Manipulador = typeof resposta === 'function' ? resposta : () => ok(resposta);
    this.rota(metodo, padrao, async (p) => {
      await espera;
      return responder(p);
    });
    return soltar;
  }

  /** Answers a host command other than `api` (default: null). */
  comando(nome: string, responder: Comando): this {
    this.comandos.set(nome, responder);
    return this;
  }

  /** The requests made to a method and exact path. */
  chamadasDe(metodo: string, caminho: string): Pedido[] {
    return this.chamadas.filter((c) => c.metodo === metodo && c.caminho === caminho);
  }

  /** Delivers a host event to the listeners. */
  emitir(evento: string, payload: unknown): void {
    for (const ouvinte of [...(this.ouvintes.get(evento) ?? [])]) ouvinte(payload);
  }

  async invoke(comando: string, args: Record<string, unknown> = {}): Promise<unknown> {
    this.comandosChamados.push({ comando, args });
    if (comando !== 'api') return this.comandos.get(comando)?.(args) ?? null;
    const metodo = String(args.metodo);
    const caminho = String(args.caminho);
    const cabecalhos = (args.cabecalhos as Record<string, string> | null | undefined) ?? null;
    const base = { metodo, caminho, corpo: args.corpo ?? null, cabecalhos };
    this.chamadas.push({ ...base, parametros: {} });
    for (const r of this.rotas) {
      if (r.metodo !== metodo) continue;
      const parametros = casar(r.padrao, caminho);
      if (parametros) return r.responder({ ...base, parametros });
    }
    return falha(404, 'NAO_ENCONTRADO', 'Rota não encontrada.');
  }

  listen(evento: string, ouvinte: (payload: unknown) => void): () => void {
    let lista = this.ouvintes.get(evento);
    if (!lista) {
      lista = new Set();
      this.ouvintes.set(evento, lista);
    }
    lista.add(ouvinte);
    return () => lista.delete(ouvinte);
  }
}

export const servico = new ServicoFalso();

// The bridge's surface, for vi.mock of ui/core/ponte.
export const TEXTO_HOST_MUDO = 'O app não respondeu.';
export function invoke<T = unknown>(comando: string, args?: Record<string, unknown>): Promise<T> {
  return servico.invoke(comando, args) as Promise<T>;
}
export function listen<T = unknown>(evento: string, ouvinte: (payload: T) => void): () => void {
  return servico.listen(evento, ouvinte as (payload: unknown) => void);
}
