import { act, cleanup, render, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('./ponte', () => import('../testes/servicoFalso'));

import { falha, ok, servico } from '../testes/servicoFalso';
import { api } from './api';
import { limpar } from './cache';
import { consulta } from './consulta';
import { useEdicaoVersionada, type EdicaoVersionada, type OpcoesEdicao } from './edicao';

interface Termos extends Record<string, unknown> {
  ativo: boolean;
  texto: string;
  version: number;
}

const TEXTO_CONFLITO = 'Alguém mudou isso enquanto você editava.';
const consultaTermos = consulta({
  chave: (id: string) => `termos-teste:${id}`,
  carregar: (id: string) => api<Termos>('GET', `/termos/${encodeURIComponent(id)}`),
});

// The service's record, versioned like the real one: a stale version answers 409.
let guardado: Termos;
beforeEach(() => {
  limpar();
  localStorage.clear();
  servico.reiniciar();
  guardado = { ativo: false, texto: 'Regras', version: 3 };
  servico.rota('GET', '/termos/:id', () => ok(guardado));
  servico.rota('PUT', '/termos/:id', ({ corpo }) => {
    const enviado = corpo as Termos;
    if (enviado.version !== guardado.version) return falha(409, 'VERSAO_DESATUALIZADA');
    guardado = { ...guardado, ...enviado, version: guardado.version + 1 };
    return ok(guardado);
  });
});
afterEach(() => cleanup());

let edicao: EdicaoVersionada<Termos>;
function Tela(props: Partial<OpcoesEdicao<[string], Termos>>) {
  edicao = useEdicaoVersionada<[string], Termos>({
    consulta: consultaTermos,
    args: ['b 1'],
    salvar: (r, id) => api('PUT', `/termos/${encodeURIComponent(id)}`, r),
    aoConflito: 'manter',
    textoConflito: TEXTO_CONFLITO,
    ...props,
  });
  return null;
}

async function abrir(props: Partial<OpcoesEdicao<[string], Termos>> = {}) {
  render(<Tela {...props} />);
  await waitFor(() => expect(edicao.rascunho).toEqual(guardado));
}

describe('versioned edit', () => {
  it('an edit marks the field; the save sends the read version and takes the new record', async () => {
    await abrir();
    expect(edicao.mudou).toBe(false);
    await act(() => edicao.mudar({ texto: 'Regras novas' }));
    expect([edicao.mudou, edicao.mudouCampo('texto'), edicao.mudouCampo('ativo')]).toEqual([
      true,
      true,
      false,
    ]);
    // Changing it back is no change at all.
    await act(() => edicao.mudar({ texto: 'Regras' }));
    expect(edicao.mudou).toBe(false);
    await act(() => edicao.mudar({ texto: 'Regras novas' }));

    let salvo = false;
    await act(async () => {
      salvo = await edicao.salvar();
    });
    expect(salvo).toBe(true);
    const put = servico.chamadasDe('PUT', '/termos/b%201');
    expect(put.map((c) => c.corpo)).toEqual([{ ativo: false, texto: 'Regras novas', version: 3 }]);
    expect(edicao.rascunho).toEqual({ ativo: false, texto: 'Regras novas', version: 4 });
    expect([edicao.mudou, edicao.erro, edicao.conflito]).toEqual([false, null, null]);
  });

  it.each<['manter' | 'descartar', Termos, boolean]>([
    ['manter', { ativo: true, texto: 'Regras novas', version: 4 }, true],
    ['descartar', { ativo: true, texto: 'Regras', version: 4 }, false],
  ])(
    'someone saved meanwhile (%s): 409, re-read, the sentence',
    async (aoConflito, depois, mudou) => {
      await abrir({ aoConflito });
      await act(() => edicao.mudar({ texto: 'Regras novas' }));
      // Another session saves first.
      guardado = { ...guardado, ativo: true, version: 4 };

      await act(async () => {
        expect(await edicao.salvar()).toBe(false);
      });
      expect(edicao.conflito).toBe(TEXTO_CONFLITO);
      expect(edicao.erro).toBeNull();
      expect(edicao.rascunho).toEqual(depois);
      expect(edicao.mudou).toBe(mudou);
      if (!mudou) return;

      // The kept edit now carries the new version and saves.
      await act(async () => {
        expect(await edicao.salvar()).toBe(true);
      });
      expect(guardado).toEqual({ ativo: true, texto: 'Regras novas', version: 5 });
      expect(edicao.conflito).toBeNull();
    },
  );

  it('any other failure keeps the edits and shows the text; Desfazer drops them', async () => {
    await abrir();
    servico.rota('PUT', '/termos/:id', () => falha(500, 'ERRO', 'Deu ruim.'));
    await act(() => edicao.mudar((t) => ({ ...t, ativo: true })));
    await act(async () => {
      expect(await edicao.salvar()).toBe(false);
    });
    expect(edicao.erro).toBe('Deu ruim.');
    expect(edicao.rascunho?.ativo).toBe(true);
    expect(edicao.mudou).toBe(true);

    await act(() => edicao.desfazer());
    expect([edicao.rascunho, edicao.mudou, edicao.erro]).toEqual([guardado, false, null]);
  });

  it('nothing changed: nothing sent', async () => {
    await abrir();
    await act(async () => {
      expect(await edicao.salvar()).toBe(false);
    });
    expect(servico.chamadasDe('PUT', '/termos/b%201')).toEqual([]);
  });

  it('the version member can be another one', async () => {
    guardado = { ativo: false, texto: 'x', version: 0, config_version: 7 };
    servico.rota('PUT', '/termos/:id', ({ corpo }) =>
      (corpo as Record<string, unknown>).config_version === 7
        ? falha(409, 'VERSAO_DESATUALIZADA')
        : ok(corpo),
    );
    await abrir({ campoVersao: 'config_version', aoConflito: 'manter' });
    await act(() => edicao.mudar({ texto: 'y' }));
    guardado = { ...guardado, config_version: 8 };
    await act(async () => {
      await edicao.salvar();
    });
    expect(edicao.rascunho).toEqual({ ...guardado, texto: 'y' });
  });
});
