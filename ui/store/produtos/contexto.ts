/** What every tab of the product window works with. */
import type { Acao } from '../../kit';
import type { Catalogo, Produto } from '../catalogo/modelo';
import type { PainelLoja } from '../paineis/modelo';

export interface JanelaProdutoCtx {
  assinatura: string;
  /** The product as last read. */
  produto: Produto;
  catalogo: Catalogo;
  paineis: readonly PainelLoja[] | undefined;
  /** The window's one action runner: one catalogue write at a time. */
  acao: Acao;
  /** The catalogue version as last read, taken when a write starts. */
  versao: () => number;
  /** Re-reads the catalogue (after every write attempt). */
  reler: () => Promise<void>;
  abrirPagina: (id: string) => void;
  /** Runs a write through the window's runner, then re-reads whatever happened. */
  escrever: (fazer: () => Promise<unknown>, sucesso?: string) => Promise<boolean>;
}
