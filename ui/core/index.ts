// The core's public entry: what features use. The service client, the data
// cache, declared reads and their keys, local storage, the session generation,
// host events, the shared records and what a page screen receives. Anything not
// exported here belongs to the shell.
export * from './api';
export * as armazenamento from './armazenamento';
export {
  entrada,
  guardar,
  invalidar,
  lerUnificado,
  limpar,
  obter,
  useDados,
  FRESCO_PADRAO_MS,
  type Dados,
  type Entrada,
  type OpcoesDados,
} from './cache';
export { chaves } from './chaves';
export { geracao, vigente } from './sessao';
export { escolherTema, lerTema, type Tema } from './tema';
export { definirLargo, largo } from './largo';
export { useVersaoApp } from './versaoApp';
export * from './tipos';
export * from './assinatura';
export { consulta, invalidarConsulta, lerConsulta, useConsulta, type Consulta } from './consulta';
export { consultaAssinaturas } from './consultas';
export {
  CODIGO_CONFLITO,
  useEdicaoVersionada,
  type EdicaoVersionada,
  type OpcoesEdicao,
} from './edicao';
export { ouvirHost } from './eventos';
export { useBotAtual, type BotAtual } from './navegacao/contextoBot';
export type {
  DescritorEncaixe,
  DescritorTela,
  IconeSecao,
  Pagina,
  PropsPagina,
  RegistrarVoltar,
  Secao,
  TelaPagina,
  TiposBot,
} from './tela';
export { Encaixe } from './Encaixe';
export { usePalavrasPlataforma } from './plataforma';
export { soVerificacao, tiposDoBot } from './navegacao/registro';
export { itemDoPedido, juntarPedidos, type PedidoRobux } from './avisos/vendas';
