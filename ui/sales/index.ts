// What other folders use from sales: the Robux order reads and the status words.
export { consultaPedidosGamepass, consultaPedidosRobux } from './pedidos/consultas';
export { palavrasDoStatus, type PalavrasStatus, type TomStatus } from './pedidos/status';
