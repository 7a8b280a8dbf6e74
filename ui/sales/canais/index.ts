import type { DescritorTela } from '../../core';
import { Canais } from './Canais';

export const telaCanais: DescritorTela = { pagina: 'canais', Tela: Canais };
