// The store settings: the one writer and the switch every page that offers one reuses.
export {
  gravarConfigLoja,
  interruptorLigado,
  INTERRUPTORES,
  lerConfigLoja,
  TEXTO_SWITCH_CONFLITO,
  type CampoInterruptor,
  type ConfigLoja,
} from './config';
export { InterruptorLoja } from './InterruptorLoja';
