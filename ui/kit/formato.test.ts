import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  data,
  dataCurta,
  diaEHora,
  dinheiro,
  dinheiroCentavos,
  hora,
  idDiscordValido,
  lerData,
  normalizar,
  plural,
  tempoLista,
  tempoRelativo,
} from './formato';

// A zone west of UTC makes a date-only text read as UTC land on the previous day.
const tzOriginal = process.env.TZ;
beforeAll(() => {
  process.env.TZ = 'America/Sao_Paulo';
});
afterAll(() => {
  process.env.TZ = tzOriginal;
});

const NBSP = '\u00a0';
const S = 1000;
const MIN = 60 * S;
const H = 60 * MIN;

describe('dinheiro', () => {
  it.each([
    [1234.56, `R$${NBSP}1.234,56`],
    [0, `R$${NBSP}0,00`],
    [19.9, `R$${NBSP}19,90`],
    [1000000, `R$${NBSP}1.000.000,00`],
    [-5, `-R$${NBSP}5,00`],
  ])('reais %s → %s', (reais, texto) => {
    expect(dinheiro(reais)).toBe(texto);
  });

  it.each([
    [123456, `R$${NBSP}1.234,56`],
    [1, `R$${NBSP}0,01`],
    [199, `R$${NBSP}1,99`],
    [0, `R$${NBSP}0,00`],
  ])('centavos %s → %s', (centavos, texto) => {
    expect(dinheiroCentavos(centavos)).toBe(texto);
  });
});

describe('tempos relativos', () => {
  // 10 Mar 2026, 12:00 in São Paulo (UTC−3).
  const agora = Date.UTC(2026, 2, 10, 15, 0, 0);

  it.each([
    [0, 'agora'],
    [59 * S, 'agora'],
    [-5 * MIN, 'agora'],
    [MIN, 'há 1 min'],
    [59 * MIN + 59 * S, 'há 59 min'],
    [H, 'há 1 h'],
    [23 * H + 59 * MIN, 'há 23 h'],
    [24 * H, '09/03, 12:00'],
    [3 * 24 * H + 90 * MIN, '07/03, 10:30'],
  ])('tempoRelativo %s ms atrás → %s', (atras, texto) => {
    expect(tempoRelativo(agora - atras, agora)).toBe(texto);
  });

  // The bands stay those of the time passed; only the count is rounded to the nearest.
  it.each([
    [29 * S, 'agora', 'agora'],
    [MIN + 29 * S, 'há 1 min', 'há 1 min'],
    [MIN + 30 * S, 'há 1 min', 'há 2 min'],
    [59 * MIN + 59 * S, 'há 59 min', 'há 60 min'],
    [H + 29 * MIN, 'há 1 h', 'há 1 h'],
    [H + 30 * MIN, 'há 1 h', 'há 2 h'],
    [23 * H + 59 * MIN, 'há 23 h', 'há 24 h'],
    [24 * H, '09/03, 12:00', '09/03, 12:00'],
  ])('%s ms atrás: down %s, nearest %s', (atras, abaixo, proximo) => {
    expect(tempoRelativo(agora - atras, agora, 'abaixo')).toBe(abaixo);
    expect(tempoRelativo(agora - atras, agora, 'proximo')).toBe(proximo);
  });

  it.each([
    [0, 'agora há pouco'],
    [MIN + 59 * S, 'agora há pouco'],
    [2 * MIN, 'há 2 min'],
    [59 * MIN, 'há 59 min'],
    [H, 'há 1 h'],
    [23 * H + 59 * MIN, 'há 23 h'],
    [24 * H, 'ontem'],
    [47 * H + 59 * MIN, 'ontem'],
    [48 * H, 'há 2 dias'],
    [10 * 24 * H + H, 'há 10 dias'],
  ])('tempoLista %s ms atrás → %s', (atras, texto) => {
    expect(tempoLista(agora - atras, agora)).toBe(texto);
  });

  it('reads service texts the same way as dates', () => {
    expect(tempoRelativo('2026-03-10T14:55:00', agora)).toBe('há 5 min');
    expect(tempoLista('2026-03-10T14:55:00Z', agora)).toBe('há 5 min');
  });
});

describe('datas', () => {
  it('a date-only text is a local date', () => {
    const d = lerData('2026-03-05');
    expect([d?.getFullYear(), d?.getMonth(), d?.getDate(), d?.getHours()]).toEqual([2026, 2, 5, 0]);
    expect(data('2026-03-05')).toBe('05/03/2026');
  });

  it.each([
    ['2026-03-05T01:30:00', '04/03/2026', '22:30'],
    ['2026-03-05 01:30:00', '04/03/2026', '22:30'],
    ['2026-03-05T01:30:00.250', '04/03/2026', '22:30'],
    ['2026-03-05T01:30', '04/03/2026', '22:30'],
    ['2026-03-05T01:30:00Z', '04/03/2026', '22:30'],
    ['2026-03-05T01:30:00-03:00', '05/03/2026', '01:30'],
  ])('timestamp %s (no zone = UTC) → %s %s', (texto, dia, hh) => {
    expect(data(texto)).toBe(dia);
    expect(hora(texto)).toBe(hh);
  });

  it.each([
    ['2026-03-05', '05 mar 2026'],
    ['2026-12-01', '01 dez 2026'],
    ['2026-09-30', '30 set 2026'],
  ])('dataCurta %s → %s', (texto, curta) => {
    expect(dataCurta(texto)).toBe(curta);
  });

  it('dd/mm, hh:mm', () => {
    expect(diaEHora('2026-01-02T13:04:00Z')).toBe('02/01, 10:04');
  });

  it.each([null, undefined, '', 'amanhã', '2026-13-45x'])('unreadable %s gives nothing', (v) => {
    expect(lerData(v)).toBeNull();
    expect(data(v)).toBe('');
    expect(tempoRelativo(v)).toBe('');
  });
});

describe('idDiscordValido', () => {
  it.each([
    ['1234567890123456', false],
    ['12345678901234567', true],
    ['123456789012345678', true],
    ['12345678901234567890', true],
    ['123456789012345678901', false],
    ['1234567890123456a', false],
    [' 12345678901234567', false],
    ['', false],
  ])('%s → %s', (texto, valido) => {
    expect(idDiscordValido(texto)).toBe(valido);
  });
});

describe('plural e normalizar', () => {
  it.each([
    [1, '1 bot na sua conta'],
    [0, '0 bots na sua conta'],
    [2, '2 bots na sua conta'],
    [1234, '1.234 bots na sua conta'],
  ])('plural %s → %s', (n, texto) => {
    expect(plural(n, '{n} bot na sua conta', '{n} bots na sua conta')).toBe(texto);
  });

  it.each([
    ['Ação Rápida', 'acao rapida'],
    ['  PIX-Vencido ', 'pix-vencido'],
    ['Configuração', 'configuracao'],
  ])('normalizar %s → %s', (texto, normal) => {
    expect(normalizar(texto)).toBe(normal);
  });
});
