import { comandoHost } from './api';
import { CHAVE_TEMA, gravar, ler } from './armazenamento';

export type Tema = 'sistema' | 'claro' | 'escuro';

/** The stored theme: `claro` or `escuro`; anything else (or no storage) is `sistema`. */
export function lerTema(): Tema {
  const t = ler(CHAVE_TEMA);
  return t === 'claro' || t === 'escuro' ? t : 'sistema';
}

/** Stores the choice and hands it to the host, which sets the window's scheme. */
export function escolherTema(tema: Tema): void {
  gravar(CHAVE_TEMA, tema);
  comandoHost('definir_tema', { tema }).catch(() => undefined);
}
