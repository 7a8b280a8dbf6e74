import { cleanup, render, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';

const ponte = vi.hoisted(() => ({
  invoke: vi.fn<(comando: string, args?: Record<string, unknown>) => Promise<unknown>>(),
}));
vi.mock('./ponte', () => ({ invoke: ponte.invoke, listen: () => () => undefined }));

import { Offline } from './Telas';

const COM_LOGIN =
  'A Kora pode estar atualizando, ou a internet caiu. Seu login continua salvo — o app tenta de novo sozinho.';
const SEM_LOGIN = 'A Kora pode estar atualizando, ou a internet caiu. O app tenta de novo sozinho.';

afterEach(cleanup);

describe('offline screen', () => {
  it.each<[string, () => Promise<unknown>, string]>([
    ['a stored session', () => Promise.resolve(true), COM_LOGIN],
    ['no stored session', () => Promise.resolve(false), SEM_LOGIN],
    ['a host that cannot say', () => Promise.reject(new Error('comando desconhecido')), SEM_LOGIN],
  ])('%s', async (_caso, resposta, texto) => {
    ponte.invoke.mockReset();
    ponte.invoke.mockImplementation((comando) =>
      comando === 'sessao_salva' ? resposta() : Promise.resolve(null),
    );
    render(<Offline tentar={() => undefined} />);
    await vi.waitFor(() => expect(ponte.invoke).toHaveBeenCalledWith('sessao_salva', {}));
    await vi.waitFor(() => expect(screen.getByText(texto)).toBeTruthy());
    expect(screen.getByRole('button', { name: 'Tentar de novo' })).toBeTruthy();
  });
});
