import { describe, expect, it } from 'vitest';
import {
  acessoEfetivo,
  acharCanal,
  adicionarCanal,
  apagarCargo,
  apagarCategoria,
  comPermissao,
  contraste,
  COR_SEM_COR,
  corLegivel,
  FUNDO_MEMBROS,
  lerModelo,
  lerPermissoes,
  linhasDeCanais,
  marcarPainel,
  mesmoModelo,
  modeloInicial,
  moverCanal,
  moverCategoria,
  nomeNoDiscord,
  novoCanal,
  novoId,
  PERMISSOES,
  temPermissao,
  trocarCanal,
  trocarCargo,
  veCanal,
  type ModeloServidor,
  type Visao,
} from './modelo';

function inicial(): ModeloServidor {
  let n = 0;
  return modeloInicial(() => `id${(n += 1)}`);
}
// id1 Staff (Administrator), id2 Verificado; id3 verifique-se (panel);
// id4 INFORMAÇÕES {id5 regras, id6 anúncios}; id7 COMUNIDADE (Verificado only) {id8 chat-geral, id9 Geral}.

const nomes = (m: ModeloServidor) =>
  linhasDeCanais(m).map((l) => (l.tipo === 'categoria' ? `[${l.categoria.nome}]` : l.canal.nome));

describe('the starting template', () => {
  it('has the roles, channels and settings the owner starts from', () => {
    const m = inicial();
    expect(m.cargos.map((c) => [c.nome, c.cor, c.separado, c.verificado, c.permissoes])).toEqual([
      ['Staff', '#E74C3C', true, false, '8'],
      ['Verificado', '#A855F7', false, true, '0'],
    ]);
    expect(nomes(m)).toEqual([
      'verifique-se',
      '[INFORMAÇÕES]',
      'regras',
      'anúncios',
      '[COMUNIDADE]',
      'chat-geral',
      'Geral',
    ]);
    expect(m.sem_categoria[0]).toMatchObject({ painel: true, herda: false });
    expect(m.categorias[0]?.canais.map((c) => [c.herda, c.so_leitura])).toEqual([
      [false, true],
      [false, true],
    ]);
    expect(m.categorias[1]?.cargos_que_veem).toEqual(['id2']);
    expect(m.categorias[1]?.canais.map((c) => [c.tipo, c.herda])).toEqual([
      ['texto', true],
      ['voz', true],
    ]);
    // Read back as the service would store it, it is the same template.
    expect(mesmoModelo(lerModelo(JSON.parse(JSON.stringify(m))), m)).toBe(true);
  });
});

describe('visibility as each viewer', () => {
  const m = inicial();
  const comModerador: ModeloServidor = {
    ...m,
    cargos: [...m.cargos, { ...m.cargos[1]!, id: 'mod', nome: 'Mod', verificado: false }],
  };
  // chat-geral synchronised (Verificado only); Geral unsynchronised and open to everybody
  // inside the restricted category; regras unsynchronised, open.
  const semSincronia = trocarCanal(comModerador, {
    ...comModerador.categorias[1]!.canais[1]!,
    herda: false,
    cargos_que_veem: null,
  });
  const vistos = (visao: Visao) =>
    linhasDeCanais(semSincronia)
      .filter((l) => l.tipo === 'canal' && veCanal(semSincronia, visao, l.canal, l.categoria))
      .map((l) => (l.tipo === 'canal' ? l.canal.nome : ''));

  it.each<[string, Visao, string[]]>([
    [
      'the owner sees everything',
      { tipo: 'dono' },
      ['verifique-se', 'regras', 'anúncios', 'chat-geral', 'Geral'],
    ],
    [
      'nobody without a role sees the restricted category',
      { tipo: 'sem-cargo' },
      ['verifique-se', 'regras', 'anúncios'],
    ],
    [
      'the listed role sees it',
      { tipo: 'cargo', id: 'id2' },
      ['verifique-se', 'regras', 'anúncios', 'chat-geral', 'Geral'],
    ],
    [
      'an unlisted role does not',
      { tipo: 'cargo', id: 'mod' },
      ['verifique-se', 'regras', 'anúncios'],
    ],
    [
      'Administrator sees everything',
      { tipo: 'cargo', id: 'id1' },
      ['verifique-se', 'regras', 'anúncios', 'chat-geral', 'Geral'],
    ],
  ])('%s', (_caso, visao, esperado) => {
    expect(vistos(visao)).toEqual(esperado);
  });

  it('a synchronised channel takes its category settings, an unsynchronised one keeps its own', () => {
    const k = m.categorias[1]!;
    expect(acessoEfetivo({ ...k.canais[0]!, cargos_que_veem: ['x'] }, k).cargos_que_veem).toEqual([
      'id2',
    ]);
    expect(acessoEfetivo({ ...k.canais[0]!, herda: false, cargos_que_veem: ['x'] }, k)).toEqual({
      cargos_que_veem: ['x'],
      so_leitura: false,
    });
  });
});

