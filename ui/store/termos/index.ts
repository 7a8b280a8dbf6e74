import type { DescritorTela } from '../../core';
import { Termos } from './Termos';

export const telaTermos: DescritorTela = { pagina: 'termos', Tela: Termos };
