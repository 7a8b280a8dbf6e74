// The bot's identity pages, the Discord admins section of the roles page and the
// danger zone of the version page.
import type { DescritorTela } from '../../core';
import { Administracao } from './Administracao';
import { AdminsDiscord } from './AdminsDiscord';
import { Comandos } from './Comandos';
import { Credenciais } from './Credenciais';
import { Perfil } from './Perfil';
import { ZonaDeRisco } from './ZonaDeRisco';

export const telaCredenciais: DescritorTela = { pagina: 'credenciais', Tela: Credenciais };
export const telaPerfil: DescritorTela = { pagina: 'perfil', Tela: Perfil };
export const telaAdmins: DescritorTela = {
  pagina: 'admins',
  Tela: Administracao,
  encaixes: [
    { pagina: 'cargos', nome: 'admins-discord', Secao: AdminsDiscord },
    { pagina: 'versao', nome: 'zona-de-risco', Secao: ZonaDeRisco },
  ],
};
export const telaComandos: DescritorTela = { pagina: 'comandos', Tela: Comandos };
