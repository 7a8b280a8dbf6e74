import type { DescritorTela } from '../../core';
import { Preco } from './Preco';

export const telaPreco: DescritorTela = { pagina: 'preco', Tela: Preco };
