export * from './verificacao/checklist';
export { ChipVersao } from './versoes';
export { consultaAjustesOauth } from './verificacao/consultas';
