import { cleanup, fireEvent, render, screen, within } from '@testing-library/preact';
import { useState } from 'preact/hooks';
import { afterEach, describe, expect, it } from 'vitest';
import { EditorBlocos } from './EditorBlocos';
import {
  LIMITES_PAINEL,
  lerItensCartao,
  novoBloco,
  type Bloco,
  type BotaoBloco,
  type ItemCartao,
  type Limites,
} from './modelo';

afterEach(cleanup);

let atual: ItemCartao[] = [];
function Editor({
  inicial,
  limites = LIMITES_PAINEL,
  comResposta = false,
}: {
  inicial: ItemCartao[];
  limites?: Limites;
  comResposta?: boolean;
}) {
  const [b, setB] = useState(inicial);
  atual = b;
  return <EditorBlocos blocos={b} aoMudar={setB} limites={limites} comResposta={comResposta} />;
}

const textos = (n: number): Bloco[] =>
  Array.from({ length: n }, (_, i) => ({ tipo: 'texto', conteudo: `t${i}` }));
const botoes = (...b: Partial<BotaoBloco>[]): Bloco => ({
  tipo: 'botoes',
  botoes: b.map((x) => ({ rotulo: 'A', emoji: null, estilo_botao: 'link', url: '', ...x })),
});
const adicionar = (rotulo: string) =>
  screen.getByRole<HTMLButtonElement>('button', { name: `+ ${rotulo}` });

describe('limits', () => {
  it.each<[string, ItemCartao[], Record<string, boolean>, string | null]>([
    [
      'empty: all enabled, no counter',
      [],
      { Texto: false, Separador: false, Imagens: false, Botões: false },
      null,
    ],
    [
      '15 of 15: all disabled',
      textos(15),
      { Texto: true, Separador: true, Imagens: true, Botões: true },
      '15/15',
    ],
    [
      'two button blocks: only buttons disabled',
      [botoes({}), botoes({}), ...textos(1)],
      { Texto: false, Separador: false, Imagens: false, Botões: true },
      '3/15',
    ],
    [
      'layout parts do not count',
      lerItensCartao([{ tipo: 'texto', conteudo: 'x' }]),
      { Texto: false, Separador: false, Imagens: false, Botões: false },
      '1/15',
    ],
  ])('%s', (_n, inicial, desativados, contagem) => {
    render(<Editor inicial={inicial} />);
    for (const [rotulo, d] of Object.entries(desativados))
      expect(adicionar(rotulo).disabled).toBe(d);
    if (contagem) expect(screen.getByText(contagem)).toBeTruthy();
    else expect(screen.queryByText(/\/15$/)).toBeNull();
  });

  it('adds blocks with their defaults until the limit', () => {
    render(<Editor inicial={textos(13)} />);
    fireEvent.click(adicionar('Botões'));
    fireEvent.click(adicionar('Separador'));
    expect(atual.slice(13)).toEqual([novoBloco('botoes'), novoBloco('separador')]);
    expect(adicionar('Texto').disabled).toBe(true);
  });
});

