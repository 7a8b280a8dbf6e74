// What other screens use from billing: the checkout layout and its parts, the PIX
// step, the payment watch, the idempotency-key rule, the renewal and add-on
// dialogs, and the invoices view of Minha conta.
export {
  Checkout,
  FormaPagamento,
  OpcaoTile,
  textoValorLinha,
  type LinhaPedido,
  type PropsCheckout,
  type PropsOpcao,
  type Resumo,
  type SecaoOpcoes,
} from './Checkout';
export { PassoPix, DURACAO_COPIADO_MS, type PropsPassoPix, type TextosPago } from './PassoPix';
export { useCompraPix, type PixGerado } from './compra';
export { useVigiaPagamento, useRestante, PASSO_VIGIA_MS, PASSO_CONTAGEM_MS } from './vigia';
export {
  ChaveIdempotencia,
  CABECALHO_IDEMPOTENCIA,
  cabecalhoIdempotencia,
  useChaveIdempotencia,
} from './idempotencia';
export {
  lerPedido,
  textoContagem,
  urlQr,
  VALIDADE_PIX_MS,
  type Pedido,
  type StatusPedido,
} from './pedido';
export * from './periodos';
export { DialogoRenovacao, novoVencimento, valoresRenovacao } from './DialogoRenovacao';
export { DialogoAdicional } from './DialogoAdicional';
export { Faturas } from './Faturas';
