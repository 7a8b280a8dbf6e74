import type { DescritorTela } from '../../core';
import { Pausa } from './Pausa';

export const telaPausa: DescritorTela = { pagina: 'pausa', Tela: Pausa };
