import { describe, expect, it } from 'vitest';
import type { RegistroAssinatura } from '../../core';
import { grupoDoDia, historico } from './BarraLateral';
import { descricaoDoEnvio, envioDaAcao, TEXTO_SEM_BOT, TEXTO_VENCEU } from './acoes';
import { contagem, fotoSegura, planilhaDoCartao, tomDoStatus } from './cartoes';
import { botsDaIa, detectarEscopo, tipoProduto } from './escopo';
import { rotuloDaEtapa } from './etapas';
import { formatarValor, pontosDoGrafico } from './graficos';
import { saudacao, sugestoes } from './saudacao';
import { separarTabelas } from './tabelas';

const bot = (id: string, nome: string, sistemas: string[], ia?: boolean): RegistroAssinatura => ({
  assinatura: { id, status: 'ativa' },
  bot: { nome_bot: nome, features: { sistemas }, ...(ia === undefined ? {} : { ia_enabled: ia }) },
});

const MEGA = bot('mega', 'Mega Loja', ['sis-robux']);
const LOJA_CENTRAL = bot('central', 'Loja Central', ['sis-vendas']);
const BOT_TICKETS = bot('tk', 'Bot Suporte', ['sis-tickets']);
const AÇAI = bot('acai', 'Açaí Express', ['sis-vendas']);
const DESLIGADO = bot('off', 'Pixel Shop', ['sis-vendas'], false);

describe('detectarEscopo', () => {
  const todos = [MEGA, LOJA_CENTRAL, BOT_TICKETS, AÇAI, DESLIGADO];
  it.each([
    ['Como foi em todas as lojas hoje?', todos, 'todos'],
    ['E no geral, como foi?', todos, 'todos'],
    ['Todas as lojas vendem?', [MEGA], null], // one connected bot: no switch to todos
    ['Todas as lojas vendem?', [MEGA, DESLIGADO], null], // the off one does not count
    ['geralmente vende bem?', todos, null], // "em geral" only as whole words
    ['Como vai a mega loja?', todos, 'mega'], // whole name
    ['E a MEGA, vendeu?', todos, 'mega'], // first word ≥ 4 letters
    ['Quanto vendeu a loja?', todos, null], // "loja" alone never names a bot
    ['Como está a loja central?', todos, 'central'],
    ['E o bot suporte?', todos, 'tk'],
    ['Quanto vendeu o acai hoje?', todos, 'acai'], // accents and case ignored
    ['Compare mega e acai', todos, null], // two matches: none
    ['E a pixel shop?', todos, null], // switched-off bots are not matched
    ['megaloja vendeu?', todos, null], // not a whole word
  ])('%s', (pergunta, bots, esperado) => {
    expect(detectarEscopo(pergunta, bots)).toBe(esperado);
  });
});

describe('bots and product types', () => {
  it('drops verification-only bots and names product types', () => {
    const oauth = bot('o', 'Verif', ['sis-oauth2']);
    const misto = bot('m', 'Misto', ['sis-oauth2', 'sis-tickets']);
    expect(botsDaIa([oauth, misto, MEGA]).map((b) => b.assinatura.id)).toEqual(['m', 'mega']);
    expect([MEGA, LOJA_CENTRAL, BOT_TICKETS, bot('x', 'X', [])].map(tipoProduto)).toEqual([
      'Kora Delivery',
      'Kora Market',
      'Tickets',
      'Bot',
    ]);
    expect(tipoProduto(bot('y', 'Y', ['sis-vendas', 'sis-robux']))).toBe('Kora Delivery');
  });
});

describe('rotuloDaEtapa', () => {
  it.each([
    [{ etapa: 'consultando', ferramenta: 'top_clientes' }, 'Montando o ranking de clientes'],
    [
      { etapa: 'consultando', ferramenta: 'preparar_reembolso' },
      'Montando o cartão pra você confirmar',
    ],
    [
      { etapa: 'consultando', ferramenta: 'outra', rotulo: 'Vendas De Hoje' },
      'Consultando vendas de hoje',
    ],
    [{ etapa: 'consultando', ferramenta: 'toString' }, 'Consultando os dados'],
    [{ etapa: 'consultando' }, 'Consultando os dados'],
    [{ etapa: 'analisando', ferramenta: 'cliente' }, 'Juntando o que achou'],
    [{ etapa: 'pensando', rotulo: 'x' }, 'Lendo a pergunta'],
    [{ etapa: 'outra' }, 'Lendo a pergunta'],
  ])('%j', (e, esperado) => {
    expect(rotuloDaEtapa(e)).toBe(esperado);
  });
});