describe('template edits', () => {
  it('deleting a category moves its channels to the end outside categories, unsynchronised, keeping who sees them', () => {
    const m = apagarCategoria(inicial(), 'id7');
    expect(nomes(m)).toEqual([
      'verifique-se',
      'chat-geral',
      'Geral',
      '[INFORMAÇÕES]',
      'regras',
      'anúncios',
    ]);
    expect(m.sem_categoria.slice(1).map((c) => [c.herda, c.cargos_que_veem])).toEqual([
      [false, ['id2']],
      [false, ['id2']],
    ]);
  });

  it('deleting a role takes it out of every who-sees list', () => {
    let m = inicial();
    m = trocarCanal(m, { ...m.sem_categoria[0]!, cargos_que_veem: ['id2', 'id1'] });
    m = apagarCargo(m, 'id2');
    expect(m.cargos.map((c) => c.id)).toEqual(['id1']);
    expect(m.categorias[1]?.cargos_que_veem).toEqual([]);
    expect(m.sem_categoria[0]?.cargos_que_veem).toEqual(['id1']);
  });

  it.each([
    ['marking a role verified unmarks the other', 'cargo'],
    ['marking a panel channel unmarks the other', 'canal'],
    ['adding a new panel channel unmarks the other', 'novo'],
  ])('%s', (_caso, tipo) => {
    let m = inicial();
    if (tipo === 'cargo') {
      m = trocarCargo(m, { ...m.cargos[0]!, verificado: true });
      expect(m.cargos.map((c) => c.verificado)).toEqual([true, false]);
      return;
    }
    m =
      tipo === 'canal'
        ? marcarPainel(m, 'id8')
        : adicionarCanal(m, { ...novoCanal('x', 'texto', true), painel: true }, 'id7');
    const paineis = linhasDeCanais(m).flatMap((l) =>
      l.tipo === 'canal' && l.canal.painel ? [l.canal.id] : [],
    );
    expect(paineis).toEqual([tipo === 'canal' ? 'id8' : 'x']);
  });

  it.each<[string, number, number, string[], string | null]>([
    // verifique-se(0) [INFO](1) regras(2) anúncios(3) [COM](4) chat-geral(5) Geral(6)
    [
      'after a category header: into that category',
      0,
      4,
      [
        '[INFORMAÇÕES]',
        'regras',
        'anúncios',
        '[COMUNIDADE]',
        'verifique-se',
        'chat-geral',
        'Geral',
      ],
      'id7',
    ],
    [
      'above every header: outside categories',
      5,
      0,
      [
        'chat-geral',
        'verifique-se',
        '[INFORMAÇÕES]',
        'regras',
        'anúncios',
        '[COMUNIDADE]',
        'Geral',
      ],
      null,
    ],
    [
      'a category header does not move as a channel',
      1,
      5,
      [
        'verifique-se',
        '[INFORMAÇÕES]',
        'regras',
        'anúncios',
        '[COMUNIDADE]',
        'chat-geral',
        'Geral',
      ],
      null,
    ],
  ])('dragging a channel %s', (_caso, de, para, esperado, categoria) => {
    const antes = inicial();
    const m = moverCanal(antes, de, para);
    expect(nomes(m)).toEqual(esperado);
    const linha = linhasDeCanais(antes)[de];
    if (linha?.tipo === 'canal')
      expect(acharCanal(m, linha.canal.id)?.categoria?.id ?? null).toBe(categoria);
  });

  it('a synchronised channel leaving its category keeps what it showed', () => {
    const m = moverCanal(inicial(), 5, 0);
    expect(m.sem_categoria[0]).toMatchObject({
      nome: 'chat-geral',
      herda: false,
      cargos_que_veem: ['id2'],
    });
  });

  it('categories move as whole blocks', () => {
    expect(nomes(moverCategoria(inicial(), 1, 0))).toEqual([
      'verifique-se',
      '[COMUNIDADE]',
      'chat-geral',
      'Geral',
      '[INFORMAÇÕES]',
      'regras',
      'anúncios',
    ]);
  });
});

