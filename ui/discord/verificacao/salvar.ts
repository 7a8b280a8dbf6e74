/** The verification save: one PUT with the body built from a copy. */
import { api } from '../../core';
import { corpoSalvar, type AjustesOauth } from './regras';

export const caminhoOauth = (assinatura: string, resto = ''): string =>
  `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/oauth${resto}`;

export function salvarVerificacao(assinatura: string, copia: AjustesOauth, segredo = '') {
  return api<unknown>('PUT', caminhoOauth(assinatura), corpoSalvar(copia, segredo));
}
