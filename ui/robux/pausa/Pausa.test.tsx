import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { falha, ok, servico } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import type { PropsPagina } from '../../core';
import { ASSINATURA_ROBUX } from '../../testes/demo';
import { Pausa } from './Pausa';

let settings: Record<string, unknown>;
const abertas: string[] = [];

function props(): PropsPagina {
  return {
    assinatura: ASSINATURA_ROBUX,
    pagina: { id: 'pausa', nome: 'Pausar a loja', palavras: [] },
    secao: { id: 'delivery', nome: 'Delivery', icone: 'robo', paginas: [] },
    nomeBot: 'Kora Robux Store',
    abrirPagina: (id) => abertas.push(id),
    recarregar: () => Promise.resolve(),
    navegar: () => undefined,
    encaixes: {},
  };
}

beforeEach(() => {
  limpar();
  servico.reiniciar();
  abertas.length = 0;
  settings = {
    version: 3,
    pausaRobux: true,
    pausaGamepass: false,
    pausaGrupo: false,
    pausaMotivo: null,
  };
  servico.rota('GET', '/dashboard/:a/kd/settings', () => ok(structuredClone(settings)));
  servico.rota('PATCH', '/dashboard/:a/kd/settings', (p) => {
    const corpo = p.corpo as Record<string, unknown>;
    if (corpo.version !== settings.version) return falha(409, 'VERSAO_DESATUALIZADA');
    settings = { ...corpo, version: (settings.version as number) + 1 };
    return ok(structuredClone(settings));
  });
  servico.rota('GET', '/dashboard/:a/kd/pagamento', () =>
    ok({ version: 1, bancoAtivo: null, bancos: [] }),
  );
});
afterEach(cleanup);

describe('pause page', () => {
  it('un-pausing a bot nobody can pay asks first; "assim mesmo" saves', async () => {
    servico.rota('GET', '/dashboard/assinaturas/:a/runtime-settings', () =>
      ok({ config_version: 1, pix: { enabled: false } }),
    );
    render(<Pausa {...props()} />);
    const robux = await screen.findByRole('switch', { name: 'Pausar Robux' });
    await waitFor(() => expect(robux.getAttribute('aria-checked')).toBe('true'));
    await waitFor(() =>
      expect(servico.chamadas.some((c) => c.caminho.includes('runtime'))).toBe(true),
    );
    fireEvent.click(robux);
    fireEvent.click(screen.getByRole('button', { name: 'Salvar' }));
    await screen.findByRole('dialog', { name: 'Ninguém vai conseguir pagar' });
    expect(servico.chamadas.filter((c) => c.metodo === 'PATCH')).toHaveLength(0);
    fireEvent.click(screen.getByRole('button', { name: 'Reabrir a loja assim mesmo' }));
    await screen.findByText('Pronto. O bot aplica em alguns segundos.');
    expect(settings.pausaRobux).toBe(false);
  });

  it('while the runtime read is missing the write is not held', async () => {
    servico.rota('GET', '/dashboard/assinaturas/:a/runtime-settings', () => falha(500, 'ERRO'));
    render(<Pausa {...props()} />);
    const robux = await screen.findByRole('switch', { name: 'Pausar Robux' });
    await waitFor(() => expect(robux.getAttribute('aria-checked')).toBe('true'));
    fireEvent.click(robux);
    fireEvent.click(screen.getByRole('button', { name: 'Salvar' }));
    await screen.findByText('Pronto. O bot aplica em alguns segundos.');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
