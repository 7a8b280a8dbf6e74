import { describe, expect, it } from 'vitest';
import {
  acharSalva,
  comandoDaPublicacao,
  escreverEmbed,
  escreverMensagem,
  escreverTitulo,
  esperarPublicacao,
  fonteDe,
  lerBiblioteca,
  lerEmbed,
  lerMensagem,
  lerTitulo,
  novaMensagem,
  passos,
  validarMensagem,
  type BotaoMensagem,
  type MensagemLivre,
} from './livres';

describe('source by systems', () => {
  it.each([
    [['sis-robux'], 'robux'],
    [['sis-robux', 'sis-vendas', 'sis-tickets'], 'robux'],
    [['sis-vendas'], 'loja'],
    [['sis-vendas', 'sis-tickets'], 'outro'],
    [['sis-tickets'], 'outro'],
    [['sis-oauth2'], 'outro'],
  ])('%j → %s', (sistemas, fonte) => expect(fonteDe(sistemas)).toBe(fonte));
});

describe('card title convention', () => {
  it.each([
    [
      '## <:kora:123456789012345678> Regras\ncorpo',
      '<:kora:123456789012345678>',
      'Regras',
      'corpo',
    ],
    ['## <a:festa:123456789012345678>Oi', '<a:festa:123456789012345678>', 'Oi', ''],
    ['## 🛡️ Segurança\nlinha 1\nlinha 2', '🛡️', 'Segurança', 'linha 1\nlinha 2'],
    ['## 🛡 Sem seletor', '🛡', 'Sem seletor', ''],
    ['## Só título\n', '', 'Só título', ''],
    ['Sem título\n## não é', '', '', 'Sem título\n## não é'],
    ['##colado', '', '', '##colado'],
  ])('reads %j', (conteudo, emoji, titulo, corpo) => {
    expect(lerTitulo(conteudo)).toEqual({ emoji, titulo, corpo });
  });

  it.each([
    [{ emoji: ' 🛡️ ', titulo: 'Regras', corpo: 'x' }, '## 🛡️ Regras\nx'],
    [{ emoji: '', titulo: 'Regras', corpo: '' }, '## Regras'],
    [{ emoji: '🛡️', titulo: '', corpo: 'x' }, '## 🛡️\nx'],
    [{ emoji: '', titulo: '', corpo: 'só o corpo' }, 'só o corpo'],
    [{ emoji: '  ', titulo: '', corpo: 'b' }, 'b'],
  ])('writes %j', (partes, conteudo) => expect(escreverTitulo(partes)).toBe(conteudo));

  it('clearing emoji and title of a custom-emoji card leaves only the body', () => {
    const t = lerTitulo('## <:kora:123456789012345678> Regras\nO corpo');
    expect(escreverTitulo({ ...t, emoji: '', titulo: '' })).toBe('O corpo');
  });
});

