import type { DescritorTela } from '../../core';
import { Bypass } from './Bypass';

export const telaBypass: DescritorTela = { pagina: 'bypass', Tela: Bypass };
