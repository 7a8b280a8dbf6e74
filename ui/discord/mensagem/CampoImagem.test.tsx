import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { entrada, guardar, limpar } from '../../core/cache';
import { chaves } from '../../core/chaves';
import { ContextoBot } from '../../core/navegacao/contextoBot';
import { CampoImagem, ehImagemDoServico, paraBase64, recusaArquivo } from './CampoImagem';
import { falha, servico } from '../../testes/servicoFalso';

const IMAGENS = '/dashboard/assinaturas/loja%231/imagens';
const HOSPEDADA = 'https://cdn.kora.exemplo/imagens/abc.png';

let valorAtual = '';
function Campo({ inicial = '', placeholder }: { inicial?: string; placeholder?: string }) {
  const [v, setV] = useState(inicial);
  valorAtual = v;
  return (
    <ContextoBot.Provider value={{ assinatura: 'loja#1' }}>
      <CampoImagem valor={v} aoMudar={setV} placeholder={placeholder} rotulo="Banner" />
      <button type="button" onClick={() => setV('https://outra.exemplo/x.png')}>
        trocar por fora
      </button>
    </ContextoBot.Provider>
  );
}

function arquivo(nome: string, tipo: string, bytes: number | Uint8Array): File {
  const dados: Uint8Array<ArrayBuffer> =
    typeof bytes === 'number' ? new Uint8Array(bytes) : new Uint8Array(bytes);
  return new File([dados], nome, { type: tipo });
}

function escolher(f: File) {
  const input = document.querySelector<HTMLInputElement>('input[type="file"]');
  if (!input) throw new Error('sem input de arquivo');
  Object.defineProperty(input, 'files', { value: [f], configurable: true });
  fireEvent.change(input);
}

beforeEach(() => {
  limpar();
  localStorage.clear();
  servico.reiniciar();
  servico.rota('POST', IMAGENS, { url: HOSPEDADA });
});
afterEach(cleanup);

describe('file checks', () => {
  it.each<[string, { type: string; size: number }, string | null]>([
    ['png at exactly 8 MiB', { type: 'image/png', size: 8 * 1024 * 1024 }, null],
    ['gif', { type: 'image/gif', size: 10 }, null],
    [
      'one byte over',
      { type: 'image/webp', size: 8 * 1024 * 1024 + 1 },
      'Imagem acima de 8 MB — diminua e tente de novo.',
    ],
    [
      'svg',
      { type: 'image/svg+xml', size: 10 },
      'Formato não aceito — use PNG, JPEG, WEBP ou GIF.',
    ],
    ['no type', { type: '', size: 10 }, 'Formato não aceito — use PNG, JPEG, WEBP ou GIF.'],
  ])('%s', (_n, f, esperado) => {
    expect(recusaArquivo(f)).toBe(esperado);
  });

  it.each<[string, boolean]>([
    ['https://a.b/imagens/x.PNG', true],
    ['https://a.b/imagens/x.jpeg', true],
    ['https://a.b/fotos/x.png', false],
    ['https://a.b/imagens/x.png?v=1', false],
    ['https://a.b/imagens/x.svg', false],
  ])('service image address %s: %s', (url, esperado) => {
    expect(ehImagemDoServico(url)).toBe(esperado);
  });

  it('Base64 of a large buffer matches the platform encoder', () => {
    const bytes = new Uint8Array(200_000).map((_, i) => (i * 7) % 256);
    expect(paraBase64(bytes)).toBe(Buffer.from(bytes).toString('base64'));
  });
});

