import type { DescritorTela } from '../../core';
import { Ajustes } from './Ajustes';
import { InicioVerificacao } from './Inicio';
import { Membros } from './Membros';
import { PainelVerificacao } from './Painel';
import { SecaoSegredo } from './SecaoSegredo';

export const telaVerificacao: DescritorTela = {
  pagina: 'verificacao',
  Tela: InicioVerificacao,
  encaixes: [{ pagina: 'credenciais', nome: 'oauth2-secret', Secao: SecaoSegredo }],
};
export const telaVerificacaoAjustes: DescritorTela = {
  pagina: 'verificacao-ajustes',
  Tela: Ajustes,
};
export const telaVerificacaoMembros: DescritorTela = {
  pagina: 'verificacao-membros',
  Tela: Membros,
};
export const telaVerificacaoPainel: DescritorTela = {
  pagina: 'verificacao-painel',
  Tela: PainelVerificacao,
};
