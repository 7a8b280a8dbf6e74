/**
 * The only module that talks to the host. Inside the app window it uses the web
 * view's message handler and the `__koraEvento` hook; in a plain browser (the host
 * run with --servir) it uses the loopback HTTP surface of the same origin.
 * Screens never know which one is in use.
 */

interface MensagemHost {
  comando: string;
  args: Record<string, unknown>;
}

interface EventoHost {
  evento: string;
  payload: unknown;
}

declare global {
  interface Window {
    webkit?: {
      messageHandlers?: {
        kora?: { postMessage(m: MensagemHost): Promise<unknown> };
      };
    };
    __koraEvento?: (e: EventoHost) => void;
  }
}

type Ouvinte = (payload: unknown) => void;

/** Failure text when the loopback host cannot be reached at all. */
export const TEXTO_HOST_MUDO = 'O app não respondeu.';

/** How long the first command waits for the event stream to connect. */
const ESPERA_EVENTOS_MS = 3000;

const ouvintes = new Map<string, Set<Ouvinte>>();

function entregar(e: unknown): void {
  if (typeof e !== 'object' || e === null) return;
  const { evento, payload } = e as Partial<EventoHost>;
  if (typeof evento !== 'string') return;
  const lista = ouvintes.get(evento);
  if (!lista) return;
  for (const ouvinte of [...lista]) {
    try {
      ouvinte(payload);
    } catch (erro) {
      console.error(erro);
    }
  }
}

function canalJanela() {
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.kora;
}

// The window host evaluates window.__koraEvento(...) for every event.
if (typeof window !== 'undefined') window.__koraEvento = entregar;

let eventosProntos: Promise<void> | null = null;

/** Opens the loopback event stream once; resolves when it is connected (or after a bound). */
function abrirEventos(): Promise<void> {
  if (eventosProntos) return eventosProntos;
  eventosProntos = new Promise<void>((resolve) => {
    if (typeof EventSource === 'undefined') {
      resolve();
      return;
    }
    const fonte = new EventSource('/__kora/eventos', { withCredentials: true });
    const limite = setTimeout(resolve, ESPERA_EVENTOS_MS);
    fonte.addEventListener('open', () => {
      clearTimeout(limite);
      resolve();
    });
    fonte.addEventListener('message', (m: MessageEvent<string>) => {
      try {
        entregar(JSON.parse(m.data));
      } catch {
        // a line that is not JSON carries no event
      }
    });
  });
  return eventosProntos;
}

async function invocarHttp(comando: string, args: Record<string, unknown>): Promise<unknown> {
  await abrirEventos();
  let resposta: Response;
  try {
    resposta = await fetch('/__kora/invocar', {
      method: 'POST',
      credentials: 'same-origin',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ comando, args }),
    });
  } catch {
    throw new Error(TEXTO_HOST_MUDO);
  }
  let corpo: unknown;
  try {
    corpo = await resposta.json();
  } catch {
    throw new Error(TEXTO_HOST_MUDO);
  }
  if (typeof corpo === 'object' && corpo !== null) {
    if ('falha' in corpo) throw new Error(String(corpo.falha));
    if ('ok' in corpo) return corpo.ok;
  }
  throw new Error(TEXTO_HOST_MUDO);
}

/**
 * Runs one host command. Resolves with its JSON result; rejects with an Error
 * whose message is the host's failure text.
 */
export async function invoke<T = unknown>(
  comando: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const janela = canalJanela();
  if (janela) {
    try {
      return (await janela.postMessage({ comando, args })) as T;
    } catch (erro) {
      throw erro instanceof Error ? erro : new Error(String(erro));
    }
  }
  return (await invocarHttp(comando, args)) as T;
}

/** Subscribes to a host event; returns the operation that unsubscribes. */
export function listen<T = unknown>(evento: string, handler: (payload: T) => void): () => void {
  if (!canalJanela()) void abrirEventos();
  let lista = ouvintes.get(evento);
  if (!lista) {
    lista = new Set();
    ouvintes.set(evento, lista);
  }
  const ouvinte = handler as Ouvinte;
  lista.add(ouvinte);
  return () => {
    lista.delete(ouvinte);
  };
}
