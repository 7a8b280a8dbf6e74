import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { nomeDoBot, type RegistroAssinatura } from '../../core';
import {
  iaAcabando,
  listarAssinaturas,
  palavrasStatus,
  precisaDeVoce,
  seloPrazo,
} from './assinaturas';

const MIN = 60_000;
const HORA = 60 * MIN;
const DIA = 24 * HORA;
const AGORA = Date.UTC(2026, 10, 9, 15, 0, 0);

function iso(ms: number): string {
  return new Date(ms).toISOString();
}

type Guild = NonNullable<RegistroAssinatura['guild']>;

function sub(
  id: string,
  status: string,
  guild: Guild | null = null,
  mais: Partial<RegistroAssinatura['assinatura']> = {},
  extra: Partial<RegistroAssinatura> = {},
): RegistroAssinatura {
  return {
    assinatura: { id, status, ...mais },
    bot: { nome_bot: `Bot ${id}` },
    guild,
    ...extra,
  };
}

const noAr: Guild = { token_configurado: true, guild_id: '1', bot_status: 'online' };

describe('status words', () => {
  it.each<[string, string, Guild | null, string, string]>([
    ['pending', 'pendente', noAr, 'esperando pagamento', 'neutro'],
    ['overdue', 'inadimplente', noAr, 'assinatura vencida', 'alerta'],
    ['unknown status counts as expired', 'cancelada', noAr, 'assinatura vencida', 'alerta'],
    ['no guild', 'ativa', null, 'falta colar o token', 'neutro'],
    ['no token', 'ativa', { token_configurado: false }, 'falta colar o token', 'neutro'],
    [
      'token refused',
      'ativa',
      { token_configurado: true, token_status: 'invalido', bot_status: 'online' },
      'token recusado pelo Discord',
      'alerta',
    ],
    ['online', 'ativa', noAr, 'no ar', 'ok'],
    [
      'provisioning',
      'ativa',
      { token_configurado: true, bot_status: 'provisionando' },
      'subindo…',
      'neutro',
    ],
    [
      'waiting for an invite',
      'ativa',
      { token_configurado: true, bot_status: 'aguardando_convite' },
      'falta convidar pro servidor',
      'neutro',
    ],
    [
      'process running',
      'ativa',
      { token_configurado: true, bot_status: 'offline', square_last_status: 'running' },
      'ligando…',
      'neutro',
    ],
    ['off', 'ativa', { token_configurado: true, bot_status: 'offline' }, 'fora do ar', 'alerta'],
  ])('%s', (_caso, status, guild, texto, tom) => {
    expect(palavrasStatus(sub('a', status, guild))).toEqual({ texto, tom });
  });
});

describe('listing, order and badges', () => {
  it.each<[string, RegistroAssinatura, boolean, string | null]>([
    [
      'pending created 59 min ago',
      sub('a', 'pendente', null, { created_at: iso(AGORA - 59 * MIN) }),
      true,
      'PIX vence em 1 min',
    ],
    [
      'pending created 61 min ago',
      sub('a', 'pendente', null, { created_at: iso(AGORA - 61 * MIN) }),
      false,
      null,
    ],
    [
      'pending with 30.4 min left rounds to 30',
      sub('a', 'pendente', null, { created_at: iso(AGORA - 29.6 * MIN) }),
      true,
      'PIX vence em 30 min',
    ],
    [
      'pending with seconds left still says at least 1 min',
      sub('a', 'pendente', null, { created_at: iso(AGORA - HORA + 10_000) }),
      true,
      'PIX vence em 1 min',
    ],
    [
      'overdue 2 days and 1 hour',
      sub('a', 'inadimplente', null, { proximo_faturamento: iso(AGORA - 2 * DIA - HORA) }),
      true,
      'sai da lista em 1 dia',
    ],
    [
      'overdue since 1 hour',
      sub('a', 'inadimplente', null, { proximo_faturamento: iso(AGORA - HORA) }),
      true,
      'sai da lista em 3 dias',
    ],
    [
      'overdue 3 days and 1 minute',
      sub('a', 'inadimplente', null, { proximo_faturamento: iso(AGORA - 3 * DIA - MIN) }),
      false,
      null,
    ],
    [
      'unreadable deadline stays listed',
      sub('a', 'pendente', null, { created_at: 'ontem' }),
      true,
      null,
    ],
    ['pending without creation time', sub('a', 'pendente'), true, null],
    ['expired has no deadline', sub('a', 'expirada'), true, null],
    [
      'zone-less timestamp is UTC: 10:00 UTC + 1 h is past 15:00 UTC',
      sub('a', 'pendente', null, { created_at: '2026-11-09T10:00:00' }),
      false,
      null,
    ],
    [
      'zone-less timestamp is UTC: 14:30 leaves 30 min',
      sub('a', 'pendente', null, { created_at: '2026-11-09T14:30:00' }),
      true,
      'PIX vence em 30 min',
    ],
  ])('%s', (_caso, a, listada, selo) => {
    expect(listarAssinaturas([a], AGORA)).toHaveLength(listada ? 1 : 0);
    expect(seloPrazo(a, AGORA)).toBe(selo);
  });

  it('groups online, active, pending, rest, keeping the service order within a group', () => {
    const lista = [
      sub('vencida', 'expirada'),
      sub('pend1', 'pendente'),
      sub('ativa1', 'ativa', { token_configurado: false }),
      sub('online1', 'ativa', noAr),
      sub('pend2', 'pendente'),
      sub('ativa2', 'ativa', null),
      sub('online2', 'ativa', noAr),
      sub('inad', 'inadimplente'),
    ];
    expect(listarAssinaturas(lista, AGORA).map((a) => a.assinatura.id)).toEqual([
      'online1',
      'online2',
      'ativa1',
      'ativa2',
      'pend1',
      'pend2',
      'vencida',
      'inad',
    ]);
  });
});

