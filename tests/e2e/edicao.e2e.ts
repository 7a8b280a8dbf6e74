/**
 * The versioned edit against the real service path: the hook runs here, its
 * bridge calls go to the real host's command surface, and the host talks to the
 * emulator. A save with a stale version meets the emulator's own 409.
 *
 * The file stays in the node environment: a DOM environment would put its own
 * fetch (with its origin rules) in front of the harness's calls to the host. The
 * hook renders nothing, so a detached element is all the tree needs.
 */
import { Window } from 'happy-dom';
import { h, render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Host } from './processos';

// The bridge points at the file's host; set once its processes are up.
const ponte = vi.hoisted(() => ({ host: null as Host | null }));
vi.mock('../../ui/core/ponte', async (original) => ({
  ...(await original<typeof import('../../ui/core/ponte')>()),
  async invoke(comando: string, args: Record<string, unknown> = {}): Promise<unknown> {
    if (!ponte.host) throw new Error('host do arquivo não iniciado');
    return ponte.host.invocar(comando, args);
  },
  // Nothing here waits on host events.
  listen: () => () => undefined,
}));

import { api } from '../../ui/core/api';
import { limpar } from '../../ui/core/cache';
import { consulta } from '../../ui/core/consulta';
import { CODIGO_CONFLITO, useEdicaoVersionada } from '../../ui/core/edicao';
import { pedidos, prepararArquivo, semearSessao } from './app';

const arquivo = prepararArquivo();

interface TermosTicket extends Record<string, unknown> {
  ativo: boolean;
  mensagem: string | null;
  texto: string;
  version: number;
}

const TEXTO_CONFLITO = 'Alguém salvou os termos antes de você. Suas mudanças continuam aqui.';
const caminhoTermos = (a: string) =>
  `/dashboard/assinaturas/${encodeURIComponent(a)}/termos-ticket`;
const consultaTermos = consulta({
  chave: (a: string) => `termos-ticket-e2e:${a}`,
  carregar: (a: string) => api<TermosTicket>('GET', caminhoTermos(a)),
});

/** Renders `usar` in a component of its own; `atual()` is its latest result. */
async function montarHook<R>(
  usar: () => R,
): Promise<{ atual: () => R; desmontar: () => Promise<void> }> {
  const raiz = new Window().document.createElement('div');
  let resultado: { valor: R } | null = null;
  function Teste() {
    resultado = { valor: usar() };
    return null;
  }
  await act(() => render(h(Teste, null), raiz));
  return {
    atual: () => {
      if (!resultado) throw new Error('hook não rendeu');
      return resultado.valor;
    },
    desmontar: () => act(() => render(null, raiz)),
  };
}

let desmontar: (() => Promise<void>) | null = null;
afterEach(async () => {
  await desmontar?.();
  desmontar = null;
  limpar();
  ponte.host = null;
});

describe.skipIf(arquivo.motivo !== null)('versioned edit, end to end', () => {
  it('a stale save gets the 409, the re-read keeps the edit, and the next save lands', async () => {
    const { emu, host } = arquivo.conjunto();
    ponte.host = host;
    await semearSessao(emu);
    const caminho = caminhoTermos('sub-tickets');

    const hook = await montarHook(() =>
      useEdicaoVersionada<[string], TermosTicket>({
        consulta: consultaTermos,
        args: ['sub-tickets'],
        salvar: (r, a) => api('PUT', caminhoTermos(a), r),
        aoConflito: 'manter',
        textoConflito: TEXTO_CONFLITO,
      }),
    );
    desmontar = hook.desmontar;
    await vi.waitFor(() => expect(hook.atual().rascunho).toBeDefined(), { timeout: 10_000 });
    const lido = hook.atual().rascunho as TermosTicket;
    expect(Number.isInteger(lido.version)).toBe(true);

    const texto = 'Só abra ticket com o número do pedido em mãos.';
    await act(() => hook.atual().mudar({ texto }));
    expect(hook.atual().mudouCampo('texto')).toBe(true);

    // Someone else saves first, from the version this screen read.
    const outro = await api<TermosTicket>('PUT', caminho, {
      ativo: true,
      version: lido.version,
    });
    expect(outro.version).toBeGreaterThan(lido.version);
    expect(outro.ativo).toBe(true);

    let salvo = true;
    await act(async () => {
      salvo = await hook.atual().salvar();
    });
    expect(salvo).toBe(false);
    expect(hook.atual().conflito).toBe(TEXTO_CONFLITO);
    expect(hook.atual().erro).toBeNull();
    // The newer record, with only this user's change laid over it.
    expect(hook.atual().rascunho).toEqual({ ...outro, texto });
    expect([
      hook.atual().mudou,
      hook.atual().mudouCampo('texto'),
      hook.atual().mudouCampo('ativo'),
    ]).toEqual([true, true, false]);

    // The service really refused it: the stale version went out and came back 409.
    const recusado = (await pedidos(emu, 'PUT', caminho))[1];
    expect(recusado?.status).toBe(409);
    expect(recusado?.corpo).toMatchObject({ texto, version: lido.version });
    const resposta = await host.invocar('api', {
      metodo: 'PUT',
      caminho,
      corpo: { texto: 'outra', version: lido.version },
      cabecalhos: null,
    });
    expect(resposta).toMatchObject({ status: 409, corpo: { error: { code: CODIGO_CONFLITO } } });

    await act(async () => {
      salvo = await hook.atual().salvar();
    });
    expect(salvo).toBe(true);
    expect([hook.atual().mudou, hook.atual().conflito, hook.atual().erro]).toEqual([
      false,
      null,
      null,
    ]);
    const gravado = await api<TermosTicket>('GET', caminho);
    expect(gravado).toEqual({ ...outro, texto, version: gravado.version });
    expect(gravado.version).toBeGreaterThan(outro.version);
    expect(hook.atual().rascunho).toEqual(gravado);
    expect((await pedidos(emu, 'PUT', caminho)).map((p) => p.status)).toEqual([200, 409, 409, 200]);
  });
});
