import type { DescritorTela } from '../../core';
import { Numeros } from './Numeros';
import { Tickets } from './Tickets';

export const telaTickets: DescritorTela = { pagina: 'tickets', Tela: Tickets };
export const telaTicketsNumeros: DescritorTela = { pagina: 'tickets-numeros', Tela: Numeros };
