export * from './verificacao/checklist';
