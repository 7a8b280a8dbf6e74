// What the shell and other subsystems use from the account area: the screens the
// route table mounts, and the payment pieces the bot overview, the bot profile and
// the AI plans reuse.
export { TelaInicio } from './inicio';
export { TelaBots, AvatarBot } from './bots';
export { TelaCatalogo } from './catalogo';
export {
  Checkout,
  FormaPagamento,
  OpcaoTile,
  PassoPix,
  useVigiaPagamento,
  ChaveIdempotencia,
  useChaveIdempotencia,
  cabecalhoIdempotencia,
  CABECALHO_IDEMPOTENCIA,
  lerPedido,
  DialogoRenovacao,
  DialogoAdicional,
  type LinhaPedido,
  type Pedido,
  type PropsCheckout,
  type Resumo,
  type SecaoOpcoes,
  type StatusPedido,
  type TextosPago,
} from './cobranca';
export {
  diasParaVencer,
  palavrasStatus,
  listarAssinaturas,
  precisaDeVoce,
  iaAcabando,
  seloPrazo,
} from './assinaturas';
// The run phase and the runtime settings record, for the bot overview and the
// payment and profile screens.
export {
  consultaRuntime,
  consultaStatusServidor,
  corpoRuntime,
  faseDeExecucao,
  lerStatus,
  salvarRuntime,
  type MudancaRuntime,
} from './execucao';
// The catalogue read (AI plans; a bot's systems and add-ons) and the PIX validity.
export { consultaFeatures } from './catalogo';
export { VALIDADE_PIX_MS } from './cobranca';