describe('separarTabelas', () => {
  it.each([
    [
      'antes\n| a | b |\n|---|:--:|\n| 1 | 2 | 3 |\n| 4 |\ndepois',
      [
        { t: 'texto', texto: 'antes' },
        {
          t: 'tabela',
          cabecalho: ['a', 'b'],
          linhas: [
            ['1', '2'],
            ['4', ''],
          ],
        },
        { t: 'texto', texto: 'depois' },
      ],
    ],
    ['| a | b |\n|-|-|\n| 1 | 2 |', [{ t: 'texto', texto: '| a | b |\n|-|-|\n| 1 | 2 |' }]],
    ['| a |\nnada\n| 1 |', [{ t: 'texto', texto: '| a |\nnada\n| 1 |' }]],
    ['```\n| a | b |\n|---|---|\n```', [{ t: 'texto', texto: '```\n| a | b |\n|---|---|\n```' }]],
    ['| x \\| y | z |\n| -- | -- |', [{ t: 'tabela', cabecalho: ['x | y', 'z'], linhas: [] }]],
  ])('%j', (texto, esperado) => {
    expect(separarTabelas(texto)).toEqual(esperado);
  });
});

describe('chart formats', () => {
  it.each([
    [1234.567, 'reais', 'R$\u00a01.234,57'],
    [1234.5, 'robux', '1.235 Robux'],
    [12000, undefined, '12.000'],
    [3.14159, 'outro', '3,14'],
  ])('%s %s', (v, f, esperado) => {
    expect(formatarValor(v, f)).toBe(esperado);
  });
  it('skips values that cannot be drawn', () => {
    expect(
      pontosDoGrafico({ valores: [1, 'x', null, Infinity, 2], rotulos: ['a', 'b', 'c', 'd', 'e'] }),
    ).toEqual([
      { rotulo: 'a', valor: 1 },
      { rotulo: 'e', valor: 2 },
    ]);
  });
});

describe('cards', () => {
  it.each([
    ['Entregue', 'verde'],
    ['pago', 'verde'],
    ['Com problema', 'vermelho'],
    ['Cancelado', 'vermelho'],
    ['reembolsado', 'vermelho'],
    ['falhou', 'vermelho'],
    ['aguardando', 'neutro'],
  ])('pill %s', (s, tom) => {
    expect(tomDoStatus(s)).toBe(tom);
  });
  it('counts with the total only when larger', () => {
    expect([contagem(3, 10), contagem(3, 3), contagem(3, 2), contagem(3, 'x')]).toEqual([
      '3 de 10',
      '3',
      '3',
      '3',
    ]);
  });
  it.each([
    ['https://cdn.exemplo/a.png', 'https://cdn.exemplo/a.png'],
    ['http://cdn.exemplo/a.png', null],
    ['javascript:alert(1)', null],
    ['data:image/png;base64,AAAA', null],
    [42, null],
  ])('foto %s', (v, esperado) => {
    expect(fotoSegura(v)).toBe(esperado);
  });
  it('builds the spreadsheet columns of list cards', () => {
    expect(
      planilhaDoCartao({
        tipo: 'pedidos',
        itens: [{ numero: 7, robux: 800, valor_brl: 30, status: 'pago' }],
      }),
    ).toEqual({
      colunas: ['Pedido', 'Cliente', 'Situação', 'Robux', 'Valor (R$)', 'Quando'],
      linhas: [['7', 'cliente', 'pago', 800, 30, '']],
    });
    expect(
      planilhaDoCartao({ tipo: 'clientes', itens: [{ nome: 'Ana' }, { posicao: 9 }] })?.linhas,
    ).toEqual([
      [1, 'Ana', '', '', ''],
      [9, 'cliente', '', '', ''],
    ]);
    expect(planilhaDoCartao({ tipo: 'cliente' })).toBeNull();
  });
});

