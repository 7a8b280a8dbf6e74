import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { PedidoRobux, RegistroAssinatura } from '../core';
import {
  atalhosDe,
  figurasLoja,
  figurasRobux,
  precisaDeVoce,
  resumoAtencao,
  saudacao,
  seloPlano,
  textoRecuperadas,
  tipoDoInicio,
  ultimasVendasRobux,
  type EntradaAtencao,
} from './inicio';
import { diasParaVencer } from '../account';

const tzOriginal = process.env.TZ;
beforeAll(() => {
  process.env.TZ = 'America/Sao_Paulo';
});
afterAll(() => {
  process.env.TZ = tzOriginal;
});

type Guild = NonNullable<RegistroAssinatura['guild']>;
const ONLINE: Guild = {
  token_configurado: true,
  token_status: 'valido',
  guild_id: '9',
  bot_status: 'online',
};

function bot(sistemas: string[], guild: Guild | null = ONLINE, mais = {}): RegistroAssinatura {
  return {
    assinatura: { id: 'a', status: 'ativa', ...mais },
    bot: { nome_bot: 'B', features: { sistemas } },
    guild,
  };
}

describe('kind of overview', () => {
  it.each<[string[], string]>([
    [['sis-robux'], 'robux'],
    [['sis-robux', 'sis-vendas', 'sis-tickets'], 'robux'],
    [['sis-vendas'], 'loja'],
    [['sis-oauth2'], 'verificacao'],
    // Verification plus anything else is not verification-only.
    [['sis-oauth2', 'sis-vendas'], 'outro'],
    [['sis-tickets'], 'outro'],
    [[], 'outro'],
  ])('%j → %s', (sistemas, tipo) => {
    expect(tipoDoInicio(bot(sistemas))).toBe(tipo);
  });

  it('shortcuts: ticket panels only for ticket bots', () => {
    expect(atalhosDe('outro', true).map((a) => a.rotulo)).toEqual([
      'Painéis de ticket',
      'Automações',
      'Perfil do bot',
      'Cargos',
    ]);
    expect(atalhosDe('outro', false).map((a) => a.pagina)).toEqual([
      'automacoes',
      'perfil',
      'cargos',
    ]);
    expect(atalhosDe('loja', false).map((a) => `${a.rotulo}>${a.pagina}`)).toEqual([
      'Pedidos>carrinhos',
      'Produtos>produtos',
      'Carrinho>carrinho',
      'Pagamento>pagamento',
    ]);
  });
});

describe('greeting', () => {
  it.each<[number, string | null, string]>([
    [4, 'Ana', 'Boa noite, Ana'],
    [5, 'Ana', 'Bom dia, Ana'],
    [11, null, 'Bom dia'],
    [12, 'Ana', 'Boa tarde, Ana'],
    [18, 'Ana', 'Boa tarde, Ana'],
    [19, 'Ana', 'Boa noite, Ana'],
  ])('%s h, %s → %s', (hora, nome, texto) => {
    expect(saudacao(hora, nome)).toBe(texto);
  });
});

describe('plan seal', () => {
  // 15:00 in São Paulo on 9 Nov 2026.
  const AGORA = Date.UTC(2026, 10, 9, 18, 0, 0);
  it.each<[string, string | undefined, string | null | undefined, string, boolean]>([
    ['pending', 'pendente', null, 'Esperando pagamento — pagar PIX', true],
    ['due today (date only)', 'ativa', '2026-11-09', 'Vence em 0 dias', false],
    ['due yesterday', 'ativa', '2026-11-08', 'Vence em —', false],
    ['due tomorrow', 'ativa', '2026-11-10', 'Vence em 1 dia', false],
    ['12 h ahead rounds up', 'ativa', '2026-11-10T06:00:00Z', 'Vence em 1 dia', false],
    ['30 days', 'ativa', '2026-12-09T18:00:00Z', 'Vence em 30 dias', false],
    ['no due date', 'ativa', undefined, 'Vence em —', false],
    ['unreadable', 'ativa', 'logo', 'Vence em —', false],
    ['overdue', 'inadimplente', '2026-11-07', 'Assinatura vencida — reativar', true],
    ['cancelled', 'cancelada', null, 'Assinatura vencida — reativar', true],
  ])('%s', (_caso, status, vence, texto, alerta) => {
    const a = bot(['sis-vendas'], ONLINE, { status, proximo_faturamento: vence });
    expect(seloPlano(a, AGORA)).toEqual({ texto, alerta });
  });

  it('the due day gives 0, never -0', () => {
    const a = bot(['sis-vendas'], ONLINE, { status: 'ativa', proximo_faturamento: '2026-11-09' });
    expect(Object.is(diasParaVencer(a, AGORA), 0)).toBe(true);
  });
});

