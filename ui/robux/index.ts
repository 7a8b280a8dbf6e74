// What other folders use from the Robux store: its reads (the health report the bot
// frame marks pages with, the ones the bot overview shows) and the payment rules.
export {
  consultaJogosRobux,
  consultaPagamento,
  consultaPrecosRobux,
  consultaRecuperadasRobux,
  consultaResumoRobux,
  consultaSaudeRobux,
  PERIODO_SAUDE_MS,
} from './consultas';
export { lojaPausada, ninguemConseguePagar } from './pagamento';
export { telaPreco } from './preco';
export { telaPausa } from './pausa';
export { telaPagamento } from './metodos';
export { telaBypass } from './bypass';
export { telaGamePass } from './gamepass';
