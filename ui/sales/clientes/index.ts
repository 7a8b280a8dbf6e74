import type { DescritorTela } from '../../core';
import { Clientes } from './Clientes';

export const telaClientes: DescritorTela = { pagina: 'clientes', Tela: Clientes };
