import type { DescritorTela } from '../../core';
import { Cargos } from './Cargos';

export const telaCargos: DescritorTela = { pagina: 'cargos', Tela: Cargos };
