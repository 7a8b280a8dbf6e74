import type { DescritorTela } from '../../core';
import { Automacoes } from './Automacoes';
import { BancosBloqueados } from './BancosBloqueados';

/** The automations page, and the blocked-banks row it lends the payment page. */
export const telaAutomacoes: DescritorTela = {
  pagina: 'automacoes',
  Tela: Automacoes,
  encaixes: [{ pagina: 'pagamento', nome: 'bancos-bloqueados', Secao: BancosBloqueados }],
};