describe('wire forms', () => {
  it('Robux/other items: unedited fields passed back, write defaults only where missing', () => {
    const m = lerMensagem({
      id: 'm1',
      nome: 'Regras',
      tipo: 'embed',
      mencionarEveryone: true,
      extraDoServico: { a: 1 },
      botoes: [{ rotulo: 'Ir', acao: 'comprar_robux' }],
    });
    m.titulo = 'Novo';
    const w = escreverMensagem(m);
    expect(w).toMatchObject({
      id: 'm1',
      mencionarEveryone: true,
      extraDoServico: { a: 1 },
      cargosMencionados: [],
      usuariosMencionados: [],
      mensagemId: null,
      atualizadaEm: null,
      titulo: 'Novo',
      botoes: [
        { rotulo: 'Ir', emoji: '', estilo: 'secondary', acao: 'comprar_robux', destino: '' },
      ],
    });
    expect(escreverMensagem(novaMensagem('X'))).toMatchObject({
      id: '',
      nome: 'X',
      tipo: 'componentsv2',
      cor: '#4cc9f0',
      mencionarEveryone: false,
    });
  });

  it('defaults of an item the service sent bare', () => {
    expect(lerMensagem({})).toMatchObject({ nome: 'Mensagem', tipo: 'embed', cor: '#4cc9f0' });
    expect(lerEmbed({})).toMatchObject({ nome: 'Embed', tipo: 'embed', cor: '#4cc9f0' });
  });

  it('publicadaEm comes from mensagemId, even without atualizadaEm', () => {
    expect(lerMensagem({ mensagemId: '1', atualizadaEm: '2026-01-01T00:00:00Z' }).publicadaEm).toBe(
      '2026-01-01T00:00:00Z',
    );
    expect(lerMensagem({ mensagemId: '1' }, () => 'AGORA').publicadaEm).toBe('AGORA');
    expect(lerMensagem({ atualizadaEm: '2026-01-01T00:00:00Z' }).publicadaEm).toBeNull();
  });

  it('store items: special-role embeds left out; actions forced; store extras passed back', () => {
    const b = lerBiblioteca('loja', {
      version: 7,
      embeds: [
        { id: 'e0', nome: 'Termos', papelEspecial: 'termos' },
        {
          id: 'e1',
          nome: 'Regras',
          embed: { titulo: 'T', campos: [{ nome: 'a', valor: 'b', emLinha: true }] },
          botoes: [
            { rotulo: 'a', acao: 'link', destino: 'https://x' },
            { rotulo: 'b', acao: 'comprar_robux' },
          ],
          mencoes: { everyone: true },
          ordem: 3,
          repostagemAtivo: true,
          naoPassa: 1,
        },
      ],
    });
    expect(b.mensagens.map((m) => m.id)).toEqual(['e1']);
    const w = escreverEmbed(b.mensagens[0] as MensagemLivre, b.version);
    expect(w).toMatchObject({
      version: 7,
      nome: 'Regras',
      embed: { titulo: 'T', campos: [{ nome: 'a', valor: 'b', emLinha: true }] },
      mencoes: { everyone: true },
      ordem: 3,
      repostagemAtivo: true,
    });
    expect((w.botoes as BotaoMensagem[]).map((x) => x.acao)).toEqual(['link', 'desativado']);
    expect(w).not.toHaveProperty('naoPassa');
    expect(w).not.toHaveProperty('repostagemIntervaloMin');
    expect(w).not.toHaveProperty('papelEspecial');
  });
});

describe('editor steps', () => {
  it.each([
    ['normal', 0, { extra: null, botoes: 3, publicar: 4 }],
    ['embed', 0, { extra: 3, botoes: 4, publicar: 5 }],
    ['componentsv2', 0, { extra: 3, botoes: null, publicar: 4 }],
    ['componentsv2', 2, { extra: 3, botoes: 4, publicar: 5 }],
  ] as const)('%s with %i buttons', (tipo, n, esperado) =>
    expect(passos(tipo, n)).toEqual(esperado),
  );
});

describe('save checks', () => {
  const botao = (b: Partial<BotaoMensagem>): BotaoMensagem => ({
    rotulo: '',
    emoji: '',
    estilo: 'secondary',
    acao: 'desativado',
    destino: '',
    ...b,
  });
  const com = (botoes: BotaoMensagem[], tipo: MensagemLivre['tipo'] = 'normal') => ({
    ...novaMensagem('x'),
    tipo,
    botoes,
  });
  it.each([
    ['emoji only is valid', [botao({ emoji: '✅' })], null],
    ['nothing', [botao({ rotulo: ' ' })], 'O 1º botão precisa de um texto ou emoji.'],
    [
      'https:// alone',
      [botao({ rotulo: 'Site', acao: 'link', destino: 'https://' })],
      'O botão “Site” abre um link: cole o endereço https://.',
    ],
    [
      'blank inside',
      [botao({ rotulo: 'ok' }), botao({ emoji: '🔗', acao: 'link', destino: 'https://a b' })],
      'O botão “2º botão” abre um link: cole o endereço https://.',
    ],
    [
      'http refused',
      [botao({ rotulo: 'a', acao: 'link', destino: 'http://x.com' })],
      'O botão “a” abre um link: cole o endereço https://.',
    ],
    [
      'good link, trimmed',
      [botao({ rotulo: 'a', acao: 'link', destino: ' https://x.com ' })],
      null,
    ],
  ])('%s', (_, botoes, esperado) => expect(validarMensagem(com(botoes))).toBe(esperado));

  it('card blocks are checked first, against the 20-block set', () => {
    const m = {
      ...com([botao({})], 'componentsv2'),
      blocos: Array.from({ length: 21 }, () => ({
        tipo: 'separador' as const,
        divisor: true,
        espaco: 'sm' as const,
      })),
    };
    expect(validarMensagem(m)).toBe('No máximo 20 blocos.');
  });
});

