import type { DescritorTela } from '../../core';
import { Carrinhos } from './Carrinhos';

export const telaCarrinhos: DescritorTela = { pagina: 'carrinhos', Tela: Carrinhos };