describe('greeting and suggestions', () => {
  it.each([
    [4, 'Boa noite, ana'],
    [5, 'Bom dia, ana'],
    [11, 'Bom dia, ana'],
    [12, 'Boa tarde, ana'],
    [18, 'Boa tarde, ana'],
    [19, 'Boa noite, ana'],
  ])('%i h', (h, esperado) => {
    expect(saudacao(null, h, 'ana.souza')).toBe(esperado);
  });
  it('greets a bot and picks suggestions by system, first match winning', () => {
    expect(saudacao('Mega Loja', 9, 'ana')).toBe('O que você quer saber da Mega Loja?');
    expect(sugestoes(bot('b', 'B', ['sis-tickets', 'sis-robux']))[0]).toBe(
      'Quanto Robux vendi essa semana?',
    );
    expect(sugestoes(null)[0]).toBe('Como foi hoje em todas as lojas?');
    expect(sugestoes(bot('b', 'B', []))[0]).toBe('Como foi hoje?');
  });
});

describe('envioDaAcao', () => {
  const agora = 1_000_000_000;
  const reembolso = { fila: 'kd', corpo: { acao: 'reembolsar_pedido', numero: 1042 } };
  it.each([
    ['15 minutes is still valid', reembolso, 'mega', agora - 15 * 60_000, 'ok'],
    ['16 minutes has expired', reembolso, 'mega', agora - 16 * 60_000, TEXTO_VENCEU],
    ['todos without a bot', reembolso, 'todos', agora, TEXTO_SEM_BOT],
    [
      'a bot that is not the owner’s',
      { ...reembolso, assinatura_id: 'alheio' },
      'todos',
      agora,
      TEXTO_SEM_BOT,
    ],
  ])('%s', (_n, cartao, escopo, criadoEm, esperado) => {
    const r = envioDaAcao(cartao, escopo, [MEGA], criadoEm, agora);
    expect('erro' in r ? r.erro : 'ok').toBe(esperado);
  });
  it('routes by queue', () => {
    const r = envioDaAcao(reembolso, 'mega', [MEGA], agora, agora);
    expect(r).toEqual({
      assinatura: 'mega',
      caminho: '/dashboard/mega/kd/comandos',
      corpo: { acao: 'reembolsar_pedido', numero: 1042, origem: 'ia' },
      contexto: 'reembolso:1042',
      reembolso: '1042',
    });
    expect(
      envioDaAcao(
        { fila: 'ia', corpo: { acao: 'vigiar', x: 1 }, assinatura_id: 'mega' },
        'todos',
        [MEGA],
        agora,
        agora,
      ),
    ).toEqual({
      assinatura: 'mega',
      caminho: '/dashboard/assinaturas/mega/ia/vigias',
      corpo: { x: 1 },
    });
    expect(
      envioDaAcao({ fila: 'tickets', corpo: { acao: 'fechar' } }, 'mega', [MEGA], agora, agora),
    ).toMatchObject({
      caminho: '/dashboard/assinaturas/mega/tickets/comandos',
      corpo: { acao: 'fechar', origem: 'ia' },
    });
    const envio = envioDaAcao(reembolso, 'mega', [MEGA], agora, agora);
    if ('erro' in envio) throw new Error('inesperado');
    expect(descricaoDoEnvio(reembolso, envio, [MEGA])).toBe(
      'Vai reembolsar o pedido 1042 na Mega Loja.',
    );
  });
});

describe('history groups', () => {
  it('groups conversations with messages by local day, newest first', () => {
    const agora = new Date(2026, 11, 14, 0, 30).getTime();
    const conversa = (id: string, quando: Date, falas = 1) => ({
      id,
      titulo: id,
      criadoEm: 0,
      atualizadoEm: quando.getTime(),
      escopo: 'todos',
      falas: Array.from({ length: falas }, () => ({ papel: 'dono' as const, texto: 'x' })),
      naoLida: false,
    });
    const lista = [
      conversa('antes', new Date(2026, 11, 12, 23, 59)),
      conversa('ontem-cedo', new Date(2026, 11, 13, 0, 0)),
      conversa('hoje', new Date(2026, 11, 14, 0, 0)),
      conversa('vazia', new Date(2026, 11, 14, 0, 10), 0),
      conversa('ontem-tarde', new Date(2026, 11, 13, 23, 59)),
    ];
    expect(historico(lista, agora).map(([g, cs]) => [g, cs.map((c) => c.id)])).toEqual([
      ['Hoje', ['hoje']],
      ['Ontem', ['ontem-tarde', 'ontem-cedo']],
      ['Antes', ['antes']],
    ]);
    expect(grupoDoDia(agora, agora)).toBe('Hoje');
  });
});
