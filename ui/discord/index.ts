export * from './verificacao/checklist';
export { ChipVersao } from './versoes';
