import { describe, expect, it } from 'vitest';
import {
  acaoConcluida,
  faseDeExecucao,
  lerStatus,
  segundosNoAr,
  textoDuracao,
  type AcaoEnergia,
  type StatusServidor,
} from './fase';

const AGORA = Date.UTC(2026, 10, 9, 12, 0, 0);
const AGORA_S = AGORA / 1000;

describe('up-time in seconds', () => {
  it.each<[string, number | null | undefined, number | null]>([
    ['plain seconds', 4000, 4000],
    ['fractional seconds, rounded down', 59.9, 59],
    ['start in Unix seconds', AGORA_S - 300, 300],
    ['start in Unix milliseconds', AGORA - 90_000, 90],
    ['start ahead of the clock (s) is never below 0', AGORA_S + 50, 0],
    ['start ahead of the clock (ms) is never below 0', AGORA + 50_000, 0],
    ['0 is unknown', 0, null],
    ['negative is unknown', -5, null],
    ['absent is unknown', undefined, null],
    ['null is unknown', null, null],
  ])('%s', (_caso, uptime, esperado) => {
    expect(segundosNoAr({ running: true, uptime }, AGORA)).toBe(esperado);
  });
});

describe('duration text', () => {
  it.each<[number | null, string]>([
    [null, '—'],
    [0, 'menos de 1 min'],
    [59, 'menos de 1 min'],
    [60, '1 min'],
    [3599, '59 min'],
    [3600, '1 h 0 min'],
    [3 * 3600 + 25 * 60 + 59, '3 h 25 min'],
    [86_399, '23 h 59 min'],
    [86_400, '1 dia e 0 h'],
    [86_400 + 5 * 3600 + 3599, '1 dia e 5 h'],
    [3 * 86_400 + 2 * 3600, '3 dias e 2 h'],
  ])('%s s → %s', (s, texto) => {
    expect(textoDuracao(s)).toBe(texto);
  });
});

describe('run phase', () => {
  const rodando = (uptime: number | null): StatusServidor => ({ running: true, uptime });
  it.each<[string, string | null, StatusServidor | null, string, string, string | null]>([
    ['online with up-time', 'online', rodando(7200), 'no_ar', 'No ar há 2 h 0 min', 'ok'],
    ['online, up-time unknown', 'online', rodando(0), 'no_ar', 'No ar', 'ok'],
    [
      'online, process not running',
      'online',
      { running: false, uptime: 500 },
      'no_ar',
      'No ar',
      'ok',
    ],
    ['online, no record', 'online', null, 'no_ar', 'No ar', 'ok'],
    ['starting, 2 min', 'offline', rodando(120), 'subindo', 'Subindo… ligou há 2 min', 'atencao'],
    ['starting, up-time unknown', 'provisionando', rodando(null), 'subindo', 'Subindo…', 'atencao'],
    ['starting, 359 s', 'offline', rodando(359), 'subindo', 'Subindo… ligou há 5 min', 'atencao'],
    [
      'running for 360 s without Discord',
      'offline',
      rodando(360),
      'sem_sinal',
      'Ligado, mas sem sinal do Discord há 6 min',
      'alerta',
    ],
    [
      'start time in ms, a day ago',
      null,
      rodando(AGORA - 86_400_000),
      'sem_sinal',
      'Ligado, mas sem sinal do Discord há 1 dia e 0 h',
      'alerta',
    ],
    [
      'record says stopped',
      'offline',
      { running: false, uptime: 0 },
      'desligado',
      'Desligado',
      'alerta',
    ],
    ['no record', 'offline', null, 'sem_dados', 'Fora do ar', 'alerta'],
  ])('%s', (_caso, botStatus, status, fase, titulo, tom) => {
    const f = faseDeExecucao(botStatus, status, AGORA);
    expect(f.fase).toBe(fase);
    expect(f.titulo).toBe(titulo);
    expect(f.tom).toBe(tom);
  });

  it('details of the starting and no-signal phases', () => {
    expect(faseDeExecucao('offline', rodando(10), AGORA).detalhe).toBe(
      'O bot entra no Discord em uns 2 a 4 minutos. Não precisa reiniciar.',
    );
    expect(faseDeExecucao('offline', rodando(4000), AGORA).detalhe).toBe(
      'O processo está de pé e o bot não entrou no Discord. Veja o Registro ou relate um problema.',
    );
    expect(faseDeExecucao('online', rodando(10), AGORA).detalhe).toBeNull();
  });
});

describe('done rules of the power actions', () => {
  it.each<[AcaoEnergia, StatusServidor | null, boolean]>([
    ['iniciar', { running: true, uptime: 5 }, true],
    ['iniciar', { running: true, uptime: 0 }, true],
    ['iniciar', { running: false }, false],
    ['iniciar', null, false],
    ['reiniciar', { running: true, uptime: 119 }, true],
    ['reiniciar', { running: true, uptime: 120 }, false],
    ['reiniciar', { running: true, uptime: 3 * 3600 }, false],
    ['reiniciar', { running: true, uptime: AGORA - 30_000 }, true],
    ['reiniciar', { running: true, uptime: 0 }, false],
    ['reiniciar', { running: false, uptime: 5 }, false],
    ['reiniciar', null, false],
    ['parar', { running: false }, true],
    ['parar', { running: true, uptime: 5 }, false],
    ['parar', null, false],
  ])('%s with %o → %s', (acao, status, feito) => {
    expect(acaoConcluida(acao, status, AGORA)).toBe(feito);
  });

  it('reads only records with a boolean running', () => {
    expect(lerStatus({ running: true, uptime: 12, status: 'running' })).toEqual({
      running: true,
      uptime: 12,
    });
    expect(lerStatus({ running: 'yes' })).toBeNull();
    expect(lerStatus(null)).toBeNull();
    expect(lerStatus([])).toBeNull();
  });
});
