import type { DescritorTela } from '../../core';
import { ServidorReserva } from './ServidorReserva';

export const telaServidorReserva: DescritorTela = {
  pagina: 'verificacao-servidor',
  Tela: ServidorReserva,
};