describe('figures', () => {
  it('Robux: plurals of the small texts, "—" while unknown', () => {
    const um = figurasRobux({
      valorHoje: 34.9,
      pedidosHoje: 1,
      entregasHoje: 1,
      robuxHoje: 1000,
      percentualAuto: 80,
    });
    expect(um.map((f) => [f.valor, f.pequeno])).toEqual([
      [34.9, 'em 1 pedido'],
      [1, '1 já entregue'],
      [1000, 'hoje'],
      [80, 'sem você mexer, em 30 dias'],
    ]);
    const varios = figurasRobux({ pedidosHoje: 1200, entregasHoje: 0 });
    expect(varios.map((f) => f.pequeno).slice(0, 2)).toEqual([
      'em 1.200 pedidos',
      '0 já entregues',
    ]);
    expect(figurasRobux(undefined).map((f) => f.valor)).toEqual([null, null, null, null]);
  });

  it('store: paid sales and PIX waits', () => {
    const f = figurasLoja({ total: 0, vendas: 0, ticketMedio: 0, abertos: 3, esperandoPix: 1 });
    expect(f.map((x) => `${x.rotulo}=${String(x.valor)} ${x.pequeno ?? ''}`)).toEqual([
      'Vendido hoje=0 0 vendas pagas',
      'Carrinhos abertos=3 1 esperando PIX',
      'Ticket médio=0 hoje',
    ]);
    expect(
      figurasLoja({ total: 9.9, vendas: 1, ticketMedio: 9.9, abertos: null, esperandoPix: null })[0]
        ?.pequeno,
    ).toBe('1 venda paga');
  });

  it.each<[unknown, string | null]>([
    [{ recuperadas: 0, valor: 0 }, null],
    [{ recuperadas: 1, valor: 49.9 }, '1 venda voltou nos últimos 30 dias · R$ 49,90'],
    [{ recuperadas: 3, valor: 1234.5 }, '3 vendas voltaram nos últimos 30 dias · R$ 1.234,50'],
    [undefined, null],
  ])('sales brought back %j', (r, texto) => {
    expect(textoRecuperadas(r)).toBe(texto);
  });
});

const pedido = (status: string, numero = status): PedidoRobux => ({
  numero,
  status,
  tipo: 'robux',
  robux: 1000,
  valor: 35,
});

