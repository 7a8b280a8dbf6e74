import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar, obter } from '../../core/cache';
import { falha, ok, servico } from '../../testes/servicoFalso';
import { corpoRuntime, salvarRuntime, type MudancaRuntime } from './runtime';

const REGISTRO = {
  config_version: 7,
  presence: { status: 'online', atividade: 'jogando' },
  timezone_name: 'America/Sao_Paulo',
  theme: { brand_color: '#1298db', brand_image_url: null },
  pix: {
    enabled: true,
    tipo: 'email',
    key: 'lo****om',
    key_mascarada: true,
    receiver_name: 'Loja',
    receiver_city: 'Recife',
  },
  presence_texto: 'Promoção',
  presence_texto_padrao: 'Vendendo com a Kora',
  bio_padrao: 'Bot oficial',
};

const COPIADO = {
  presence: { status: 'online', atividade: 'jogando' },
  timezone_name: 'America/Sao_Paulo',
  brand_color: '#1298db',
  brand_image_url: null,
  pix_enabled: true,
  pix_key_type: 'email',
  pix_key_action: 'preserve',
  pix_key: null,
  pix_receiver_name: 'Loja',
  pix_receiver_city: 'Recife',
  config_version: 7,
};

describe('runtime settings body', () => {
  it.each<[string, MudancaRuntime, Record<string, unknown>]>([
    ['nothing changed: every field copied, key preserved, no status', {}, COPIADO],
    ['blank key typed: still preserved', { pix_key: '   ' }, COPIADO],
    [
      'new key: replace with the trimmed key',
      { pix_key: ' nova@loja.com ', pix_key_type: 'email' },
      { ...COPIADO, pix_key_action: 'replace', pix_key: 'nova@loja.com' },
    ],
    [
      'PIX off, receiver cleared',
      { pix_enabled: false, pix_receiver_city: null },
      { ...COPIADO, pix_enabled: false, pix_receiver_city: null },
    ],
    ['status given', { presence_texto: 'Natal' }, { ...COPIADO, presence_texto: 'Natal' }],
    ['status cleared', { presence_texto: null }, { ...COPIADO, presence_texto: null }],
  ])('%s', (_caso, mudanca, corpo) => {
    expect(corpoRuntime(REGISTRO, mudanca)).toEqual(corpo);
  });

  it('a sparse record sends nulls, never undefined members', () => {
    const corpo = corpoRuntime({ config_version: 1 }, {});
    expect(Object.values(corpo)).not.toContain(undefined);
    expect(corpo).toMatchObject({ pix_enabled: false, pix_key_type: null, config_version: 1 });
  });
});

describe('runtime settings write', () => {
  const CAMINHO = '/dashboard/assinaturas/:id/runtime-settings';
  beforeEach(() => {
    limpar();
    servico.reiniciar();
  });

  it('sends the PATCH once and the answer replaces the cached record', async () => {
    const novo = { ...REGISTRO, config_version: 8, presence_texto: 'Natal' };
    servico.rota('PATCH', CAMINHO, () => ok(novo));
    await expect(salvarRuntime('a/b', REGISTRO, { presence_texto: 'Natal' })).resolves.toEqual(
      novo,
    );
    expect(servico.chamadas.map((c) => `${c.metodo} ${c.caminho}`)).toEqual([
      'PATCH /dashboard/assinaturas/a%2Fb/runtime-settings',
    ]);
    expect(obter('runtime:a/b')).toEqual(novo);
  });

  it.each<[string, number, string]>([
    ['409', 409, 'VERSAO_DESATUALIZADA'],
    ['the code alone', 400, 'VERSAO_DESATUALIZADA'],
  ])(
    'a stale version (%s) re-reads, fails with the service text, writes no more',
    async (_c, status, code) => {
      const atual = { ...REGISTRO, config_version: 9 };
      servico.rota('PATCH', CAMINHO, () => falha(status, code, 'Alguém mudou antes de você.'));
      servico.rota('GET', CAMINHO, atual);
      await expect(salvarRuntime('s', REGISTRO, { pix_enabled: false })).rejects.toThrow(
        'Alguém mudou antes de você.',
      );
      expect(servico.chamadas.map((c) => c.metodo)).toEqual(['PATCH', 'GET']);
      expect(obter('runtime:s')).toEqual(atual);
    },
  );

  it('a conflict whose re-read fails still shows the conflict', async () => {
    servico.rota('PATCH', CAMINHO, () => falha(409, 'VERSAO_DESATUALIZADA', 'Versão velha.'));
    servico.rota('GET', CAMINHO, () => falha(500, 'ERRO', 'Caiu.'));
    await expect(salvarRuntime('s', REGISTRO, {})).rejects.toThrow('Versão velha.');
  });

  it('another failure neither re-reads nor touches the cache', async () => {
    servico.rota('PATCH', CAMINHO, () => falha(400, 'PIX_INVALIDO', 'Chave PIX inválida.'));
    await expect(salvarRuntime('s', REGISTRO, { pix_key: 'x' })).rejects.toThrow(
      'Chave PIX inválida.',
    );
    expect(servico.chamadas).toHaveLength(1);
    expect(obter('runtime:s')).toBeUndefined();
  });
});
