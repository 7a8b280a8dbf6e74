import type { DescritorTela } from '../../core';
import { Paineis } from './Paineis';

export const telaPaineisLoja: DescritorTela = { pagina: 'paineis-loja', Tela: Paineis };