describe('"Precisa de você"', () => {
  const base = (mais: Partial<EntradaAtencao> = {}): EntradaAtencao => ({
    assinatura: bot(['sis-robux']),
    fase: 'no_ar',
    dono: true,
    ...mais,
  });
  const chaves = (e: EntradaAtencao) => precisaDeVoce(e).map((i) => i.chave);

  it.each<[string, Guild | null, string, boolean, [string, string, string, string | null, string]]>(
    [
      [
        'no token',
        { token_configurado: false },
        'sem_dados',
        true,
        ['token', 'atencao', 'Falta colar o token do bot', 'sem ele o bot não liga', 'credenciais'],
      ],
      [
        'no guild record',
        null,
        'sem_dados',
        true,
        ['token', 'atencao', 'Falta colar o token do bot', 'sem ele o bot não liga', 'credenciais'],
      ],
      [
        'token refused',
        { ...ONLINE, token_status: 'invalido' },
        'no_ar',
        true,
        ['token', 'alerta', 'O Discord recusou o token', 'cole o token de novo', 'credenciais'],
      ],
      [
        'no server',
        { ...ONLINE, guild_id: '' },
        'no_ar',
        true,
        [
          'servidor',
          'atencao',
          'O bot não está em nenhum servidor',
          'convide ele pro seu servidor',
          'credenciais',
        ],
      ],
      [
        'starting',
        { ...ONLINE, bot_status: 'offline' },
        'subindo',
        true,
        [
          'subindo',
          'atencao',
          'O bot está subindo',
          'entra no Discord em uns 2 a 4 min, sem precisar reiniciar',
          'inicio',
        ],
      ],
      [
        'off, owner',
        { ...ONLINE, bot_status: 'offline' },
        'desligado',
        true,
        ['offline', 'alerta', 'O bot está fora do ar', 'use Ligar aqui na lateral', 'inicio'],
      ],
      [
        'off, team member: no power control to point at',
        { ...ONLINE, bot_status: 'offline' },
        'sem_dados',
        false,
        ['offline', 'alerta', 'O bot está fora do ar', null, 'inicio'],
      ],
    ],
  )('bot state: %s', (_caso, guild, fase, dono, [chave, tom, texto, detalhe, pagina]) => {
    const itens = precisaDeVoce(base({ assinatura: bot(['sis-robux'], guild), fase, dono }));
    expect(itens).toEqual([{ chave, tom, texto, detalhe, pagina }]);
  });

  it('online and nothing known: empty', () => {
    expect(precisaDeVoce(base())).toEqual([]);
  });

  it.each<[string, Partial<EntradaAtencao>, string[]]>([
    ['nobody can pay while selling', { ninguemPaga: true, vendasLigadas: true }, ['receber']],
    ['payment setup unknown', { ninguemPaga: null, vendasLigadas: true }, []],
    // Both pauses on: the pause entry, not "Ninguém consegue pagar".
    [
      'paused and nobody can pay',
      { ninguemPaga: true, vendasLigadas: false, pausada: true },
      ['pausa'],
    ],
    [
      'store sales off',
      { ninguemPaga: true, vendasLigadas: false, vendasDesligadas: true },
      ['vendas'],
    ],
  ])('payment: %s', (_caso, mais, esperado) => {
    expect(chaves(base(mais))).toEqual(esperado);
  });

  it('order counts, plurals and tones', () => {
    const pedidos = [
      pedido('na_fila', '1'),
      pedido('aguardando_grupo', '2'),
      pedido('aguarda_aprovacao', '3'),
      pedido('problema', '4'),
      pedido('resultado_desconhecido', '5'),
      pedido('falha_grupo', '6'),
      pedido('reembolso_falhou', '7'),
      pedido('entregue_auto', '8'),
      pedido('aguardando_pagamento', '9'),
    ];
    expect(precisaDeVoce(base({ pedidos })).map((i) => [i.texto, i.tom, i.pagina])).toEqual([
      ['2 pedidos aguardando entrega', 'atencao', 'pedidos'],
      ['1 pedido esperando sua aprovação', 'atencao', 'pedidos'],
      ['4 pedidos com problema', 'alerta', 'pedidos'],
    ]);
    expect(precisaDeVoce(base({ pedidos: [pedido('na_fila')] }))[0]?.texto).toBe(
      '1 pedido aguardando entrega',
    );
  });

  it.each<[string, unknown, string[]]>([
    ['unchecked cookie: nothing', { cookieValido: false, saldoEstoque: 0 }, []],
    [
      'disconnected',
      { cookieCheckadoHa: '2026-11-09T10:00:00Z', cookieValido: false, saldoEstoque: 10 },
      ['A conta Roblox desconectou'],
    ],
    [
      '499 Robux',
      { cookieCheckadoHa: 'x', cookieValido: true, saldoEstoque: 499 },
      ['Conta Roblox com 499 Robux'],
    ],
    ['500 Robux', { cookieCheckadoHa: 'x', cookieValido: true, saldoEstoque: 500 }, []],
    [
      '0 Robux',
      { cookieCheckadoHa: 'x', cookieValido: true, saldoEstoque: 0 },
      ['Conta Roblox com 0 Robux'],
    ],
  ])('stock account: %s', (_caso, saude, textos) => {
    expect(precisaDeVoce(base({ saude })).map((i) => i.texto)).toEqual(textos);
  });

  it.each<[{ esgotados: number; acabando: number }, string[]]>([
    [{ esgotados: 1, acabando: 2 }, ['1 produto esgotado']],
    [{ esgotados: 3, acabando: 0 }, ['3 produtos esgotados']],
    [{ esgotados: 0, acabando: 1 }, ['1 produto acabando']],
    [{ esgotados: 0, acabando: 4 }, ['4 produtos acabando']],
    [{ esgotados: 0, acabando: 0 }, []],
  ])('store stock %j (sold out hides running low)', (niveis, textos) => {
    expect(precisaDeVoce(base({ niveis })).map((i) => i.texto)).toEqual(textos);
  });

  it.each<[number, string]>([
    [1, '1 reembolso falhou'],
    [2, '2 reembolsos falharam'],
  ])('%s failed refunds', (n, texto) => {
    expect(precisaDeVoce(base({ reembolsosFalhos: n }))).toEqual([
      {
        chave: 'reembolso',
        tom: 'alerta',
        texto,
        detalhe: 'devolva na mão e confirme no carrinho',
        pagina: 'carrinhos',
      },
    ]);
  });

  it('keeps the fixed order and joins the folded head with " · "', () => {
    const itens = precisaDeVoce(
      base({
        assinatura: bot(['sis-robux'], { ...ONLINE, bot_status: 'offline' }),
        fase: 'desligado',
        ninguemPaga: true,
        vendasLigadas: true,
        pedidos: [pedido('problema'), pedido('aguarda_aprovacao'), pedido('na_fila')],
        saude: { cookieCheckadoHa: 'x', cookieValido: true, saldoEstoque: 100 },
        niveis: { esgotados: 1, acabando: 0 },
        reembolsosFalhos: 1,
        pausada: true,
        vendasDesligadas: true,
        passoVerificacao: {
          tituloFalta: 'O painel ainda não foi publicado',
          explicacao: 'É a mensagem com o botão que o membro clica pra se verificar.',
          pagina: 'verificacao-painel',
        },
      }),
    );
    expect(itens.map((i) => i.chave)).toEqual([
      'offline',
      'receber',
      'entregar',
      'aprovar',
      'problema',
      'estoque',
      'esgotados',
      'reembolso',
      'pausa',
      'vendas',
      'verificacao',
    ]);
    expect(resumoAtencao(itens.slice(0, 3))).toBe(
      'O bot está fora do ar · Ninguém consegue pagar · 1 pedido aguardando entrega',
    );
  });
});

describe('latest Robux sales', () => {
  it('keeps the eight sale statuses, at most five, customer fallbacks', () => {
    const lista: PedidoRobux[] = [
      { ...pedido('aguardando_pagamento', '1'), clienteDiscord: 'x' },
      { ...pedido('cancelado', '2') },
      { ...pedido('entregue_auto', '3'), clienteDiscord: 'ana' },
      { ...pedido('na_fila', '4'), clienteDiscord: '', nickRoblox: 'RobloxBia' },
      { ...pedido('criando_gamepass', '5') },
      { ...pedido('pago', '6') },
      { ...pedido('aguarda_aprovacao', '7') },
      { ...pedido('entregue_manual', '8') },
      { ...pedido('entregue', '9') },
    ];
    const vendas = ultimasVendasRobux(lista);
    expect(vendas.map((v) => v.chave)).toEqual([
      'robux-3',
      'robux-4',
      'robux-5',
      'robux-6',
      'robux-7',
    ]);
    expect(vendas.map((v) => v.cliente).slice(0, 3)).toEqual(['ana', 'RobloxBia', '—']);
    expect(vendas[0]?.item).toBe('1.000 Robux');
  });
});
