// Page "Promoções" of both selling bots.
import type { DescritorTela } from '../../core';
import { Promocoes } from './Promocoes';

export const telaPromocoes: DescritorTela = { pagina: 'promocoes', Tela: Promocoes };