describe('finding the saved message', () => {
  const item = (id: string, nome: string) => ({ ...novaMensagem(nome), id });
  const nova = novaMensagem('Regras');
  it.each([
    [
      'robux: the one new id, not the last same-named',
      'robux',
      ['a'],
      [item('b', 'Regras'), item('a', 'Regras')],
      'b',
    ],
    [
      'outro: the one new id, not the last item',
      'outro',
      ['a'],
      [item('b', 'Regras'), item('a', 'X')],
      'b',
    ],
    [
      'ambiguous robux: last with the same name',
      'robux',
      [],
      [item('a', 'Regras'), item('b', 'Regras'), item('c', 'X')],
      'b',
    ],
    ['ambiguous outro: the last item', 'outro', [], [item('a', 'Regras'), item('c', 'X')], 'c'],
  ] as const)('%s', (_, fonte, antes, depois, esperado) => {
    expect(acharSalva(fonte, nova, new Set(antes), depois)?.id).toBe(esperado);
  });
  it('a stored message is found by its own id', () => {
    expect(
      acharSalva('robux', item('a', 'Y'), new Set(['a', 'b']), [item('b', 'Y'), item('a', 'Y')])
        ?.id,
    ).toBe('a');
  });
});

describe('store publication wait', () => {
  const alvo = { comandoId: 'c2', embedId: 'e1', desde: Date.parse('2026-01-01T00:00:10Z') };
  const rodar = async (leituras: unknown[][]) => {
    let i = 0;
    let dormido = 0;
    const desfecho = await esperarPublicacao(
      () => {
        const l = leituras[Math.min(i, leituras.length - 1)] ?? [];
        i += 1;
        return l === null ? Promise.reject(new Error('x')) : Promise.resolve(l);
      },
      alvo,
      (ms) => {
        dormido += ms;
        return Promise.resolve();
      },
    );
    return { desfecho, dormido, leituras: i };
  };
  it('executado ends it', async () => {
    expect((await rodar([[], [{ id: 'c2', status: 'executado' }]])).desfecho).toBe('executado');
  });
  it('falhou ends it', async () => {
    expect((await rodar([[{ id: 'c2', status: 'falhou' }]])).desfecho).toBe('falhou');
  });
  it('a newer unrelated command does not count', async () => {
    const r = await rodar([
      [
        { id: 'c9', status: 'executado' },
        { id: 'c2', status: 'pendente' },
      ],
    ]);
    expect(r.desfecho).toBe('sem-confirmacao');
  });
  it('times out at 10 s reading every 1.5 s', async () => {
    const r = await rodar([[{ id: 'c2', status: 'pendente' }]]);
    expect(r).toEqual({ desfecho: 'sem-confirmacao', dormido: 9000, leituras: 6 });
  });
  it('without an id: the newest publication of this embed created after the request', () => {
    const sem = { ...alvo, comandoId: undefined };
    const lista = [
      {
        id: 'x',
        acao: 'reembolsar_pedido',
        status: 'executado',
        criado_em: '2026-01-01T00:00:11Z',
      },
      {
        id: 'y',
        acao: 'publicar_embed',
        parametros: { embedId: 'e2' },
        criado_em: '2026-01-01T00:00:11Z',
      },
      {
        id: 'z',
        acao: 'publicar_embed',
        parametros: { embedId: 'e1' },
        criado_em: '2026-01-01T00:00:11Z',
      },
      {
        id: 'old',
        acao: 'publicar_embed',
        parametros: { embedId: 'e1' },
        criado_em: '2026-01-01T00:00:01Z',
      },
    ];
    expect(comandoDaPublicacao(lista, sem)?.id).toBe('z');
    expect(comandoDaPublicacao(lista.slice(3), sem)).toBeNull();
  });
});
