export * from './verificacao/checklist';
export { ChipVersao } from './versoes';
export * from './mensagem';
export { consultaAjustesOauth } from './verificacao/consultas';
