import type { DescritorTela } from '../../core';
import { Pedidos } from './Pedidos';

export const telaPedidos: DescritorTela = { pagina: 'pedidos', Tela: Pedidos };
