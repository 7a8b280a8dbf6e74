// What other folders use from sales: the Robux order reads and the status words,
// the spreadsheet export and the per-order refund guard.
export { consultaPedidosGamepass, consultaPedidosRobux } from './pedidos/consultas';
export { palavrasDoStatus, type PalavrasStatus, type TomStatus } from './pedidos/status';
export { baixarPlanilha, gerarPlanilha, type Celula } from '../kit/planilha';
