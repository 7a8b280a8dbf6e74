import { describe, expect, it, vi } from 'vitest';
import {
  bannerVisivel,
  corpoNotificacao,
  criarAtualizacao,
  percentual,
  TEXTO_FALHA_INSTALAR,
  textoBanner,
  TITULO_NOTIFICACAO,
  type ProgressoAtualizacao,
} from './estado';

const MINUTO = 60_000;

/** A state whose host answers come from `ofertas` (one per check) and whose clock is `relogio.t`. */
function montar(opcoes: { oculta?: boolean } = {}) {
  const relogio = { t: 1_000_000 };
  const ofertas: unknown[] = [];
  const janela = { oculta: opcoes.oculta ?? false };
  const comando = vi.fn((nome: string, _args?: Record<string, unknown>): Promise<unknown> => {
    if (nome === 'verificar_atualizacao') {
      const r = ofertas.shift();
      return r instanceof Error ? Promise.reject(r) : Promise.resolve(r ?? null);
    }
    return Promise.resolve(null);
  });
  const a = criarAtualizacao({ comando, agora: () => relogio.t, oculta: () => janela.oculta });
  const verificacoes = () =>
    comando.mock.calls.filter((c) => c[0] === 'verificar_atualizacao').length;
  const notificacoes = () =>
    comando.mock.calls.filter((c) => c[0] === 'notificar').map((c) => c[1]);
  return { a, relogio, ofertas, janela, comando, verificacoes, notificacoes };
}

const oferta = (versao: string) => ({ versao, notas: null });

describe('update checks and "Depois"', () => {
  type Passo = ['oferta', string | null] | ['depois'];
  it.each<[string, Passo[], string | null]>([
    ['an offer shows the banner', [['oferta', '0.8.54']], 'Versão 0.8.54 da Kora disponível.'],
    ['"Depois" hides it', [['oferta', '0.8.54'], ['depois']], null],
    [
      'the same version found again stays hidden',
      [['oferta', '0.8.54'], ['depois'], ['oferta', '0.8.54']],
      null,
    ],
    [
      'a newer version shows the banner again',
      [['oferta', '0.8.54'], ['depois'], ['oferta', '0.8.55']],
      'Versão 0.8.55 da Kora disponível.',
    ],
    [
      'nothing newer leaves no banner',
      [
        ['oferta', '0.8.54'],
        ['oferta', null],
      ],
      null,
    ],
  ])('%s', async (_nome, passos, esperado) => {
    const { a, relogio, ofertas } = montar();
    for (const passo of passos) {
      if (passo[0] === 'depois') {
        a.depois();
        continue;
      }
      ofertas.push(passo[1] === null ? null : oferta(passo[1]));
      relogio.t += 15 * MINUTO;
      await a.verificar();
    }
    const e = a.estado.value;
    expect(bannerVisivel(e) ? textoBanner(e) : null).toBe(esperado);
  });

  it('never checks twice within 60 s; failures are ignored', async () => {
    const { a, relogio, ofertas, verificacoes } = montar();
    ofertas.push(new Error('rede'));
    await a.verificar();
    relogio.t += 59_999;
    await a.verificar();
    expect(verificacoes()).toBe(1);
    expect(bannerVisivel(a.estado.value)).toBe(false);
    relogio.t += 1;
    ofertas.push(oferta('0.8.54'));
    await a.verificar();
    expect(verificacoes()).toBe(2);
    expect(bannerVisivel(a.estado.value)).toBe(true);
  });
});

describe('desktop notification', () => {
  it('is not sent while the window is visible', async () => {
    const { a, ofertas, notificacoes } = montar({ oculta: false });
    ofertas.push(oferta('0.8.54'));
    await a.verificar();
    expect(bannerVisivel(a.estado.value)).toBe(true);
    expect(notificacoes()).toEqual([]);
  });

  it('is sent once per version while hidden, and never for a put-off version', async () => {
    const { a, relogio, ofertas, janela, notificacoes } = montar({ oculta: true });
    for (const v of ['0.8.54', '0.8.54', '0.8.55', '0.8.55']) {
      ofertas.push(oferta(v));
      relogio.t += 15 * MINUTO;
      await a.verificar();
    }
    expect(notificacoes()).toEqual([
      { titulo: TITULO_NOTIFICACAO, corpo: corpoNotificacao('0.8.54') },
      {
        titulo: TITULO_NOTIFICACAO,
        corpo: 'A versão 0.8.55 está pronta. Abra a Kora e clique em Atualizar agora.',
      },
    ]);
    janela.oculta = false;
    a.depois();
    janela.oculta = true;
    ofertas.push(oferta('0.8.55'));
    relogio.t += 15 * MINUTO;
    await a.verificar();
    expect(notificacoes()).toHaveLength(2);
  });
});

describe('download progress', () => {
  it.each<[string, ProgressoAtualizacao, number | null, string]>([
    [
      'unknown total',
      { baixado: 5000, total: null, fase: 'baixando' },
      null,
      'Baixando a versão 0.8.54…',
    ],
    ['half', { baixado: 512, total: 1024, fase: 'baixando' }, 50, 'Baixando a versão 0.8.54… 50%'],
    ['rounded', { baixado: 2, total: 3, fase: 'baixando' }, 67, 'Baixando a versão 0.8.54… 67%'],
    [
      'capped at 100',
      { baixado: 3000, total: 1000, fase: 'baixando' },
      100,
      'Baixando a versão 0.8.54… 100%',
    ],
    [
      'installing',
      { baixado: 0, total: null, fase: 'instalando' },
      null,
      'Instalando — a Kora fecha e abre de novo sozinha.',
    ],
  ])('%s', async (_nome, p, pct, texto) => {
    const { a, ofertas, comando } = montar();
    comando.mockImplementation((nome) =>
      nome === 'instalar_atualizacao'
        ? new Promise(() => undefined)
        : Promise.resolve(ofertas.shift() ?? null),
    );
    ofertas.push(oferta('0.8.54'));
    await a.verificar();
    void a.instalar();
    expect(textoBanner(a.estado.value)).toBe('Baixando a versão 0.8.54…');
    a.aoProgresso(p);
    expect(percentual(a.estado.value.progresso)).toBe(pct);
    expect(textoBanner(a.estado.value)).toBe(texto);
  });

  it('a failed install shows the fixed error; progress arriving afterwards is ignored', async () => {
    const { a, ofertas, comando } = montar();
    comando.mockImplementation((nome) =>
      nome === 'instalar_atualizacao'
        ? Promise.reject(new Error('Download request failed with status: 500'))
        : Promise.resolve(ofertas.shift() ?? null),
    );
    ofertas.push(oferta('0.8.54'));
    await a.verificar();
    await a.instalar();
    const e = a.estado.value;
    expect(e.instalando).toBe(false);
    expect(e.progresso).toBeNull();
    expect(textoBanner(e)).toBe(TEXTO_FALHA_INSTALAR);
    a.aoProgresso({ baixado: 10, total: 20, fase: 'baixando' });
    expect(a.estado.value.progresso).toBeNull();
  });
});
