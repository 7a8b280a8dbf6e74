import type { DescritorTela } from '../../core';
import { GamePass } from './GamePass';

export const telaGamePass: DescritorTela = { pagina: 'gamepass', Tela: GamePass };
