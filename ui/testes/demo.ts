/** Demo records shared by tests: one bot of each kind, as the service lists them. */
import type { RegistroAssinatura } from '../core';

export const ASSINATURA_LOJA: RegistroAssinatura = {
  assinatura: { id: 'loja', status: 'ativa' },
  bot: { nome_bot: 'Loja Digital', features: { sistemas: ['sis-vendas'] } },
  guild: { token_configurado: true, guild_id: '1', bot_status: 'offline' },
};

export const ASSINATURA_ROBUX: RegistroAssinatura = {
  assinatura: { id: 'robux', status: 'ativa' },
  bot: { nome_bot: '', features: { sistemas: ['sis-robux'] } },
  guild: { token_configurado: true, token_status: 'invalido', guild_id: '2', bot_status: 'online' },
};

export const ASSINATURA_VERIFICACAO: RegistroAssinatura = {
  assinatura: { id: 'verif', status: 'ativa' },
  bot: { nome_bot: 'Verificador', features: { sistemas: ['sis-oauth2'] } },
  guild: { token_configurado: true, guild_id: '3', bot_status: 'online' },
  is_owner: false,
  suporte: true,
};

/** GET /dashboard/assinaturas with the three bots above. */
export const LISTA_DEMO: readonly RegistroAssinatura[] = [
  ASSINATURA_LOJA,
  ASSINATURA_ROBUX,
  ASSINATURA_VERIFICACAO,
];