describe('image field', () => {
  it('uploads {nome cut to 80, bare Base64}, takes the url and marks the image list stale', async () => {
    guardar(chaves.imagens('loja#1'), ['velha']);
    render(<Campo placeholder="Banner" />);
    expect(screen.getByRole('button', { name: /Banner · escolher do PC/ })).toBeTruthy();
    const nome = `${'n'.repeat(90)}.png`;
    escolher(arquivo(nome, 'image/png', new Uint8Array([137, 80, 78, 71])));
    await waitFor(() => expect(valorAtual).toBe(HOSPEDADA));
    expect(servico.chamadasDe('POST', IMAGENS).map((p) => p.corpo)).toEqual([
      { nome: 'n'.repeat(80), base64: 'iVBORw==' },
    ]);
    expect(entrada(chaves.imagens('loja#1'))?.em).toBe(0);
    expect(screen.getByRole('button', { name: /Imagem do PC · trocar/ })).toBeTruthy();
  });

  it.each<[string, File, string]>([
    [
      'a 9 MB file',
      arquivo('grande.png', 'image/png', 9 * 1024 * 1024),
      'Imagem acima de 8 MB — diminua e tente de novo.',
    ],
    [
      'an svg',
      arquivo('x.svg', 'image/svg+xml', 10),
      'Formato não aceito — use PNG, JPEG, WEBP ou GIF.',
    ],
  ])('%s is refused with no request and the value kept', async (_n, f, texto) => {
    render(<Campo inicial={HOSPEDADA} />);
    escolher(f);
    expect((await screen.findByRole('alert')).textContent).toBe(texto);
    expect(servico.chamadas).toHaveLength(0);
    expect(valorAtual).toBe(HOSPEDADA);
  });

  it('a service error shows under the field and keeps the old value', async () => {
    servico.rota('POST', IMAGENS, () => falha(413, 'GRANDE', 'Arquivo grande demais.'));
    render(<Campo inicial={HOSPEDADA} />);
    escolher(arquivo('a.png', 'image/png', 4));
    expect((await screen.findByRole('alert')).textContent).toBe('Arquivo grande demais.');
    expect(valorAtual).toBe(HOSPEDADA);
  });

  it('an answer that arrives after the value changed is dropped', async () => {
    const soltar = servico.segurar('POST', IMAGENS, { url: HOSPEDADA });
    render(<Campo />);
    escolher(arquivo('a.png', 'image/png', 4));
    await waitFor(() => expect(servico.chamadas).toHaveLength(1));
    expect(screen.getByRole('button', { name: /Enviando…/ })).toBeTruthy();
    fireEvent.click(screen.getByText('trocar por fora'));
    await act(async () => {
      soltar();
      await new Promise((r) => setTimeout(r, 0));
    });
    expect(valorAtual).toBe('https://outra.exemplo/x.png');
  });

  it('an answer after the field went away or the session ended is dropped', async () => {
    const aoMudar = vi.fn();
    const soltar = servico.segurar('POST', IMAGENS, { url: HOSPEDADA });
    const { unmount } = render(
      <ContextoBot.Provider value={{ assinatura: 'loja#1' }}>
        <CampoImagem valor="" aoMudar={aoMudar} />
      </ContextoBot.Provider>,
    );
    escolher(arquivo('a.png', 'image/png', 4));
    await waitFor(() => expect(servico.chamadas).toHaveLength(1));
    limpar();
    await act(async () => {
      soltar();
      await new Promise((r) => setTimeout(r, 0));
    });
    expect(aoMudar).not.toHaveBeenCalled();
    unmount();
  });

  it.each<[string, string, string]>([
    ['empty opens in upload mode', '', 'Usar um link'],
    ['service address opens in upload mode', HOSPEDADA, 'Usar um link'],
    ['any other address opens in link mode', 'https://site.exemplo/foto.jpg', 'Usar imagem do PC'],
  ])('%s', (_n, inicial, alternar) => {
    render(<Campo inicial={inicial} />);
    expect(screen.getByRole('button', { name: alternar })).toBeTruthy();
  });

  it('switching modes clears the value; link mode placeholder', () => {
    render(<Campo inicial={HOSPEDADA} placeholder="Banner" />);
    fireEvent.click(screen.getByRole('button', { name: 'Usar um link' }));
    expect(valorAtual).toBe('');
    expect(screen.getByPlaceholderText('Banner · cole o link')).toBeTruthy();
  });

  it('a broken thumbnail is hidden; only https addresses become a thumbnail', () => {
    const { container, unmount } = render(<Campo inicial={HOSPEDADA} />);
    const img = container.querySelector('img');
    expect(img?.getAttribute('src')).toBe(HOSPEDADA);
    fireEvent.error(img as HTMLImageElement);
    expect(container.querySelector('img')).toBeNull();
    unmount();
    const outro = render(<Campo inicial="javascript:alert(1)" />);
    expect(outro.container.querySelector('img')).toBeNull();
  });

  it('"Tirar imagem" clears the value after the leaving animation', async () => {
    vi.useFakeTimers();
    try {
      render(<Campo inicial={HOSPEDADA} />);
      fireEvent.click(screen.getByRole('button', { name: 'Tirar imagem' }));
      expect(valorAtual).toBe(HOSPEDADA);
      await act(() => {
        vi.advanceTimersByTime(320);
      });
      expect(valorAtual).toBe('');
    } finally {
      vi.useRealTimers();
    }
  });
});
