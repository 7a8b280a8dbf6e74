/**
 * The page table: one line per screen folder, its `index.ts` descriptor. A page
 * without a line shows the overview, and until that exists the stand-in.
 */
import { telaInicio } from '../../inicio';
import { telaCarrinhos, telaClientes, telaLogs, telaPedidos, telaRelatorios } from '../../sales';
import { telaPaineisLoja, telaProdutos } from '../../store';
import type { DescritorTela } from '../tela';
import { PaginaProvisoria } from './PaginaProvisoria';
import { montarTabela } from './tabelaTelas';

const TELAS: readonly DescritorTela[] = [
  telaInicio,
  telaProdutos,
  telaPaineisLoja,
  telaPedidos,
  telaCarrinhos,
  telaClientes,
  telaRelatorios,
  telaLogs,
];

const tabela = montarTabela(TELAS, PaginaProvisoria);

/** The screen of a page id; any other id shows the overview. */
export const telaDaPagina = tabela.tela;

/** Sections of other folders shown on a page, by slot name. */
export const encaixesDaPagina = tabela.encaixes;
