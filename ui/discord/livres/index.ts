import type { DescritorTela } from '../../core';
import { Livres } from './Livres';

/** The free-messages library page. */
export const telaLivres: DescritorTela = { pagina: 'livres', Tela: Livres };
