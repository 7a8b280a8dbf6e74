import type { DescritorTela } from '../../core';
import { Numeros } from './Numeros';
import { PaineisTicket } from './PaineisTicket';
import { Tickets } from './Tickets';

export const telaTickets: DescritorTela = { pagina: 'tickets', Tela: Tickets };
export const telaTicketsNumeros: DescritorTela = { pagina: 'tickets-numeros', Tela: Numeros };
export const telaPaineisTicket: DescritorTela = { pagina: 'paineis-ticket', Tela: PaineisTicket };
