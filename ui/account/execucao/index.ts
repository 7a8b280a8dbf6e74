export * from './fase';
export * from './suporte';
export { AvisoSuporte } from './AvisoSuporte';
export {
  CHECAGENS_ENERGIA,
  ControleEnergia,
  PASSO_ENERGIA_MS,
  TEXTO_SO_DONO_ENERGIA,
} from './ControleEnergia';
export {
  consultaStatusServidor,
  consultaSuporte,
  FRESCO_STATUS_MS,
  lerStatusServidor,
  PERIODO_STATUS_MS,
} from './consultas';
export {
  DialogoRelato,
  MAXIMO_PAGINA,
  MAXIMO_RELATO,
  MINIMO_RELATO,
  RelatarProblema,
  TEXTO_RELATO_CURTO,
  TEXTO_RELATO_RECEBIDO,
  textoDaPagina,
} from './RelatarProblema';
export { consultaRuntime, corpoRuntime, salvarRuntime, type MudancaRuntime } from './runtime';
