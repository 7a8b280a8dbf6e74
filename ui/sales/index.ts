// What other folders use from sales: the Robux order reads and the status words,
// the spreadsheet export and the per-order refund guard.
export { consultaPedidosGamepass, consultaPedidosRobux } from './pedidos/consultas';
export { palavrasDoStatus, type PalavrasStatus, type TomStatus } from './pedidos/status';
export { baixarPlanilha, gerarPlanilha, type Celula } from '../kit/planilha';
export { consultaCarrinhos, type EscolhaCarrinhos } from './carrinhos/consultas';
export {
  acompanharReembolso,
  chaveReembolso,
  chaveIdempotenciaReembolso,
  contextoReembolso,
  reembolsar,
  reembolsoNaFila,
  releituraLoja,
  releituraRobux,
  SEGUNDOS_REEMBOLSO,
  TEXTO_REEMBOLSO_NA_FILA,
  type AlvoReembolso,
  type TipoReembolso,
} from './reembolso/guarda';
export { telaPedidos } from './pedidos';
export { telaCarrinhos } from './carrinhos';
export { telaClientes } from './clientes';
export { telaRelatorios } from './relatorios';
export { telaLogs } from './logs';
export { telaCargos } from './cargos';
export { telaCanais } from './canais';
