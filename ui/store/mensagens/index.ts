// The store's purchase texts page, and what other folders use: the steps, the
// step list and the single-step editor (the ticket terms, the Robux panel's parts).
import type { DescritorTela } from '../../core';
import { Mensagens } from './Mensagens';

export const telaMensagens: DescritorTela = { pagina: 'mensagens', Tela: Mensagens };
export {
  PASSOS,
  PARTES_LOJA,
  PARTES_ROBUX,
  passo,
  type ParteMensagens,
  type Passo,
  type CampoPasso,
} from './passos';
export { ListaPassos, PassoUnico, PreviaPasso, type CampoTermos } from './Passos';
export { useTextos } from './useTextos';
export { resumoDaParte } from './Mensagens';
export { contagemDaParte, lerTextosCompra, type TextosCompra } from './regras';
