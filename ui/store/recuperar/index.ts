// Page "Recuperar vendas" of both selling bots (a read-only preview).
import type { DescritorTela } from '../../core';
import { RecuperarVendas } from './Recuperar';

export const telaRecuperar: DescritorTela = { pagina: 'recuperar', Tela: RecuperarVendas };
