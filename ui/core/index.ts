// What screens use from the core: the service client, the data cache and its
// keys, local storage, the session generation and the shared records.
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
export * from './tipos';
export { consulta, invalidarConsulta, lerConsulta, useConsulta, type Consulta } from './consulta';
export { useBotAtual, type BotAtual } from './navegacao/contextoBot';
export * from './navegacao/assinatura';
