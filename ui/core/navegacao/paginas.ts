/**
 * The page table: one line per screen folder, its `index.ts` descriptor. A page
 * without a line shows the overview, and until that exists the stand-in.
 */
import {
  telaAdmins,
  telaAutomacoes,
  telaComandos,
  telaCredenciais,
  telaLivres,
  telaPaineisTicket,
  telaPerfil,
  telaTickets,
  telaTicketsNumeros,
  telaVerificacao,
  telaVerificacaoAjustes,
  telaVerificacaoMembros,
  telaVerificacaoPainel,
  telaServidorReserva,
  telaVersao,
} from '../../discord';
import { telaIaNaLoja } from '../../ai';
import { telaInicio } from '../../inicio';
import { telaBypass, telaGamePass, telaPagamento, telaPausa, telaPreco } from '../../robux';
import {
  telaCarrinho,
  telaEntrega,
  telaMensagens,
  telaPaineisLoja,
  telaProdutos,
  telaPromocoes,
  telaRecuperar,
  telaTermos,
} from '../../store';
import {
  telaCanais,
  telaCargos,
  telaCarrinhos,
  telaClientes,
  telaLogs,
  telaPedidos,
  telaRelatorios,
} from '../../sales';
import type { DescritorTela } from '../tela';
import { PaginaProvisoria } from './PaginaProvisoria';
import { montarTabela } from './tabelaTelas';

const TELAS: readonly DescritorTela[] = [
  telaInicio,
  telaProdutos,
  telaPaineisLoja,
  telaPedidos,
  telaCarrinhos,
  telaPreco,
  telaPausa,
  telaPagamento,
  telaBypass,
  telaGamePass,
  telaCarrinho,
  telaEntrega,
  telaPromocoes,
  telaAutomacoes,
  telaLivres,
  telaTickets,
  telaTicketsNumeros,
  telaVerificacao,
  telaVerificacaoAjustes,
  telaVerificacaoMembros,
  telaVerificacaoPainel,
  telaRecuperar,
  telaClientes,
  telaRelatorios,
  telaLogs,
  telaCargos,
  telaIaNaLoja,
  telaMensagens,
  telaTermos,
  telaCanais,
  telaPaineisTicket,
  telaCredenciais,
  telaPerfil,
  telaAdmins,
  telaComandos,
  telaServidorReserva,
  telaVersao,
];

const tabela = montarTabela(TELAS, PaginaProvisoria);

/** The screen of a page id; any other id shows the overview. */
export const telaDaPagina = tabela.tela;

/** Sections of other folders shown on a page, by slot name. */
export const encaixesDaPagina = tabela.encaixes;
