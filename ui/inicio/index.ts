// The bot overview: the page table's line for `inicio` (also shown for pages without a screen).
import type { DescritorTela } from '../core';
import { Inicio } from './Inicio';

export const telaInicio: DescritorTela = { pagina: 'inicio', Tela: Inicio };
