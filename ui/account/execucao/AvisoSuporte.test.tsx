import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { chaveSuporteVisto, ler } from '../../core/armazenamento';
import { limpar } from '../../core/cache';
import { falha, ok, servico } from '../../testes/servicoFalso';
import { AvisoSuporte } from './AvisoSuporte';
import { avisoDeAcessos, lerAcessos, quandoAcesso } from './suporte';

const acesso = (n: number, em: string) => ({
  id: `a${n}`,
  quem: 'Ana',
  texto: `mexeu ${n}`,
  em,
});
let acessos: unknown[] = [];
const assinatura = { assinatura: { id: 'sub-1' } };

beforeEach(() => {
  limpar();
  localStorage.clear();
  acessos = [
    acesso(4, '2026-11-09T10:05:00'),
    acesso(3, '2026-11-08T09:00:00'),
    acesso(2, '2026-11-07T08:00:00'),
    acesso(1, '2026-11-01T07:00:00'),
  ];
  servico.reiniciar();
  servico.rota('GET', '/dashboard/assinaturas/:id/suporte', () => ok({ acessos }));
});
afterEach(() => cleanup());

describe('support lines', () => {
  it('a timestamp without a zone is UTC, shown in local time', () => {
    const d = new Date(Date.UTC(2026, 10, 9, 10, 5));
    const esperado = `${String(d.getDate()).padStart(2, '0')}/${String(d.getMonth() + 1).padStart(2, '0')} às ${String(d.getHours()).padStart(2, '0')}:05`;
    expect(quandoAcesso('2026-11-09T10:05:00')).toBe(esperado);
  });

  it.each<[string, number, string | null, number | null, number]>([
    ['none', 0, null, null, 0],
    ['one', 1, null, 1, 0],
    ['three', 3, null, 3, 0],
    ['four: three lines and one more', 4, null, 3, 1],
    ['six', 6, null, 3, 3],
    ['newest already seen', 4, 'a4', null, 0],
    ['an older one seen', 4, 'a3', 3, 1],
  ])('%s', (_caso, n, visto, linhas, mais) => {
    const lista = lerAcessos({
      acessos: Array.from({ length: n }, (_, i) => acesso(n - i, '2026-11-09T10:00:00')),
    });
    const aviso = avisoDeAcessos(lista, visto);
    if (linhas === null) {
      expect(aviso).toBeNull();
      return;
    }
    expect(aviso?.linhas).toHaveLength(linhas);
    expect(aviso?.mais).toBe(mais);
    expect(aviso?.maisNovo).toBe(`a${n}`);
    expect(aviso?.linhas[0]).toBe(`Ana mexeu ${n} — ${quandoAcesso('2026-11-09T10:00:00')}`);
  });

  it('drops malformed items and answers without a list', () => {
    expect(
      lerAcessos({ acessos: [null, { quem: 'x' }, { id: 7, quem: 'B', texto: 't' }] }),
    ).toEqual([{ id: '7', quem: 'B', texto: 't', em: null }]);
    expect(lerAcessos('nada')).toEqual([]);
  });
});

describe('support notice', () => {
  it('four visits: three lines, "e mais 1"; Entendi hides it until a newer visit', async () => {
    const { unmount } = render(<AvisoSuporte assinatura={assinatura} />);
    await screen.findByText('O suporte da Kora acessou seu bot.');
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      `Ana mexeu 4 — ${quandoAcesso('2026-11-09T10:05:00')}`,
      `Ana mexeu 3 — ${quandoAcesso('2026-11-08T09:00:00')}`,
      `Ana mexeu 2 — ${quandoAcesso('2026-11-07T08:00:00')}`,
    ]);
    expect(screen.getByText('e mais 1 nos últimos 30 dias.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Entendi' }));
    expect(screen.queryByText('O suporte da Kora acessou seu bot.')).toBeNull();
    expect(ler(chaveSuporteVisto('sub-1'))).toBe('a4');
    unmount();

    // Shown again: nothing new, nothing shown.
    const outra = render(<AvisoSuporte assinatura={assinatura} />);
    await vi.waitFor(() => expect(servico.chamadas).toHaveLength(2));
    await Promise.resolve();
    expect(screen.queryByText('O suporte da Kora acessou seu bot.')).toBeNull();
    outra.unmount();

    acessos = [acesso(5, '2026-11-10T10:00:00'), ...acessos];
    render(<AvisoSuporte assinatura={assinatura} />);
    await screen.findByText('O suporte da Kora acessou seu bot.');
    expect(screen.getByText('e mais 2 nos últimos 30 dias.')).toBeTruthy();
  });

  it('a failed read shows nothing', async () => {
    servico.rota('GET', '/dashboard/assinaturas/:id/suporte', () => falha(500, 'ERRO'));
    const { container } = render(<AvisoSuporte assinatura={assinatura} />);
    await vi.waitFor(() => expect(servico.chamadas).toHaveLength(1));
    await Promise.resolve();
    expect(container.textContent).toBe('');
  });

  it('support mode: the fixed text, nothing read', () => {
    render(<AvisoSuporte assinatura={{ ...assinatura, suporte: true }} />);
    const nota = screen.getByRole('note');
    expect(nota.textContent).toBe(
      'Modo suporte. Este bot é de um cliente. O que você mudar vale na hora, e o dono vê no painel dele que a equipe da Kora entrou.',
    );
    expect(nota.querySelector('strong')?.textContent).toBe('Modo suporte.');
    expect(servico.chamadas).toEqual([]);
  });
});
