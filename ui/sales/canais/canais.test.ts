import { describe, expect, it } from 'vitest';
import {
  acrescentarMarcador,
  corpoEventos,
  escolherCanal,
  lerEstrutura,
  lerEventos,
  minutosDoCampo,
  papelDe,
  resumoEstrutura,
  resumoEventos,
  trocarEmojiDoPadrao,
} from './canais';

describe('name pattern editor', () => {
  it.each([
    ['pedido', '{usuario}', 'pedido-{usuario}'],
    ['pedido-', '{usuario}', 'pedido-{usuario}'],
    ['pedido_', '{tipo}', 'pedido_{tipo}'],
    ['', '{usuario}', '{usuario}'],
    ['🛒・pedido', '{tipo}', '🛒・pedido-{tipo}'],
    ['x'.repeat(85), '{usuario}', 'x'.repeat(85)],
  ])('%s + %s → %s', (antes, marcador, depois) => {
    expect(acrescentarMarcador(antes, marcador)).toBe(depois);
  });

  it.each([
    ['pedido-{usuario}', '🛒', '🛒・pedido-{usuario}'],
    ['🛒・pedido-{usuario}', '🎮', '🎮・pedido-{usuario}'],
    ['🛒・pedido-{usuario}', null, 'pedido-{usuario}'],
    ['pedido-{usuario}', null, 'pedido-{usuario}'],
    ['loja・pedido', '🛒', '🛒・loja・pedido'],
  ])('%s with emoji %s → %s', (antes, emoji, depois) => {
    expect(trocarEmojiDoPadrao(antes, emoji)).toBe(depois);
  });

  it.each([
    ['', 0],
    ['0', 0],
    ['15', 15],
    ['1o', null],
    ['-3', null],
  ])('minutes field %j → %j', (t, n) => {
    expect(minutosDoCampo(t)).toBe(n);
  });
});

describe('order space summary', () => {
  const nomes: Record<string, string> = { c1: 'Pedidos', c2: 'Pagos', t1: 'compras' };
  const nome = (id: string) => nomes[id] ?? id;
  it.each([
    [
      {
        modo: 'canais',
        categoriaId: 'c1',
        categoriaPagosId: 'c2',
        formatoNome: 'pedido-{usuario}',
        fecharAposMin: 10,
      },
      'na categoria Pedidos, pagos em Pagos · pedido-{usuario} · apagado 10 min depois da entrega',
      false,
    ],
    [
      { modo: 'canais', categoriaId: null, formatoNome: 'p', fecharAposMin: 0 },
      'falta escolher a categoria · p · apagado 30 s depois da entrega',
      true,
    ],
    [
      { modo: 'threads', canalThreadsId: 't1', formatoNomeThread: 'x-{tipo}' },
      'em #compras · x-{tipo}',
      false,
    ],
    [
      { modo: 'threads', canalThreadsId: null, formatoNomeThread: 'x' },
      'falta escolher o canal · x',
      true,
    ],
    [
      { modo: 'canais', categoriaId: 'c1', formatoNome: 'p', fecharAposMin: -4 },
      'na categoria Pedidos · p · apagado 30 s depois da entrega',
      false,
    ],
  ])('%j', (registro, texto, alerta) => {
    const pedacos = resumoEstrutura(lerEstrutura(registro), nome);
    expect(pedacos.map((p) => p.texto).join(' · ')).toBe(texto);
    expect(pedacos.some((p) => p.alerta === true)).toBe(alerta);
  });
});

describe('log channels', () => {
  const lidos = lerEventos({
    version: 3,
    eventos: [
      { papel: 'logs', canalId: '1', ativo: true, permissoesFaltando: ['Ver canal'] },
      { papel: 'novo_papel', canalId: null, ativo: false },
      { papel: 7 },
    ],
  });

  it('reads roles, counts the ones with a channel, shows an unknown role raw', () => {
    expect(lidos.eventos.map((e) => e.papel)).toEqual(['logs', 'novo_papel']);
    expect(resumoEventos(lidos)).toBe('1 de 2 logs com canal');
    expect(papelDe('robux', 'novo_papel')).toEqual({
      papel: 'novo_papel',
      nome: 'novo_papel',
      descricao: '',
    });
    expect(papelDe('loja', 'vendas').nome).toBe('Vendas');
  });

  it('picking turns a role on, clearing turns it off; the body carries only papel, canalId, ativo', () => {
    const [logs, novo] = lidos.eventos;
    if (!logs || !novo) throw new Error('faltou papel');
    const eventos = [escolherCanal(logs, null), escolherCanal(novo, '9')];
    expect(corpoEventos(lidos.version, eventos)).toEqual({
      version: 3,
      eventos: [
        { papel: 'logs', canalId: null, ativo: false },
        { papel: 'novo_papel', canalId: '9', ativo: true },
      ],
    });
  });
});
