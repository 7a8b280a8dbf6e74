import { act, cleanup, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('./ponte', () => ({ invoke: vi.fn(), listen: () => () => undefined }));

import { gravar, removerChavesAntigas } from './armazenamento';
import {
  entrada,
  guardar,
  invalidar,
  lerUnificado,
  limpar,
  obter,
  useDados,
  type OpcoesDados,
} from './cache';

function adiado<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promessa = new Promise<T>((s, f) => {
    resolve = s;
    reject = f;
  });
  return { promessa, resolve, reject };
}

function Tela({
  chave,
  carregador,
  opcoes,
  nome = 'tela',
}: {
  chave: string | null;
  carregador: () => Promise<unknown>;
  opcoes?: OpcoesDados;
  nome?: string;
}) {
  const r = useDados(chave, carregador, opcoes);
  return (
    <p data-testid={nome}>
      {JSON.stringify(r.dados ?? 'nada')}|{r.erro ?? '-'}|{r.atualizando ? 'lendo' : 'parado'}
    </p>
  );
}

async function avancar(ms: number): Promise<void> {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

const texto = (nome = 'tela') => screen.getByTestId(nome).textContent;

beforeEach(() => {
  limpar();
  localStorage.clear();
});
afterEach(() => cleanup());

describe('entries', () => {
  it('Get falls back to the mirror and copies it into memory; bad mirror text is absent', () => {
    localStorage.setItem('kora-app:dados:assinaturas', JSON.stringify({ valor: [1], em: 5 }));
    localStorage.setItem('kora-app:dados:ruim', '{não é json');
    expect(obter('assinaturas')).toEqual([1]);
    localStorage.removeItem('kora-app:dados:assinaturas');
    expect(entrada('assinaturas')).toEqual({ valor: [1], em: 5 });
    expect(obter('ruim')).toBeUndefined();
  });

  it('Clear removes only the data mirror and drops a read under way', async () => {
    localStorage.setItem('kora-app:tema', 'escuro');
    localStorage.setItem('kora-app:zoom', '1.1');
    localStorage.setItem('kora-app:avisos', '[]');
    guardar('faturas', [1]);
    const leitura = adiado<string>();
    const p = lerUnificado('eu', () => leitura.promessa);
    limpar();
    leitura.resolve('conta antiga');
    await expect(p).resolves.toBe('conta antiga');
    expect(obter('eu')).toBeUndefined();
    expect(obter('faturas')).toBeUndefined();
    expect(Object.keys(localStorage).sort()).toEqual([
      'kora-app:avisos',
      'kora-app:tema',
      'kora-app:zoom',
    ]);
  });

  it('merged read: one loader per key, failure reaches every waiter and stores nothing', async () => {
    const l = adiado<number>();
    const carregador = vi.fn(() => l.promessa);
    const a = lerUnificado('k', carregador);
    const b = lerUnificado('k', carregador);
    expect(a).toBe(b);
    l.reject(new Error('Caiu.'));
    await expect(a).rejects.toThrow('Caiu.');
    await expect(b).rejects.toThrow('Caiu.');
    await Promise.resolve();
    expect(carregador).toHaveBeenCalledTimes(1);
    expect(obter('k')).toBeUndefined();
    await expect(lerUnificado('k', () => Promise.resolve(2))).resolves.toBe(2);
    expect(obter('k')).toBe(2);
  });

  it('a full storage evicts the oldest data items first, then stores', () => {
    // A storage that holds three items at most.
    const itens = new Map<string, string>();
    const cheia: Pick<Storage, 'getItem' | 'setItem' | 'removeItem' | 'key' | 'length'> = {
      getItem: (k) => itens.get(k) ?? null,
      setItem: (k, v) => {
        if (!itens.has(k) && itens.size >= 3) throw new DOMException('cheio', 'QuotaExceededError');
        itens.set(k, v);
      },
      removeItem: (k) => void itens.delete(k),
      key: (i) => [...itens.keys()][i] ?? null,
      get length() {
        return itens.size;
      },
    };
    vi.stubGlobal('localStorage', cheia);
    try {
      itens.set('kora-app:tema', 'claro');
      itens.set('kora-app:dados:velho', JSON.stringify({ valor: 1, em: 100 }));
      itens.set('kora-app:dados:novo', JSON.stringify({ valor: 2, em: 900 }));
      guardar('eu', { id: 'x' });
      expect([...itens.keys()].sort()).toEqual([
        'kora-app:dados:eu',
        'kora-app:dados:novo',
        'kora-app:tema',
      ]);
      // With no data item left to evict the write fails quietly; memory still works.
      itens.clear();
      for (const k of ['kora-app:a', 'kora-app:b', 'kora-app:c']) itens.set(k, '1');
      expect(gravar('kora-app:d', '1')).toBe(false);
      guardar('faturas', [3]);
      expect(obter('faturas')).toEqual([3]);
      expect(itens.size).toBe(3);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('old-scheme keys are removed at start, per-account ones stay', () => {
    for (const k of [
      'kora-app:guia:visto:tour-1',
      'kora-app:guia:bicho',
      'kora-app:ia-conversas',
      'kora-app:ia-conversa:abc',
      'kora-app:u1:guia:bicho',
      'kora-app:tema',
    ]) {
      localStorage.setItem(k, '1');
    }
    removerChavesAntigas();
    expect(Object.keys(localStorage).sort()).toEqual(['kora-app:tema', 'kora-app:u1:guia:bicho']);
  });
});

describe('screen read', () => {
  it('two screens showing one key cause one request and both show the result', async () => {
    const l = adiado<string[]>();
    const carregador = vi.fn(() => l.promessa);
    render(
      <>
        <Tela chave="assinaturas" carregador={carregador} nome="a" />
        <Tela chave="assinaturas" carregador={carregador} nome="b" />
      </>,
    );
    expect(texto('a')).toBe('"nada"|-|lendo');
    l.resolve(['s1']);
    await waitFor(() => expect(texto('a')).toBe('["s1"]|-|parado'));
    expect(carregador).toHaveBeenCalledTimes(1);
    expect(texto('b')).toBe('["s1"]|-|parado');
  });

  it('fresco 0 shows the stored value while reading again', async () => {
    guardar('faturas', ['velha']);
    const l = adiado<string[]>();
    render(<Tela chave="faturas" carregador={() => l.promessa} opcoes={{ fresco: 0 }} />);
    expect(texto()).toBe('["velha"]|-|lendo');
    l.resolve(['nova']);
    await waitFor(() => expect(texto()).toBe('["nova"]|-|parado'));
  });

  it('a fresh entry is not read again; a failure keeps data, a later success clears erro', async () => {
    guardar('k', 1);
    const carregador = vi
      .fn<() => Promise<number>>()
      .mockRejectedValueOnce(new Error('Sem conexão com a Kora. Confira sua internet.'))
      .mockResolvedValueOnce(2);
    let recarregar!: () => Promise<void>;
    function ComBotao() {
      const r = useDados('k', carregador);
      recarregar = r.recarregar;
      return <p data-testid="tela">{`${String(r.dados)}|${r.erro ?? '-'}`}</p>;
    }
    render(<ComBotao />);
    expect(carregador).not.toHaveBeenCalled();
    await act(() => recarregar());
    expect(texto()).toBe('1|Sem conexão com a Kora. Confira sua internet.');
    await act(() => recarregar());
    expect(texto()).toBe('2|-');
  });

  it('Invalidate: a showing screen keeps its value, a screen opened afterwards reads at once', async () => {
    guardar('assinaturas', ['a']);
    const carregador = vi.fn(() => Promise.resolve(['b']));
    const { rerender } = render(<Tela chave="assinaturas" carregador={carregador} nome="a" />);
    invalidar('assinaturas', 'sem-entrada');
    expect(texto('a')).toBe('["a"]|-|parado');
    expect(carregador).not.toHaveBeenCalled();
    await act(async () => {
      rerender(
        <>
          <Tela chave="assinaturas" carregador={carregador} nome="a" />
          <Tela chave="assinaturas" carregador={carregador} nome="b" />
        </>,
      );
      await Promise.resolve();
    });
    await waitFor(() => expect(texto('a')).toBe('["b"]|-|parado'));
    expect(carregador).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem('kora-app:dados:sem-entrada')).toBeNull();
  });

  it('a null key is idle and starts reading when the key appears', async () => {
    const carregador = vi.fn(() => Promise.resolve('v'));
    const { rerender } = render(<Tela chave={null} carregador={carregador} />);
    expect(texto()).toBe('"nada"|-|parado');
    expect(carregador).not.toHaveBeenCalled();
    await act(async () => {
      rerender(<Tela chave="servidor:a1" carregador={carregador} />);
      await Promise.resolve();
    });
    await waitFor(() => expect(texto()).toBe('"v"|-|parado'));
    expect(carregador).toHaveBeenCalledTimes(1);
  });

  it('uses the latest loader and polls every intervalo while shown', async () => {
    vi.useFakeTimers();
    try {
      guardar('kd-resumo:a1', 0);
      const primeiro = vi.fn(() => Promise.resolve(1));
      const ultimo = vi.fn(() => Promise.resolve(2));
      const { rerender, unmount } = render(
        <Tela chave="kd-resumo:a1" carregador={primeiro} opcoes={{ intervalo: 30_000 }} />,
      );
      rerender(<Tela chave="kd-resumo:a1" carregador={ultimo} opcoes={{ intervalo: 30_000 }} />);
      await avancar(30_000);
      expect(primeiro).not.toHaveBeenCalled();
      expect(ultimo).toHaveBeenCalledTimes(1);
      expect(texto()).toBe('2|-|parado');
      unmount();
      await vi.advanceTimersByTimeAsync(60_000);
      expect(ultimo).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it('a read settled after Clear does not reach the screen nor the cache', async () => {
    guardar('assinaturas', ['conta 1']);
    const l = adiado<string[]>();
    render(<Tela chave="assinaturas" carregador={() => l.promessa} opcoes={{ fresco: 0 }} />);
    await act(async () => {
      limpar();
      l.resolve(['ainda conta 1']);
      await Promise.resolve();
    });
    expect(obter('assinaturas')).toBeUndefined();
    expect(texto()).not.toContain('ainda conta 1');
  });
});
