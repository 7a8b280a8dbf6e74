import { afterEach, describe, expect, it, vi } from 'vitest';
import { chaveDaConta, definirConta } from './armazenamento';
import { invoke, listen } from './ponte';

afterEach(() => {
  delete window.webkit;
  vi.unstubAllGlobals();
});

describe('host bridge in the app window', () => {
  it('posts {comando, args} and passes the result or the failure text', async () => {
    const postMessage = vi
      .fn()
      .mockResolvedValueOnce({ versao: '0.8.53', teste: false })
      .mockRejectedValueOnce(new Error('Este comando precisa da janela do app.'));
    window.webkit = { messageHandlers: { kora: { postMessage } } };
    await expect(invoke('config_app')).resolves.toEqual({ versao: '0.8.53', teste: false });
    await expect(invoke('definir_zoom', { fator: 1.1 })).rejects.toThrow(
      'Este comando precisa da janela do app.',
    );
    expect(postMessage.mock.calls).toEqual([
      [{ comando: 'config_app', args: {} }],
      [{ comando: 'definir_zoom', args: { fator: 1.1 } }],
    ]);
  });

  it('delivers host events to the listeners of that event until they unlisten', () => {
    window.webkit = { messageHandlers: { kora: { postMessage: vi.fn() } } };
    const console_ = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const vistos: unknown[] = [];
    const parar = listen('atualizacao-progresso', (p) => vistos.push(p));
    const outro = listen('api-stream', () => {
      throw new Error('ouvinte quebrado');
    });
    window.__koraEvento?.({ evento: 'atualizacao-progresso', payload: { baixado: 1 } });
    window.__koraEvento?.({ evento: 'api-stream', payload: {} });
    parar();
    outro();
    window.__koraEvento?.({ evento: 'atualizacao-progresso', payload: { baixado: 2 } });
    expect(vistos).toEqual([{ baixado: 1 }]);
    expect(console_).toHaveBeenCalledTimes(1);
  });
});

describe('host bridge over loopback HTTP', () => {
  it('waits for the event stream, then posts the command and unwraps ok/falha', async () => {
    let abrir: (() => void) | undefined;
    class FonteFalsa {
      addEventListener(tipo: string, f: () => void) {
        if (tipo === 'open') abrir = f;
      }
    }
    vi.stubGlobal('EventSource', FonteFalsa);
    const fetch = vi
      .fn()
      .mockResolvedValueOnce(new Response(JSON.stringify({ ok: null })))
      .mockResolvedValueOnce(new Response(JSON.stringify({ falha: 'SEM_CONEXAO' })));
    vi.stubGlobal('fetch', fetch);
    const primeiro = invoke('sair');
    await Promise.resolve();
    expect(fetch).not.toHaveBeenCalled();
    abrir?.();
    await expect(primeiro).resolves.toBeNull();
    await expect(invoke('api', { metodo: 'GET', caminho: '/auth/me' })).rejects.toThrow(
      'SEM_CONEXAO',
    );
    expect(fetch).toHaveBeenLastCalledWith(
      '/__kora/invocar',
      expect.objectContaining({
        method: 'POST',
        credentials: 'same-origin',
        body: JSON.stringify({ comando: 'api', args: { metodo: 'GET', caminho: '/auth/me' } }),
      }),
    );
  });
});

describe('per-account storage keys', () => {
  it.each([
    ['u1', 'ia-conversas', 'kora-app:u1:ia-conversas'],
    [null, 'guia:bicho', 'kora-app:sem-conta:guia:bicho'],
    ['', 'guia:bicho', 'kora-app:sem-conta:guia:bicho'],
  ])('account %s, item %s → %s', (conta, nome, chave) => {
    definirConta(conta);
    expect(chaveDaConta(nome)).toBe(chave);
  });
});
