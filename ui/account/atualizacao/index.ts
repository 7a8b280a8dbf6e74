// What the application root mounts: the update banner and its checks.
export { BannerAtualizacao } from './Banner';
export { atualizacao } from './instancia';
export { useVerificacoesAtualizacao } from './useVerificacoes';
export type {
  Atualizacao,
  EstadoAtualizacao,
  InfoAtualizacao,
  ProgressoAtualizacao,
} from './estado';
