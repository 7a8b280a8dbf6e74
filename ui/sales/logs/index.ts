import type { DescritorTela } from '../../core';
import { Logs } from './Logs';

export const telaLogs: DescritorTela = { pagina: 'logs', Tela: Logs };
