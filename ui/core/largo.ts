import { signal, type ReadonlySignal } from '@preact/signals';
import { CHAVE_LARGO, gravar, ler } from './armazenamento';

const sinal = signal(false);

/**
 * Wide-screen mode: the content column grows from 760 px to the whole window.
 * One signal, so the top bar switch and the appearance switch stay in step.
 */
export const largo: ReadonlySignal<boolean> = sinal;

function aplicar(): void {
  if (typeof document !== 'undefined') {
    document.documentElement.classList.toggle('largo', sinal.value);
  }
}

/** Reads the stored preference and applies it; called before the first paint. */
export function iniciarLargo(): boolean {
  sinal.value = ler(CHAVE_LARGO) === '1';
  aplicar();
  return sinal.value;
}

/** Stores "1" or "0" and switches the class on the document root. */
export function definirLargo(ligado: boolean): void {
  sinal.value = ligado;
  gravar(CHAVE_LARGO, ligado ? '1' : '0');
  aplicar();
}
