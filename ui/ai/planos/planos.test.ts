import { describe, expect, it } from 'vitest';
import {
  barrasOrigem,
  compraDoPasso,
  corpoPedido,
  desfechoCompra,
  lerPlanosIa,
  melhorValor,
  nomePlano,
  parteUsada,
  selo,
  subtitulo,
  textoEscolha,
  type FormPedido,
  type PlanoConta,
  type PlanoIa,
} from './planos';

const motor = (
  slug: string,
  nome: string,
  preco: number,
  mensagens?: number,
  sobConsulta = false,
) => ({
  slug,
  nome,
  preco_mensal: preco,
  disponivel: true,
  metadata_json: {
    ...(mensagens === undefined ? {} : { mensagens_mes: mensagens }),
    sob_consulta: sobConsulta,
  },
});

const CATALOGO = lerPlanosIa([
  motor('ia-turbo', 'Kora IA · Turbo', 49.9, 2000),
  motor('ia-escala', 'Kora IA · Escala', 0, 20000, true),
  motor('ia-pro', 'Kora IA · Pro', 79.9, 5000),
  motor('ia-incluido', 'Kora IA · Incluída', 0, 100),
  motor('ia-basica', 'Kora IA · Básica', 29.9, 1000),
]);

describe('catalogue', () => {
  it('orders by known slug, others last, and names them', () => {
    expect(CATALOGO.map((p) => [p.slug, nomePlano(p), subtitulo(p, CATALOGO)])).toEqual([
      ['ia-incluido', 'Incluída', 'Já vem em todo bot'],
      ['ia-basica', 'Básica', '10x a Incluída'],
      ['ia-pro', 'Pro', '50x a Incluída'],
      ['ia-escala', 'Personalizado', 'Pra loja grande'],
      ['ia-turbo', 'Turbo', '20x a Incluída'],
    ]);
  });

  it('"{k}x" only when the included plan has messages', () => {
    const semBase = lerPlanosIa([
      motor('ia-incluido', 'x', 0),
      motor('ia-basica', 'x', 29.9, 1000),
    ]);
    expect(subtitulo(semBase[1] as PlanoIa, semBase)).toBe('No app e no Discord');
  });

  it.each([
    ['lowest price per message', CATALOGO, 'ia-pro'],
    [
      'tie keeps the earlier',
      lerPlanosIa([motor('a', 'A', 10, 100), motor('b', 'B', 20, 200)]),
      'a',
    ],
    [
      'a single purchasable plan has none',
      lerPlanosIa([motor('ia-basica', 'B', 29.9, 1000)]),
      null,
    ],
    [
      'on request and no-message plans do not count',
      lerPlanosIa([
        motor('ia-basica', 'B', 29.9, 1000),
        motor('x', 'X', 1, undefined),
        motor('y', 'Y', 1, 9999, true),
      ]),
      null,
    ],
  ])('best value: %s', (_n, planos, esperado) => {
    expect(melhorValor(planos)).toBe(esperado);
  });
});

describe('badge', () => {
  const conta = (plano: string): PlanoConta => ({
    atual: { plano, limite: 1, usadas: 0, restantes: 1, fim: null },
    proximo: null,
    dozi: [],
  });
  it.each([
    ['account plan', conta('ia-pro'), [{ motor: 'ia-basica', estado: 'ok' }], 'Pro', false, null],
    ['custom account plan', conta('ia-escala'), [], 'Escala', false, null],
    [
      'shared bot plan',
      null,
      [
        { motor: 'ia-basica', estado: 'acabando' },
        { motor: 'ia-basica', estado: 'ok' },
      ],
      'Básica',
      false,
      'acabando',
    ],
    [
      'two plans',
      null,
      [
        { motor: 'ia-basica', estado: 'acabando' },
        { motor: 'ia-incluido', estado: 'esgotada' },
      ],
      '2 planos',
      false,
      'esgotada',
    ],
    [
      'all included',
      null,
      [
        { motor: '', estado: 'ok' },
        { motor: 'ia-incluido', estado: null },
      ],
      'Incluída',
      true,
      null,
    ],
  ] as const)('%s', (_n, c, bots, texto, upgrade, ponto) => {
    expect(selo(c, bots, CATALOGO)).toEqual({ texto, upgrade, ponto });
  });
});

