import { describe, expect, it, vi } from 'vitest';
import {
  camposMudados,
  confirmaExcluir,
  corpoSalvar,
  frasePuxada,
  idade,
  mudou,
  normalizarOrdemVerificacao,
  rodarLotes,
  sobrepor,
} from './regras';

describe('panel part order', () => {
  it.each<[unknown, string[]]>([
    [['botao'], ['titulo', 'texto', 'banner', 'botao']],
    [
      ['botao', 'titulo'],
      ['botao', 'texto', 'banner', 'titulo'],
    ],
    [
      ['banner', 'banner', 'x'],
      ['titulo', 'texto', 'banner', 'botao'],
    ],
    [
      ['texto', 'botao', 'titulo'],
      ['texto', 'botao', 'banner', 'titulo'],
    ],
    [null, ['titulo', 'texto', 'banner', 'botao']],
  ])('%j → %j', (ordem, esperado) => {
    expect(normalizarOrdemVerificacao(ordem)).toEqual(esperado);
  });
});

describe('save body', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    [
      '1-char title and description take the defaults',
      { panel_title: ' V ', panel_description: 'x' },
      { panel_title: 'Verifique-se', panel_description: 'Autorize para verificar sua conta.' },
    ],
    ['the default colour in any case is null', { panel_color: '#a855f7' }, { panel_color: null }],
    ['another colour goes upper case', { panel_color: '#12abef' }, { panel_color: '#12ABEF' }],
    ['age 400 is clamped', { min_account_age_days: 400 }, { min_account_age_days: 365 }],
    ['age 2.6 is rounded', { min_account_age_days: 2.6 }, { min_account_age_days: 3 }],
    [
      'extras once, first is the welcome role',
      { welcome_role_ids: ['2', '3', '2'] },
      { welcome_role_id: '2', welcome_role_ids: ['2', '3'] },
    ],
    ['no extras', {}, { welcome_role_id: null, welcome_role_ids: [] }],
    [
      'blanks become null',
      { button_label: '  ', success_message: '', verified_role_id: '' },
      { button_label: null, success_message: null, verified_role_id: null },
    ],
    [
      'order normalised',
      { panel_order: ['botao'] },
      { panel_order: ['titulo', 'texto', 'banner', 'botao'] },
    ],
  ])('%s', (_c, copia, esperado) => {
    expect(corpoSalvar(copia)).toMatchObject(esperado);
  });
  it('keeps the secret unless one was typed', () => {
    expect(corpoSalvar({})).toMatchObject({ client_secret_action: 'keep' });
    expect(corpoSalvar({})).not.toHaveProperty('client_secret');
    expect(corpoSalvar({}, ' abc ')).toMatchObject({
      client_secret_action: 'replace',
      client_secret: 'abc',
    });
  });
});

describe('working copy', () => {
  const servico = {
    enabled: true,
    welcome_role_ids: ['1'],
    panel_order: ['titulo', 'texto'],
    panel_title: 'A',
    guild_name: 'G',
  };
  it.each<[string, Record<string, unknown>, string, boolean]>([
    ['same values', { ...servico }, '', false],
    ['absent is null', { ...servico, panel_emoji: null }, '', false],
    [
      'objects compare with sorted keys',
      { ...servico, panel_order: ['titulo', 'texto'] },
      '',
      false,
    ],
    ['a read-only field does not count', { ...servico, guild_name: 'H' }, '', false],
    ['an edited field', { ...servico, panel_title: 'B' }, '', true],
    ['array order counts', { ...servico, panel_order: ['texto', 'titulo'] }, '', true],
    ['a typed secret', { ...servico }, 'x', true],
  ])('%s', (_c, copia, segredo, esperado) => {
    expect(mudou(copia, servico, segredo)).toBe(esperado);
  });
  it('structural compare ignores key order inside objects', () => {
    expect(camposMudados({ panel_order: { a: 1, b: 2 } }, { panel_order: { b: 2, a: 1 } })).toEqual(
      [],
    );
  });
  it('a re-read lays only the changed fields over the fresh copy', () => {
    const copia = { ...servico, panel_title: 'Meu' };
    const fresco = { ...servico, enabled: false, panel_title: 'Outro', membros_ativos: 9 };
    expect(sobrepor(copia, servico, fresco)).toEqual({ ...fresco, panel_title: 'Meu' });
  });
});

describe('ages', () => {
  it.each([
    [0.5, 'menos de 1 dia'],
    [364.9, '1 ano'],
    [1, '1 dia'],
    [30.9, '30 dias'],
    [31, '1 mês'],
    [60.8, '2 meses'],
    [364, '11 meses'],
    [365.2, '1 ano'],
    [730.5, '2 anos'],
  ])('%s days → %s', (dias, texto) => {
    expect(idade(dias)).toBe(texto);
  });
});

describe('batch run', () => {
  it('stops on a rate-limited answer even with a cursor', async () => {
    const enviar = vi
      .fn()
      .mockResolvedValueOnce({ sucesso: 50, falhas: 1, revogados: 0, proximo_cursor: '50' })
      .mockResolvedValueOnce({
        sucesso: 0,
        falhas: 0,
        revogados: 2,
        proximo_cursor: '50',
        rate_limited: true,
      });
    const t = await rodarLotes(enviar);
    expect(enviar.mock.calls).toEqual([[null], ['50']]);
    expect(t).toMatchObject({ sucesso: 50, falhas: 1, revogados: 2, rateLimited: true });
    expect(frasePuxada(t)).toBe(
      '50 pessoas voltaram, 1 falha e 2 autorizações revogadas. O Discord pediu uma pausa: tente de novo daqui a pouco pra continuar.',
    );
  });
  it('stops after 200 batches', async () => {
    const enviar = vi.fn().mockResolvedValue({ sucesso: 1, proximo_cursor: 'c' });
    const t = await rodarLotes(enviar);
    expect(enviar).toHaveBeenCalledTimes(200);
    expect(frasePuxada(t)).toBe('200 pessoas voltaram, 0 falhas e 0 autorizações revogadas.');
  });
  it('a failure mid-way carries the totals so far', async () => {
    const enviar = vi
      .fn()
      .mockResolvedValueOnce({ sucesso: 1, revogados: 1, proximo_cursor: 'x' })
      .mockRejectedValueOnce(new Error('caiu'));
    await expect(rodarLotes(enviar)).rejects.toMatchObject({
      message: 'caiu',
      totais: { sucesso: 1, revogados: 1, lotes: 1 },
    });
  });
  it('singular sentence', () => {
    expect(frasePuxada({ sucesso: 1, falhas: 0, revogados: 1, rateLimited: false })).toBe(
      '1 pessoa voltou, 0 falhas e 1 autorização revogada.',
    );
  });
});

describe('delete-all word', () => {
  it.each([
    ['EXCLUIR', true],
    ['  excluir ', true],
    ['Excluir', true],
    ['EXCLUI', false],
    ['', false],
  ])('%j → %s', (t, ok) => {
    expect(confirmaExcluir(t)).toBe(ok);
  });
});