describe('needs-you list', () => {
  // AGORA is 12:00 in São Paulo; calendar days are local ones.
  const tzAntes = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = 'America/Sao_Paulo';
  });
  afterAll(() => {
    process.env.TZ = tzAntes;
  });
  const emServidor: Guild = { token_configurado: true, guild_id: '9', bot_status: 'offline' };
  it.each<[string, RegistroAssinatura, [string, string, string, string | undefined][]]>([
    [
      'pending',
      sub('a', 'pendente'),
      [['ap', 'atencao', 'Bot a: esperando o PIX da compra', undefined]],
    ],
    [
      'expired',
      sub('a', 'expirada'),
      [['av', 'alerta', 'Bot a: assinatura vencida — renove pra não perder o bot', undefined]],
    ],
    [
      'token refused',
      sub('a', 'ativa', { ...emServidor, token_status: 'invalido' }),
      [['ai', 'alerta', 'Bot a: o Discord recusou o token — cole de novo', 'config']],
    ],
    [
      'starting',
      sub('a', 'ativa', { ...emServidor, square_last_status: 'running' }),
      [['al', 'atencao', 'Bot a: ligando… entra no Discord em uns minutos', undefined]],
    ],
    ['off', sub('a', 'ativa', emServidor), [['ao', 'alerta', 'Bot a: fora do ar', undefined]]],
    [
      'no server',
      sub('a', 'ativa', { token_configurado: true, bot_status: 'offline' }),
      [['as', 'atencao', 'Bot a: ainda não está em nenhum servidor', 'servidores']],
    ],
    [
      'no token',
      sub('a', 'ativa', null),
      [['at', 'atencao', 'Bot a: falta colar o token', 'config']],
    ],
    ['online and not due soon', sub('a', 'ativa', noAr), []],
    [
      'due later today',
      sub('a', 'ativa', noAr, { proximo_faturamento: iso(AGORA + 3 * HORA) }),
      [['ar', 'atencao', 'Bot a: renova em hoje', undefined]],
    ],
    [
      'due date just passed',
      sub('a', 'ativa', noAr, { proximo_faturamento: iso(AGORA - 3 * HORA) }),
      [['ar', 'atencao', 'Bot a: renova em hoje', undefined]],
    ],
    [
      'due in 5 days',
      sub('a', 'ativa', noAr, { proximo_faturamento: iso(AGORA + 5 * DIA) }),
      [['ar', 'atencao', 'Bot a: renova em 5 dias', undefined]],
    ],
    [
      'due in 6 days adds nothing',
      sub('a', 'ativa', noAr, { proximo_faturamento: iso(AGORA + 6 * DIA) }),
      [],
    ],
    [
      'due a day and more ago adds nothing',
      sub('a', 'ativa', noAr, { proximo_faturamento: iso(AGORA - 25 * HORA) }),
      [],
    ],
    [
      'a problem and a renewal both show',
      sub('a', 'ativa', null, { proximo_faturamento: iso(AGORA + 2 * DIA) }),
      [
        ['at', 'atencao', 'Bot a: falta colar o token', 'config'],
        ['ar', 'atencao', 'Bot a: renova em 2 dias', undefined],
      ],
    ],
    [
      'a pending plan is never "renova em"',
      sub('a', 'pendente', null, { proximo_faturamento: iso(AGORA + 2 * DIA) }),
      [['ap', 'atencao', 'Bot a: esperando o PIX da compra', undefined]],
    ],
  ])('%s', (_caso, a, esperado) => {
    const lista = precisaDeVoce([a], nomeDoBot, AGORA);
    expect(lista.map((p) => [p.chave, p.tom, p.texto, p.pagina])).toEqual(esperado);
    for (const p of lista) expect(p.assinatura).toBe(a);
  });

  // Days to the due date count local calendar dates, not 24-hour spans rounded up.
  it.each<[string, string, string, string | null]>([
    ['due 23:30 today, at 08:00', '2026-11-09T08:00:00-03:00', '2026-11-09T23:30:00-03:00', 'hoje'],
    [
      'due 00:30 tomorrow, at 23:00',
      '2026-11-09T23:00:00-03:00',
      '2026-11-10T00:30:00-03:00',
      '1 dia',
    ],
    // 02:00 UTC on the 10th is still the 9th in São Paulo.
    [
      'due tomorrow by UTC, today locally',
      '2026-11-09T10:00:00-03:00',
      '2026-11-10T02:00:00Z',
      'hoje',
    ],
    ['zone-less due time read as UTC', '2026-11-09T10:00:00-03:00', '2026-11-10T02:00:00', 'hoje'],
    ['due 00:10 today, at 23:50', '2026-11-09T23:50:00-03:00', '2026-11-09T00:10:00-03:00', 'hoje'],
    [
      'due 23:59 yesterday, at 00:01',
      '2026-11-10T00:01:00-03:00',
      '2026-11-09T23:59:00-03:00',
      null,
    ],
    ['due 23:59 five days on', '2026-11-09T00:01:00-03:00', '2026-11-14T23:59:00-03:00', '5 dias'],
    [
      'due 00:01 six days on, at 23:59',
      '2026-11-09T23:59:00-03:00',
      '2026-11-15T00:01:00-03:00',
      null,
    ],
  ])('%s', (_caso, agora, vence, esperado) => {
    const a = sub('a', 'ativa', noAr, { proximo_faturamento: vence });
    const textos = precisaDeVoce([a], nomeDoBot, Date.parse(agora)).map((p) => p.texto);
    expect(textos).toEqual(esperado === null ? [] : [`Bot a: renova em ${esperado}`]);
  });

  it('counts whole calendar days across a clock change', () => {
    // New York moves its clocks forward on 8 March 2026: local midnights 71 h apart.
    process.env.TZ = 'America/New_York';
    try {
      const a = sub('a', 'ativa', noAr, { proximo_faturamento: '2026-03-10T00:30:00-04:00' });
      const agora = Date.parse('2026-03-07T23:00:00-05:00');
      expect(precisaDeVoce([a], nomeDoBot, agora).map((p) => p.texto)).toEqual([
        'Bot a: renova em 3 dias',
      ]);
    } finally {
      process.env.TZ = 'America/Sao_Paulo';
    }
  });

  it('uses "Bot sem nome" for a nameless bot', () => {
    const a: RegistroAssinatura = { assinatura: { id: 'x', status: 'pendente' }, bot: null };
    expect(precisaDeVoce([a], nomeDoBot, AGORA)[0]?.texto).toBe(
      'Bot sem nome: esperando o PIX da compra',
    );
  });
});

