export * from './fase';
export * from './suporte';
export { AvisoSuporte } from './AvisoSuporte';
export {
  CHECAGENS_ENERGIA,
  ControleEnergia,
  lerStatusServidor,
  FRESCO_STATUS_MS,
  PASSO_ENERGIA_MS,
  PERIODO_STATUS_MS,
  TEXTO_SO_DONO_ENERGIA,
} from './ControleEnergia';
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