describe('usage', () => {
  it.each([
    [16, 100, 16],
    [150, 100, 100],
    [5, 0, null],
    [5, Number.NaN, null],
  ])('used %d of %d → %s %', (usadas, limite, esperado) => {
    expect(parteUsada(usadas, limite)).toBe(esperado);
  });

  it('sums origins over bots, sorts, keeps every bar at least 4 % wide', () => {
    const a = [{ origem: 'app', rotulo: 'App', mensagens: 90, chamadas: 1 }];
    const b = [
      { origem: 'app', rotulo: 'App', mensagens: 10, chamadas: 1 },
      { origem: 'dc', rotulo: 'Discord', mensagens: null, chamadas: 1 },
      { origem: 'auto', rotulo: 'Auto', mensagens: 50, chamadas: 3 },
    ];
    expect(barrasOrigem([a, b]).map((x) => [x.origem, x.total, x.largura])).toEqual([
      ['app', 100, 100],
      ['auto', 50, 50],
      ['dc', 1, 4],
    ]);
  });
});

describe('purchases', () => {
  it('one key text per choice', () => {
    const textos = [
      textoEscolha({ tipo: 'conta', plano: 'ia-pro' }),
      textoEscolha({ tipo: 'conta', plano: 'ia-basica' }),
      textoEscolha({ tipo: 'bot', assinatura: 's1', plano: 'ia-pro' }),
      textoEscolha({ tipo: 'bot', assinatura: 's2', plano: 'ia-pro' }),
      textoEscolha({ tipo: 'pacote', assinatura: 's1', saldo: 10 }),
      textoEscolha({ tipo: 'pacote', assinatura: 's1', saldo: 35 }),
      textoEscolha({ tipo: 'proposta', pedido: 'p1' }),
    ];
    expect(new Set(textos).size).toBe(textos.length);
  });

  it.each([
    ['pago without a code', { status: 'pago' }, 'pago'],
    ['pending with a code', { status: 'pendente', order_id: 'o1', pix_qr_code: '000201' }, 'pix'],
    ['pending without a code', { status: 'pendente', order_id: 'o1' }, 'erro'],
    ['no status, no code', { order_id: 'o1' }, 'erro'],
    ['not an object', null, 'erro'],
  ])('completion: %s', (_n, resposta, esperado) => {
    let tipo: string;
    try {
      tipo = desfechoCompra(resposta).tipo;
    } catch {
      tipo = 'erro';
    }
    expect(tipo).toBe(esperado);
  });

  it.each([
    [
      'account route',
      { rota: '/dashboard/ia/plano-conta', pedido_id: 'p1', dozi: ['a', 'b'] },
      {
        caminho: '/dashboard/ia/plano-conta',
        corpo: { plano: 'ia-escala', pedido_id: 'p1', bots: ['a', 'b'] },
      },
    ],
    [
      'bot route',
      { rota: '/dashboard/assinaturas/x/motor-ia/trocar', pedido_id: 'p1', dozi: [] },
      {
        caminho: '/dashboard/assinaturas/s%2F1/motor-ia/trocar',
        corpo: { motor_slug: 'ia-escala' },
      },
    ],
  ])('next step: %s', (_n, passo, esperado) => {
    expect(compraDoPasso(passo, 's/1')).toEqual(esperado);
  });
});

describe('custom-plan request body', () => {
  const base: FormPedido = {
    loja: '  Loja  ',
    servidor: 'Servidor',
    link: '   ',
    membros: { tipo: 'outro', texto: '12a34' },
    online: { tipo: 'outro', texto: '1234567890' },
    mensagens: { tipo: 'faixa', valor: null },
    observacao: '',
  };
  it('trims, empties to null, keeps digits (at most 9), "Não sei" is null', () => {
    expect(corpoPedido(base, ['s1', 's2'])).toEqual({
      bots: ['s1', 's2'],
      loja: 'Loja',
      servidor: 'Servidor',
      servidor_link: null,
      membros: 1234,
      online_dia: 123456789,
      mensagens_desejadas: null,
      observacao: null,
    });
  });
});
