// What other folders use from the bot versions: the side-bar footer chip and the
// "Versão e risco" page.
import type { DescritorTela } from '../../core';
import { VersaoERisco } from './VersaoERisco';

export { ChipVersao } from './ChipVersao';

export const telaVersao: DescritorTela = { pagina: 'versao', Tela: VersaoERisco };