describe('names, ids and permissions', () => {
  it.each([
    ['  Chat  Geral ', 'texto', 'chat-geral'],
    ['Regras do Fórum', 'forum', 'regras-do-fórum'],
    ['AVISOS\tnovos', 'anuncios', 'avisos-novos'],
    [' Sala  de Voz ', 'voz', ' Sala  de Voz '],
    ['Palco Grande', 'palco', 'Palco Grande'],
  ] as const)('%j as %s shows as %j', (nome, tipo, esperado) => {
    expect(nomeNoDiscord(nome, tipo)).toBe(esperado);
  });

  it('role ids are "n", the time in base 36 and five random base-36 characters', () => {
    const id = novoId(1_700_000_000_000, () => 0.999);
    expect(id).toBe(`n${(1_700_000_000_000).toString(36)}zzzzz`);
    expect(novoId()).toMatch(/^n[0-9a-z]{8,}[0-9a-z]{5}$/);
    expect(novoId()).not.toBe(novoId());
  });

  it('bit 40 survives a round trip that a JS number would lose', () => {
    const castigar = PERMISSOES.find((p) => p.nome === 'Castigar membros')!;
    const grande = ((1n << 53n) + 1n).toString();
    const com = comPermissao(grande, castigar.bit, true);
    expect(com).toBe(((1n << 53n) + 1n + (1n << 40n)).toString());
    expect(temPermissao(com, castigar.bit)).toBe(true);
    expect(comPermissao(com, castigar.bit, false)).toBe(grande);
  });

  it.each([
    ['8', 8n],
    ['1099511627776', 1n << 40n],
    ['', 0n],
    ['12abc', 0n],
    ['-8', 0n],
    [8, 0n],
    [null, 0n],
  ])('reads %j as %s', (texto, esperado) => {
    expect(lerPermissoes(texto)).toBe(esperado);
  });

  // Role colours are member-name text on the dark member list.
  it.each([
    ['#E74C3C', false],
    ['#A855F7', false],
    ['#000000', false],
    ['#1F8B4C', false],
    [COR_SEM_COR, true],
    ['#FFFFFF', true],
  ])('%s stays legible on the member list (kept as is: %s)', (cor, igual) => {
    const legivel = corLegivel(cor);
    expect(contraste(legivel, FUNDO_MEMBROS)).toBeGreaterThanOrEqual(4.5);
    expect(legivel.toLowerCase() === cor.toLowerCase()).toBe(igual);
  });

  it('lightens a dark colour only as much as needed', () => {
    const legivel = corLegivel('#E74C3C');
    expect(contraste(legivel, FUNDO_MEMBROS)).toBeLessThan(5.5);
    expect(contraste('#ffffff', '#000000')).toBeCloseTo(21, 5);
  });
});