describe('AI running low', () => {
  const ia = (estado: string, quando_acabar?: string) => ({
    ia_mensagens: { estado, ...(quando_acabar ? { quando_acabar } : {}) },
  });
  const comSistemas = (sistemas: string[], ativo?: boolean): RegistroAssinatura['bot'] => ({
    nome_bot: 'x',
    features: { sistemas },
    ...(ativo === undefined ? {} : { ia_enabled: ativo }),
  });
  it.each<[string, RegistroAssinatura, boolean]>([
    ['running low', sub('a', 'ativa', null, {}, ia('acabando')), true],
    ['used up, no own keys', sub('a', 'ativa', null, {}, ia('esgotada', 'parar')), true],
    ['used up, own keys take over', sub('a', 'ativa', null, {}, ia('esgotada', 'chaves')), false],
    ['overdue counts', sub('a', 'inadimplente', null, {}, ia('acabando')), true],
    ['pending does not', sub('a', 'pendente', null, {}, ia('acabando')), false],
    ['plenty left', sub('a', 'ativa', null, {}, ia('ok')), false],
    ['no allowance record', sub('a', 'ativa'), false],
    [
      'verification-only bot',
      sub('a', 'ativa', null, {}, { ...ia('acabando'), bot: comSistemas(['sis-oauth2']) }),
      false,
    ],
    [
      'verification plus tickets counts',
      sub(
        'a',
        'ativa',
        null,
        {},
        {
          ...ia('acabando'),
          bot: comSistemas(['sis-oauth2', 'sis-tickets']),
        },
      ),
      true,
    ],
    [
      'AI switched off',
      sub('a', 'ativa', null, {}, { ...ia('acabando'), bot: comSistemas(['sis-robux'], false) }),
      false,
    ],
  ])('%s', (_caso, a, esperado) => {
    expect(iaAcabando([sub('b', 'ativa', noAr), a])).toBe(esperado);
  });
});
