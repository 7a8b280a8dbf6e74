// The store AI's row and dialog, shown on the automations page through its
// "ia-na-loja" slot. The row also stands alone under its own page id, which no
// menu lists.
import type { DescritorTela } from '../../core';
import { IaNaLoja } from './IaNaLoja';

export const telaIaNaLoja: DescritorTela = {
  pagina: 'ia-na-loja',
  Tela: IaNaLoja,
  encaixes: [{ pagina: 'automacoes', nome: 'ia-na-loja', Secao: IaNaLoja }],
};
