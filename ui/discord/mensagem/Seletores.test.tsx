import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import { ContextoBot } from '../../core/navegacao/contextoBot';
import { BotaoPublicar } from './BotaoPublicar';
import { AdicionarCargo, SeletorCargo } from './Cargos';
import { nomeCanal, SeletorCanal } from './SeletorCanal';
import { servico } from '../../testes/servicoFalso';

const CANAIS = '/dashboard/assinaturas/a%3F1/canais';
const CARGOS = '/dashboard/assinaturas/a%3F1/cargos';

const noBot = (c: ComponentChildren) => (
  <ContextoBot.Provider value={{ assinatura: 'a?1' }}>{c}</ContextoBot.Provider>
);
const opcoes = (rotulo: string) =>
  [...screen.getByRole<HTMLSelectElement>('combobox', { name: rotulo }).options].map(
    (o) => o.textContent,
  );

const canaisPadrao = [
  { id: '1', nome: 'geral', tipo: 0 },
  { id: '2', nome: 'avisos', tipo: '5' },
  { id: '3', nome: 'Voz', tipo: 2 },
  { id: '4', nome: 'Loja', tipo: 'categoria' },
  { id: '5', nome: 'Suporte', tipo: 'categoria' },
  { id: '6', nome: 'vendas', tipo: 'texto' },
];

beforeEach(() => {
  limpar();
  localStorage.clear();
  servico.reiniciar();
  servico.rota('GET', CANAIS, { canais: canaisPadrao });
  servico.rota('GET', CARGOS, {
    cargos: [
      { id: '10', nome: '@everyone', posicao: 0, managed: false },
      { id: '11', nome: 'Cliente', posicao: 1, managed: false },
      { id: '12', nome: 'Bot', posicao: 8, managed: true },
      { id: '13', nome: 'Staff', posicao: 5, managed: false },
    ],
  });
});
afterEach(cleanup);

describe('channel picker', () => {
  it('text-like channels after the empty choice; unknown value as "canal {id}"', async () => {
    render(noBot(<SeletorCanal rotulo="Canal" valor="999" aoMudar={() => undefined} />));
    await waitFor(() =>
      expect(opcoes('Canal')).toEqual([
        'Nenhum (desligado)',
        '#geral',
        '#avisos',
        '#vendas',
        'canal 999',
      ]),
    );
  });

  it('categories when asked', async () => {
    render(
      noBot(
        <SeletorCanal
          rotulo="Categoria"
          tipo="categoria"
          valor=""
          vazio="Nenhuma"
          aoMudar={() => undefined}
        />,
      ),
    );
    await waitFor(() => expect(opcoes('Categoria')).toEqual(['Nenhuma', '#Loja', '#Suporte']));
  });

  it.each<[string, 'texto' | 'categoria', unknown[], string, string]>([
    [
      'no text channel',
      'texto',
      [{ id: '3', nome: 'Voz', tipo: 2 }],
      'ID do canal',
      'Ligue o bot pra escolher pela lista de canais.',
    ],
    [
      'no category',
      'categoria',
      [{ id: '1', nome: 'geral', tipo: 0 }],
      'ID da categoria',
      'Ligue o bot pra escolher pela lista de categorias.',
    ],
  ])(
    'a loaded list with %s becomes a digits-only input',
    async (_n, tipo, canais, placeholder, nota) => {
      servico.rota('GET', CANAIS, { canais });
      const aoMudar = vi.fn();
      render(noBot(<SeletorCanal rotulo="Canal" tipo={tipo} valor="" aoMudar={aoMudar} />));
      const input = await screen.findByPlaceholderText(placeholder);
      expect(screen.getByText(nota)).toBeTruthy();
      fireEvent.input(input, { target: { value: '12a3-4' } });
      expect(aoMudar).toHaveBeenLastCalledWith('1234');
    },
  );

  it.each<[string | null, string]>([
    ['1', '#geral'],
    ['77', 'canal 77'],
    [null, 'desligado'],
  ])('channel name of %j', (id, esperado) => {
    expect(nomeCanal(id, [{ id: '1', nome: 'geral', tipo: '0' }])).toBe(esperado);
  });
});

