// Page "Entrega" (store bots; reached from a product's delivery tab).
import type { DescritorTela } from '../../core';
import { Entrega } from './Entrega';

export const telaEntrega: DescritorTela = { pagina: 'entrega', Tela: Entrega };
