// What the core mounts: the account screen and the changelog dialog.
export { TelaConta } from './Conta';
export { DialogoNovidades } from './Novidades';
export { NOVIDADES, VERSAO_DO_APP, type Novidade } from './novidades';
