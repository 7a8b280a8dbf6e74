import { beforeEach, describe, expect, it, vi } from 'vitest';
import { falha, ok, servico } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import { publicarLivre, salvarLivre, TEXTO_ROBUX_SEM_ERRO } from './escritas';
import { novaMensagem } from './livres';

const ROBUX = '/dashboard/:a/kd/mensagens-personalizadas';

beforeEach(() => {
  limpar();
  servico.reiniciar();
});

describe('saving a new Robux message', () => {
  it('takes the id its own write answered, not a same-named message saved just after', async () => {
    const nossa = { id: 'msg-1', nome: 'Regras', conteudo: 'nossa' };
    const deles = { id: 'msg-2', nome: 'Regras', conteudo: 'deles' };
    servico.rota('PUT', ROBUX, () => ok({ mensagens: [nossa] }));
    servico.rota('GET', ROBUX, () => ok({ version: 3, mensagens: [nossa, deles] }));
    const r = await salvarLivre('robux', 'sub', novaMensagem('Regras'), {
      version: 1,
      mensagens: [],
    });
    expect(r.mensagem?.id).toBe('msg-1');
    expect(r.lista.version).toBe(3);
  });

  it('a write refused for a stale version still reads the list again', async () => {
    servico.rota('PUT', ROBUX, () => falha(409, 'VERSAO_DESATUALIZADA'));
    servico.rota('GET', ROBUX, () => ok({ version: 9, mensagens: [] }));
    await expect(
      salvarLivre('robux', 'sub', novaMensagem('X'), { version: 1, mensagens: [] }),
    ).rejects.toThrow();
    expect(servico.chamadas.map((c) => c.metodo)).toEqual(['PUT', 'GET']);
  });
});

describe('Robux publication answers', () => {
  it.each([
    [
      { ok: false, erro: 'Escolha o canal antes de publicar.' },
      'Escolha o canal antes de publicar.',
    ],
    [{ ok: false }, TEXTO_ROBUX_SEM_ERRO],
    [{ ok: false, erro: '  ' }, TEXTO_ROBUX_SEM_ERRO],
  ])('%j fails with %s', async (resposta, texto) => {
    servico.rota('POST', `${ROBUX}/m1/publicar`, () => ok(resposta));
    servico.rota('GET', ROBUX, () => ok({ version: 1, mensagens: [] }));
    await expect(publicarLivre('robux', 'sub', 'm1', '1')).rejects.toThrow(texto);
  });

  it('ok true is published', async () => {
    servico.rota('POST', `${ROBUX}/m1/publicar`, () => ok({ ok: true, erro: null }));
    servico.rota('GET', ROBUX, () => ok({ version: 1, mensagens: [] }));
    await expect(publicarLivre('robux', 'sub', 'm1', '1')).resolves.toBe('executado');
  });
});
