import type { DescritorTela } from '../../core';
import { Pagamento } from './Pagamento';

/** One payment page for Robux, store and ticket bots. */
export const telaPagamento: DescritorTela = { pagina: 'pagamento', Tela: Pagamento };
