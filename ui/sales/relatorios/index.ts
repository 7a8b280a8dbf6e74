import type { DescritorTela } from '../../core';
import { Relatorios } from './Relatorios';

export const telaRelatorios: DescritorTela = { pagina: 'relatorios', Tela: Relatorios };