describe('rows', () => {
  it('handle and arrows only with more than one block', () => {
    render(<Editor inicial={textos(1)} />);
    expect(screen.queryByTitle('Segure e arraste pra mudar a ordem')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Subir bloco' })).toBeNull();
    cleanup();
    render(<Editor inicial={textos(2)} />);
    const subir = screen.getAllByRole<HTMLButtonElement>('button', { name: 'Subir bloco' });
    const descer = screen.getAllByRole<HTMLButtonElement>('button', { name: 'Descer bloco' });
    expect(subir.map((b) => b.disabled)).toEqual([true, false]);
    expect(descer.map((b) => b.disabled)).toEqual([false, true]);
  });

  it('arrow buttons and Arrow keys on the handle move a block; focus follows it', () => {
    render(<Editor inicial={textos(3)} />);
    const conteudos = () => atual.map((b) => (b.tipo === 'texto' ? b.conteudo : b.tipo));
    fireEvent.click(screen.getAllByRole('button', { name: 'Descer bloco' })[0] as HTMLElement);
    expect(conteudos()).toEqual(['t1', 't0', 't2']);
    expect(document.activeElement).toBe(screen.getAllByRole('button', { name: 'Descer bloco' })[1]);
    const alca = screen.getAllByRole('button', { name: /Segure e arraste/ })[2] as HTMLElement;
    fireEvent.keyDown(alca, { key: 'ArrowUp' });
    expect(conteudos()).toEqual(['t1', 't2', 't0']);
    expect(document.activeElement).toBe(
      screen.getAllByRole('button', { name: /Segure e arraste/ })[1],
    );
    fireEvent.keyDown(
      screen.getAllByRole('button', { name: /Segure e arraste/ })[0] as HTMLElement,
      { key: 'ArrowUp' },
    );
    expect(conteudos()).toEqual(['t1', 't2', 't0']);
    fireEvent.click(screen.getAllByRole('button', { name: 'Tirar bloco' })[0] as HTMLElement);
    expect(conteudos()).toEqual(['t2', 't0']);
  });

  it('drag and drop moves only with the block type on the data', () => {
    render(<Editor inicial={textos(3)} />);
    const linhas = document.querySelectorAll('li.bloco');
    const dados = new Map<string, string>();
    const transferencia = {
      get types() {
        return [...dados.keys()];
      },
      setData: (t: string, v: string) => dados.set(t, v),
      getData: (t: string) => dados.get(t) ?? '',
      effectAllowed: 'all',
    };
    const alcas = screen.getAllByRole('button', { name: /Segure e arraste/ });
    fireEvent.dragStart(alcas[0] as HTMLElement, { dataTransfer: transferencia });
    expect(dados.has('text/x-kora-bloco')).toBe(true);
    fireEvent.dragOver(linhas[2] as HTMLElement, { dataTransfer: transferencia });
    expect(linhas[2]?.classList.contains('alvo')).toBe(true);
    expect(linhas[0]?.classList.contains('arrastando')).toBe(true);
    fireEvent.drop(linhas[2] as HTMLElement, { dataTransfer: transferencia });
    expect(atual.map((b) => (b.tipo === 'texto' ? b.conteudo : ''))).toEqual(['t1', 't2', 't0']);
    // A foreign drag (plain text) does nothing.
    const estranho = { types: ['text/plain'], getData: () => '0' };
    fireEvent.drop(linhas[1] as HTMLElement, { dataTransfer: estranho });
    expect(atual.map((b) => (b.tipo === 'texto' ? b.conteudo : ''))).toEqual(['t1', 't2', 't0']);
  });

  it('layout parts show their label, move, and cannot be removed', () => {
    render(<Editor inicial={lerItensCartao([])} />);
    expect(screen.getByText('Botão Comprar')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Tirar bloco' })).toBeNull();
  });
});

describe('block bodies', () => {
  it('separator: line checkbox and gap choice', () => {
    render(<Editor inicial={[novoBloco('separador')]} />);
    fireEvent.click(screen.getByRole('checkbox'));
    fireEvent.click(screen.getByRole('radio', { name: 'Espaço grande' }));
    expect(atual).toEqual([{ tipo: 'separador', divisor: false, espaco: 'lg' }]);
    expect(screen.getByText('mostrar a linha', { exact: false })).toBeTruthy();
  });

  it('images: "+ Imagem" up to 4, row removal only with more than one', () => {
    render(<Editor inicial={[novoBloco('imagens')]} />);
    expect(screen.queryByRole('button', { name: 'Tirar imagem' })).toBeNull();
    for (let i = 0; i < 3; i += 1)
      fireEvent.click(screen.getByRole('button', { name: '+ Imagem' }));
    expect(atual[0]).toEqual({ tipo: 'imagens', urls: ['', '', '', ''] });
    expect(screen.queryByRole('button', { name: '+ Imagem' })).toBeNull();
    fireEvent.click(screen.getAllByRole('button', { name: 'Tirar imagem' })[1] as HTMLElement);
    expect(atual[0]).toEqual({ tipo: 'imagens', urls: ['', '', ''] });
  });

  it.each<[string, boolean, Partial<BotaoBloco>, string[]]>([
    ['reply offered', true, {}, ['Abre um link', 'Responde uma mensagem', 'Só enfeite']],
    ['reply not offered', false, {}, ['Abre um link', 'Só enfeite']],
    [
      'reply kept where already chosen',
      false,
      { estilo_botao: 'resposta', resposta: 'oi' },
      ['Abre um link', 'Responde uma mensagem', 'Só enfeite'],
    ],
  ])('button styles: %s', (_n, comResposta, botao, esperado) => {
    render(<Editor inicial={[botoes(botao)]} comResposta={comResposta} />);
    expect(screen.getAllByRole('radio').map((r) => r.textContent)).toEqual(esperado);
  });

  it('buttons: style switch shows the address or reply field; "+ Botão" up to 5; emoji none stores null', () => {
    render(<Editor inicial={[botoes({ emoji: '🔥' })]} comResposta />);
    expect(screen.getByPlaceholderText('https://…')).toBeTruthy();
    fireEvent.click(screen.getByRole('radio', { name: 'Responde uma mensagem' }));
    const resposta = screen.getByPlaceholderText<HTMLTextAreaElement>(
      'O que o bot responde (só quem clicou vê). Ex.: Entregamos em até 5 minutos depois do Pix.',
    );
    expect(resposta.maxLength).toBe(1000);
    fireEvent.input(resposta, { target: { value: 'Já vai!' } });
    expect(atual[0]).toMatchObject({ botoes: [{ estilo_botao: 'resposta', resposta: 'Já vai!' }] });
    fireEvent.click(screen.getByRole('button', { name: 'Emoji do botão: 🔥' }));
    fireEvent.click(screen.getByRole('button', { name: 'Sem emoji' }));
    expect(atual[0]).toMatchObject({ botoes: [{ emoji: null }] });
    for (let i = 0; i < 4; i += 1) fireEvent.click(screen.getByRole('button', { name: '+ Botão' }));
    expect(screen.queryByRole('button', { name: '+ Botão' })).toBeNull();
    const bloco = atual[0] as Extract<Bloco, { tipo: 'botoes' }>;
    expect(bloco.botoes[4]).toEqual({
      rotulo: 'Novo botão',
      emoji: null,
      estilo_botao: 'desativado',
      url: null,
    });
    const campo = within(document.querySelectorAll<HTMLElement>('.bloco-botao')[0] as HTMLElement);
    expect(campo.getByPlaceholderText<HTMLInputElement>('Texto do botão').maxLength).toBe(80);
  });

  it('buttons move inside their block by Arrow keys on their handle', () => {
    render(<Editor inicial={[botoes({ rotulo: 'A' }, { rotulo: 'B' })]} />);
    fireEvent.keyDown(screen.getByRole('button', { name: /ordem: botão 1/ }), { key: 'ArrowDown' });
    const bloco = atual[0] as Extract<Bloco, { tipo: 'botoes' }>;
    expect(bloco.botoes.map((b) => b.rotulo)).toEqual(['B', 'A']);
  });
});
