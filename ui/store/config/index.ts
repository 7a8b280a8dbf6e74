// The store settings: the one writer and the switch every page that offers one reuses.
export {
  AVISO_APLICACAO,
  aguardandoBot,
  gravarConfigLoja,
  modoAbertura,
  TEXTO_LOJA_CONFLITO,
  type ModoAbertura,
  interruptorLigado,
  INTERRUPTORES,
  lerConfigLoja,
  TEXTO_SWITCH_CONFLITO,
  type CampoInterruptor,
  type ConfigLoja,
} from './config';
export { InterruptorLoja } from './InterruptorLoja';
export { useConfigLoja } from './useConfigLoja';
