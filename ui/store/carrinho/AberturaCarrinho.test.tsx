import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ok, servico } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import { AberturaCarrinho } from './AberturaCarrinho';

const CONFIG = '/dashboard/:a/kora-store/config';
// The native change event a text box sends on blur or Enter (the library's `change` sends input).
const mudou = (c: HTMLElement) => c.dispatchEvent(new Event('change', { bubbles: true }));
const puts = () => servico.chamadas.filter((c) => c.metodo === 'PUT');

beforeEach(() => {
  limpar();
  servico.reiniciar();
  let config = { version: 4, aplicado_version: 4, config: { abertura_modo: 'canal' } };
  servico.rota('GET', CONFIG, () => ok(structuredClone(config)));
  servico.rota('PUT', CONFIG, (p) => {
    const { version: _v, ...mudou } = p.corpo as Record<string, unknown>;
    config = {
      version: config.version + 1,
      aplicado_version: config.version + 1,
      config: { ...config.config, ...mudou },
    };
    return ok(null);
  });
  // The bot is off: no category in the list, so the picker falls back to a typed ID.
  servico.rota('GET', '/dashboard/assinaturas/:a/canais', () => ok([]));
});
afterEach(cleanup);

describe('cart category, typed-ID fallback', () => {
  it.each([
    ['Enter', (c: HTMLElement) => fireEvent.keyDown(c, { key: 'Enter' })],
    ['blur', mudou],
  ])('writes once on %s, never per keystroke', async (_, confirmar) => {
    render(<AberturaCarrinho assinatura="sub-1" paineis={1} />);
    const caixa = await screen.findByPlaceholderText('ID da categoria');
    for (const parcial of ['9', '98', '987654321'])
      fireEvent.input(caixa, { target: { value: parcial } });
    expect(puts()).toEqual([]);
    expect((caixa as HTMLInputElement).value).toBe('987654321');
    confirmar(caixa);
    // Enter may be followed by the change event: still one write.
    mudou(caixa);
    await screen.findByText(
      'Categoria salva. Vale pros próximos carrinhos.',
      {},
      { timeout: 3000 },
    );
    expect(puts().map((p) => p.corpo)).toEqual([
      { version: 4, abertura_categoria_id: '987654321' },
    ]);
    await waitFor(() => expect((caixa as HTMLInputElement).value).toBe('987654321'));
  });
});
