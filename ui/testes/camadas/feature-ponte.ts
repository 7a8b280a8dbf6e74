// como: ui/account/exemplo/errado.ts
// A feature reaching the bridge past the core's entry.
import { invoke } from '../../core/ponte';

export const ler = () => invoke('config_app');