describe('role picker and adder', () => {
  it('no managed roles nor @everyone, highest first; reports id and name; unknown as "cargo {id}"', async () => {
    const aoMudar = vi.fn();
    render(noBot(<SeletorCargo rotulo="Cargo" valor="55" aoMudar={aoMudar} />));
    await waitFor(() =>
      expect(opcoes('Cargo')).toEqual(['Escolha um cargo', '@Staff', '@Cliente', 'cargo 55']),
    );
    fireEvent.change(screen.getByRole('combobox', { name: 'Cargo' }), { target: { value: '13' } });
    expect(aoMudar).toHaveBeenCalledWith('13', 'Staff');
  });

  it('adder offers the roles not yet chosen', async () => {
    const aoAdicionar = vi.fn();
    render(noBot(<AdicionarCargo rotulo="Cargos" escolhidos={['13']} aoAdicionar={aoAdicionar} />));
    await waitFor(() => expect(opcoes('Cargos')).toEqual(['+ cargo', '@Cliente']));
    fireEvent.change(screen.getByRole('combobox', { name: 'Cargos' }), { target: { value: '11' } });
    expect(aoAdicionar).toHaveBeenCalledWith('11', 'Cliente');
  });

  it('empty list: picker becomes "ID do cargo"; adder takes 17–20 new digits, Enter adds', async () => {
    servico.rota('GET', CARGOS, { cargos: [{ id: '1', nome: '@everyone', posicao: 0 }] });
    const aoAdicionar = vi.fn();
    function Adicionador() {
      const [lista, setLista] = useState(['12345678901234567']);
      return (
        <AdicionarCargo
          rotulo="Cargos"
          escolhidos={lista}
          aoAdicionar={(id, nome) => {
            aoAdicionar(id, nome);
            setLista([...lista, id]);
          }}
        />
      );
    }
    render(
      noBot(
        <>
          <SeletorCargo rotulo="Cargo" valor="" aoMudar={() => undefined} />
          <Adicionador />
        </>,
      ),
    );
    await waitFor(() => expect(screen.getAllByPlaceholderText('ID do cargo')).toHaveLength(2));
    expect(screen.getByRole('textbox', { name: 'Cargo' })).toBeTruthy();
    const input = screen.getByRole<HTMLInputElement>('textbox', { name: 'Cargos' });
    const botao = screen.getByRole<HTMLButtonElement>('button', { name: 'Adicionar' });
    expect(input.maxLength).toBe(20);
    for (const [digitado, aceito] of [
      ['1234567890123456', false],
      ['12345678901234567', false],
      ['x1234567890123456789', true],
    ] as const) {
      fireEvent.input(input, { target: { value: digitado } });
      expect(botao.disabled).toBe(!aceito);
    }
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(aoAdicionar).toHaveBeenCalledWith('1234567890123456789', '');
    expect(input.value).toBe('');
  });
});

describe('publish button', () => {
  it('with a channel it runs at once; busy text while running', async () => {
    let terminar: () => void = () => undefined;
    const publicar = vi.fn(() => new Promise<void>((ok) => (terminar = ok)));
    render(noBot(<BotaoPublicar publicado canal="1" aoPublicar={publicar} />));
    const botao = screen.getByRole('button', { name: 'Atualizar no Discord' });
    expect(botao.title).toBe('Atualizar a mensagem que está no Discord');
    fireEvent.click(botao);
    expect(publicar).toHaveBeenCalledWith('1');
    expect(screen.getByRole('button', { name: 'Publicando…' })).toBeTruthy();
    await act(() => Promise.resolve(terminar()));
    expect(screen.getByRole('button', { name: 'Atualizar no Discord' })).toBeTruthy();
  });

  it('without a channel it asks which one first', async () => {
    const publicar = vi.fn();
    render(noBot(<BotaoPublicar publicado={false} canal={null} aoPublicar={publicar} />));
    const botao = screen.getByRole('button', { name: 'Publicar' });
    expect(botao.title).toBe('Postar a mensagem no Discord');
    fireEvent.click(botao);
    expect(screen.getByRole('dialog', { name: 'Em qual canal publicar?' })).toBeTruthy();
    expect(
      screen.getByText('O bot deixa a mensagem fixa nesse canal. Dá pra trocar depois no lápis.'),
    ).toBeTruthy();
    const confirmar = screen
      .getAllByRole('button', { name: 'Publicar' })
      .at(-1) as HTMLButtonElement;
    expect(confirmar.disabled).toBe(true);
    await waitFor(() => expect(opcoes('Canal')[0]).toBe('Escolha o canal'));
    await waitFor(() => expect(opcoes('Canal')).toContain('#vendas'));
    fireEvent.change(screen.getByRole('combobox', { name: 'Canal' }), { target: { value: '6' } });
    fireEvent.click(confirmar);
    expect(publicar).toHaveBeenCalledWith('6');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
