// The products screen (page `produtos`), and the pending-change registry the
// product card's tab plugs into.
import type { DescritorTela } from '../../core';
import { Produtos } from './Produtos';

export const telaProdutos: DescritorTela = { pagina: 'produtos', Tela: Produtos };
export { usePendencia, ORDEM_MENSAGEM } from './pendencias';
export type { JanelaProdutoCtx } from './contexto';
