export * from './verificacao/checklist';
export { ChipVersao } from './versoes';
export * from './mensagem';
export {
  consultaAjustesOauth,
  consultaAtividadeOauth,
  consultaPrimeirosMembros,
  PRIMEIRA_PAGINA_MEMBROS,
} from './verificacao/consultas';
export { lerMembrosVerificados, type MembroVerificado } from './verificacao/membros';
export { telaAutomacoes } from './automacoes';
export { telaLivres } from './livres';
// Tickets and verification screens.
export { telaTickets, telaTicketsNumeros } from './tickets';
export {
  telaVerificacao,
  telaVerificacaoAjustes,
  telaVerificacaoMembros,
  telaVerificacaoPainel,
} from './verificacao';
export { telaPaineisTicket } from './tickets';
// The bot's identity and administration pages.
export { telaAdmins, telaComandos, telaCredenciais, telaPerfil } from './identidade';
// Server template and the bot's version page.
export { telaServidorReserva } from './modelo';
export { telaVersao } from './versoes';
