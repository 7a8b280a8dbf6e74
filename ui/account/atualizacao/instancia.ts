import { comandoHost } from '../../core';
import { criarAtualizacao } from './estado';

type Comando = Parameters<typeof comandoHost>[0];

/** The page's one update state: put-off and announced versions live as long as it. */
export const atualizacao = criarAtualizacao({
  comando: (nome, args) => comandoHost(nome as Comando, args),
  agora: () => Date.now(),
  oculta: () => typeof document !== 'undefined' && document.visibilityState === 'hidden',
});
