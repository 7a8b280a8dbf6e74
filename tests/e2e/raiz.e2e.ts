import type { Page, Route } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { abrirApp, forcar, loginAutomatico, prepararArquivo, semearSessao } from './app';
import { avancarAte, semViolacoes } from './navegador';
import { apagarToken, portaLivre, temToken, urlsAbertas } from './processos';

const arquivo = prepararArquivo();

function guardados(p: Page): Promise<Record<string, string>> {
  return p.evaluate(() => ({ ...localStorage }));
}

/** Counts profile reads the page sent to the host and got an answer for. */
function contarLeiturasPerfil(p: Page): () => number {
  let n = 0;
  p.on('requestfinished', (r) => {
    if (r.url().endsWith('/__kora/invocar') && (r.postData() ?? '').includes('"/auth/me"')) n += 1;
  });
  return () => n;
}

describe.skipIf(arquivo.motivo !== null)('application root, end to end', () => {
  it('first sign-in through the default browser, welcome with theme, then sign-out', async () => {
    apagarToken();
    const { emu, host, pastas } = arquivo.conjunto();
    await loginAutomatico(emu, true);
    const p = await abrirApp(arquivo, host);

    await p.getByRole('heading', { name: 'Bem-vindo à Kora' }).waitFor();
    await semViolacoes(p);
    await p.getByRole('button', { name: 'Conectar com Discord' }).click();
    await p.getByText('Conta conectada').waitFor({ timeout: 45_000 });
    expect(urlsAbertas(pastas).some((u) => u.includes('/auth/discord/login'))).toBe(true);
    expect(temToken()).toBe(true);
    await semViolacoes(p);

    await p.clock.fastForward(1700 + 900);
    await p.getByRole('heading', { name: 'Escolha o tema' }).waitFor();
    await semViolacoes(p);
    await p.getByRole('radio', { name: 'Claro' }).click();
    expect((await guardados(p))['kora-app:tema']).toBe('claro');
    await p.getByRole('button', { name: 'Começar' }).click();
    await p.clock.fastForward(240);
    await p.locator('[data-guia="lancador"]').waitFor();
    expect((await guardados(p))['kora-app:boas-vindas']).toBe('1');
    await semViolacoes(p);

    await p.locator('[data-guia="botao-conta"]').click();
    await p.getByRole('menuitem', { name: 'Sair deste computador' }).click();
    await p.getByRole('heading', { name: 'Que bom te ver de novo' }).waitFor();
    await p.getByRole('button', { name: 'Entrar com Discord' }).waitFor();
    expect(temToken()).toBe(false);
    expect(Object.keys(await guardados(p)).filter((k) => k.startsWith('kora-app:dados:'))).toEqual(
      [],
    );
  });

  it('a cached profile shows the app at once when the service is down, and retries every 10 s', async () => {
    // Its own processes: this test stops the emulator.
    const { emu, host } = await arquivo.proprio();
    await semearSessao(emu);
    const p = await abrirApp(arquivo, host);
    await p.locator('[data-guia="lancador"]').waitFor();
    await emu.parar();

    const leituras = contarLeiturasPerfil(p);
    await p.reload();
    await p.locator('[data-guia="lancador"]').waitFor({ timeout: 3000 });
    await expect.poll(leituras).toBe(1);
    // No retry before 10 s, then one.
    for (const n of [2, 3]) {
      await p.clock.fastForward(9_500);
      expect(leituras()).toBe(n - 1);
      await avancarAte(p, leituras, n);
    }
    await p.locator('[data-guia="lancador"]').waitFor();
    await semViolacoes(p);
  });

  it('without a cache and without the service shows the offline screen; retry shows the start card', async () => {
    const morta = await portaLivre();
    const { host } = await arquivo.hostProprio(`http://127.0.0.1:${morta}`);
    const p = await abrirApp(arquivo, host);
    await p.getByRole('heading', { name: 'Sem conexão com a Kora' }).waitFor();
    await semViolacoes(p);

    // Hold the next command so the start card can be seen before the answer.
    const retidas: Route[] = [];
    await p.route('**/__kora/invocar', (r) => void retidas.push(r));
    await p.getByRole('button', { name: 'Tentar de novo' }).click();
    await p.getByText('Abrindo a Kora…').waitFor();
    await expect.poll(() => retidas.length).toBeGreaterThan(0);
    for (const r of retidas) await r.continue();
    await p.unroute('**/__kora/invocar');
    await p.getByRole('heading', { name: 'Sem conexão com a Kora' }).waitFor();
  });

  it('a 401 returns to sign-in with the data cache gone and theme, zoom and notices kept', async () => {
    const { emu, host } = arquivo.conjunto();
    await semearSessao(emu);
    const p = await abrirApp(arquivo, host);
    await p.locator('[data-guia="lancador"]').waitFor();
    await p.evaluate(() => {
      localStorage.setItem('kora-app:tema', 'escuro');
      localStorage.setItem('kora-app:zoom', '1.1');
      localStorage.setItem('kora-app:avisos', '[]');
      localStorage.setItem('kora-app:boas-vindas', '1');
      localStorage.setItem('kora-app:dados:assinaturas', JSON.stringify({ valor: [], em: 1 }));
    });
    expect((await guardados(p))['kora-app:dados:eu']).toBeTruthy();

    await forcar(emu, {
      metodo: 'GET',
      caminho: '/auth/me',
      status: 401,
      corpo: { error: { code: 'NAO_AUTENTICADO', message: 'Sessão expirada.' } },
    });
    await p.reload();
    await p.getByRole('heading', { name: 'Que bom te ver de novo' }).waitFor();
    await semViolacoes(p);
    const itens = await guardados(p);
    expect(Object.keys(itens).filter((k) => k.startsWith('kora-app:dados:'))).toEqual([]);
    expect(itens).toMatchObject({
      'kora-app:tema': 'escuro',
      'kora-app:zoom': '1.1',
      'kora-app:avisos': '[]',
    });
  });

  it('zoom keys and wheel step the zoom and show the pill for 1.4 s', async () => {
    const { emu, host } = arquivo.conjunto();
    await semearSessao(emu);
    const p = await abrirApp(arquivo, host);
    await p.locator('[data-guia="lancador"]').waitFor();
    const pilula = p.locator('[data-guia="pilula-zoom"]');

    await p.keyboard.press('Control+Equal');
    await expect.poll(() => pilula.textContent()).toBe('Zoom 100% · Ctrl 0 volta ao normal');
    await p.keyboard.press('Control+NumpadAdd');
    await expect.poll(() => pilula.textContent()).toBe('Zoom 110% · Ctrl 0 volta ao normal');
    expect((await guardados(p))['kora-app:zoom']).toBe('1.1');
    await p.keyboard.press('Control+Minus');
    await expect.poll(() => pilula.textContent()).toBe('Zoom 100% · Ctrl 0 volta ao normal');
    await p.keyboard.press('Control+Digit0');
    await expect.poll(() => pilula.textContent()).toBe('Zoom 90%');

    await p.mouse.move(300, 300);
    await p.keyboard.down('Control');
    await p.mouse.wheel(0, -100);
    await p.keyboard.up('Control');
    await expect.poll(() => pilula.textContent()).toBe('Zoom 100% · Ctrl 0 volta ao normal');
    await semViolacoes(p);

    await p.clock.fastForward(1500);
    await expect.poll(() => pilula.count()).toBe(0);
    expect((await guardados(p))['kora-app:zoom']).toBe('1');
  });
});
