import { describe, expect, it } from 'vitest';
import type { RegistroAssinatura } from '../../core';
import {
  paginasPendentesVerificacao,
  passosVerificacao,
  primeiroPassoPendente,
  type ChavePasso,
} from './checklist';

const comToken: RegistroAssinatura = {
  assinatura: { id: 'v' },
  guild: { token_configurado: true },
};
const pronto = {
  application_id: '1180000000000000104',
  client_secret_configurado: true,
  verified_role_id: '950000000000000001',
  enabled: true,
  panel_published_at: '2026-11-01T10:00:00',
};

function pendentes(oauth: unknown, a: RegistroAssinatura | null = comToken): ChavePasso[] {
  return passosVerificacao(oauth, a)
    .filter((p) => !p.feito)
    .map((p) => p.chave);
}

describe('readiness checklist', () => {
  it('has the five steps in order with their texts', () => {
    const passos = passosVerificacao({}, null);
    expect(passos.map((p) => [p.chave, p.tituloFalta, p.pagina, p.botao])).toEqual([
      ['token', 'Falta o token do bot', 'credenciais', 'Ir pra Credenciais'],
      ['segredo', 'Falta o Client Secret', 'credenciais', 'Ir pra Credenciais'],
      ['cargo', 'Falta escolher o cargo de verificado', 'verificacao-ajustes', 'Ir pra Ajustes'],
      ['ligar', 'A verificação está desligada', 'verificacao-ajustes', 'Ir pra Ajustes'],
      ['painel', 'O painel ainda não foi publicado', 'verificacao-painel', 'Montar o painel'],
    ]);
    expect(passos.map((p) => p.tituloFeito)).toEqual([
      'Token do bot salvo',
      'Client Secret salvo',
      'Cargo de verificado escolhido',
      'Verificação ligada',
      'Painel publicado num canal',
    ]);
    expect(passos[1]?.explicacao).toBe(
      'É a segunda chave da aplicação do Discord, só da verificação. Fica em Bot › Nome e credenciais.',
    );
  });

  it.each<[string, unknown, RegistroAssinatura | null, ChavePasso[]]>([
    ['all done', pronto, comToken, []],
    ['nothing known', {}, null, ['token', 'segredo', 'cargo', 'ligar', 'painel']],
    ['token stored but no application', { ...pronto, application_id: null }, comToken, ['token']],
    [
      'application but no token',
      pronto,
      { assinatura: { id: 'v' }, guild: { token_configurado: false } },
      ['token'],
    ],
    ['secret missing', { ...pronto, client_secret_configurado: false }, comToken, ['segredo']],
    ['empty role', { ...pronto, verified_role_id: '' }, comToken, ['cargo']],
    ['switched off', { ...pronto, enabled: false }, comToken, ['ligar']],
    ['never published', { ...pronto, panel_published_at: null }, comToken, ['painel']],
  ])('%s', (_caso, oauth, a, esperado) => {
    expect(pendentes(oauth, a)).toEqual(esperado);
  });

  it('marks the pages of undone steps except the token', () => {
    const passos = passosVerificacao({ enabled: false }, null);
    expect([...paginasPendentesVerificacao(passos)].sort()).toEqual([
      'credenciais',
      'verificacao-ajustes',
      'verificacao-painel',
    ]);
    const soToken = passosVerificacao({ ...pronto, application_id: null }, comToken);
    expect(paginasPendentesVerificacao(soToken).size).toBe(0);
  });

  it('the first undone step of a prefix', () => {
    const passos = passosVerificacao({ ...pronto, panel_published_at: null }, comToken);
    expect(primeiroPassoPendente(passos)?.chave).toBe('painel');
    expect(primeiroPassoPendente(passos, 4)).toBeNull();
  });
});
