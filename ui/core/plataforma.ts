import { signal, type ReadonlySignal } from '@preact/signals';

/** The operating system the host runs on, as `config_app` reports it. */
export type Plataforma = 'windows' | 'linux';

/** Fixed texts that name the operating system. */
export interface TextosPlataforma {
  /** Theme segment that follows the system. */
  segmentoTema: string;
  /** The same choice on the welcome's theme step. */
  temaIgual: string;
  /** Hint of the theme row. */
  dicaTema: string;
  /** Hint of "Sair deste computador". */
  dicaSairDeste: string;
}

const TEXTOS: Readonly<Record<Plataforma, TextosPlataforma>> = {
  windows: {
    segmentoTema: 'Windows',
    temaIgual: 'Igual ao Windows',
    dicaTema: 'Claro, escuro ou igual ao Windows.',
    dicaSairDeste: 'Apaga a chave guardada no cofre do Windows. O site continua logado.',
  },
  linux: {
    segmentoTema: 'Sistema',
    temaIgual: 'Igual ao sistema',
    dicaTema: 'Claro, escuro ou igual ao sistema.',
    dicaSairDeste: 'Apaga a chave guardada no cofre do sistema. O site continua logado.',
  },
};

/** The answer's `plataforma`; a host that does not say is the Windows build. */
export function lerPlataforma(valor: unknown): Plataforma {
  return valor === 'linux' ? 'linux' : 'windows';
}

/** The platform's words for the fixed texts that name it. */
export function textosDaPlataforma(p: Plataforma): TextosPlataforma {
  return TEXTOS[p];
}

const sinal = signal<Plataforma>('windows');

/** Set by the root from `config_app`; screens read their words through it. */
export const plataforma: ReadonlySignal<Plataforma> = sinal;

export function definirPlataforma(valor: unknown): void {
  sinal.value = lerPlataforma(valor);
}

/** The current platform's words (re-renders when the host's answer arrives). */
export function usePalavrasPlataforma(): TextosPlataforma {
  return textosDaPlataforma(sinal.value);
}
