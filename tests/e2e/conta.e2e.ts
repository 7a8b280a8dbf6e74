import type { Page, Request } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  entrarComoDemo,
  esquecerRequisicoes,
  irPela,
  pedidos,
  prepararArquivo,
  publicarManifesto,
  ultimoCodigo,
  type Registro,
} from './app';
import { semViolacoes, violacoesGraves } from './navegador';
import { historicoDesktop, temToken, type Emulador } from './processos';

const arquivo = prepararArquivo();

const QUINZE_MIN = 15 * 60_000;
const CANCELADA = 'Ação cancelada — nada foi feito.';

function pedidosLogout(emu: Emulador): Promise<Registro[]> {
  return pedidos(emu, 'POST', '/auth/logout');
}

/** Host commands the page sent, in order (the loopback command surface). */
function comandosDaPagina(p: Page): { comando: string; args: Record<string, unknown> }[] {
  const lista: { comando: string; args: Record<string, unknown> }[] = [];
  p.on('request', (r: Request) => {
    if (!r.url().endsWith('/__kora/invocar')) return;
    try {
      lista.push(JSON.parse(r.postData() ?? '') as (typeof lista)[number]);
    } catch {
      // not a command
    }
  });
  return lista;
}

/** Signed in, on Minha conta › Segurança, with "Sair de todos" confirmed: the code dialog is open. */
async function pedirCodigo(): Promise<{ emu: Emulador; p: Page }> {
  const { emu, pagina: p } = await entrarComoDemo(arquivo);
  await irPela(p, 'seguranca e sessoes');
  await p.locator('[data-guia="conta-seguranca"]').waitFor();
  expect(await p.getByRole('tab', { name: 'Segurança' }).getAttribute('aria-selected')).toBe(
    'true',
  );
  await semViolacoes(p);
  await esquecerRequisicoes(emu);
  await p.getByRole('button', { name: 'Sair de todos' }).click();
  await p.getByRole('button', { name: 'Confirmar' }).click();
  const dialogo = p.getByRole('dialog', { name: 'Confirme pelo e-mail' });
  await dialogo
    .getByText(
      'Pra derrubar as outras sessões da sua conta, digite o código de 6 números que a Kora mandou pra d***@demo.koradudi.com.br.',
    )
    .waitFor();
  return { emu, p };
}

/** The code of the account-wide confirmation the emulator last sent. */
async function codigoDaConta(emu: Emulador): Promise<string> {
  const u = await ultimoCodigo(emu);
  expect(u.subscriptionId).toBe('');
  expect(u.purpose).toBe('conta:revogar_sessoes');
  return u.codigo;
}

describe.skipIf(arquivo.motivo !== null)('account screen and step-up, end to end', () => {
  it('"Sair de todos" through the e-mailed code signs out everywhere', async () => {
    const { emu, p } = await pedirCodigo();
    await semViolacoes(p);
    const dialogo = p.getByRole('dialog', { name: 'Confirme pelo e-mail' });
    await dialogo.getByLabel('Código de 6 números').fill(await codigoDaConta(emu));
    await dialogo.getByRole('button', { name: 'Confirmar' }).click();

    await p.getByRole('button', { name: /com Discord/ }).waitFor();
    const logout = await pedidosLogout(emu);
    expect(logout.map((r) => r.status)).toEqual([428, 200]);
    expect(logout[0]?.cabecalhos['X-Step-Up-Token']).toBeUndefined();
    expect(logout[1]?.cabecalhos['X-Step-Up-Token']).toBe('<step-up>');
    expect(temToken()).toBe(false);
  });

  it('cancelling the code leaves the user signed in with the cancelled text', async () => {
    const { emu, p } = await pedirCodigo();
    await p
      .getByRole('dialog', { name: 'Confirme pelo e-mail' })
      .getByRole('button', { name: 'Cancelar' })
      .click();
    expect(await p.getByRole('alert').textContent()).toBe(CANCELADA);
    expect(await p.getByRole('dialog').count()).toBe(0);
    await p.getByRole('button', { name: 'Sair de todos' }).waitFor();
    const logout = await pedidosLogout(emu);
    expect(logout.map((r) => r.status)).toEqual([428]);
    expect(temToken()).toBe(true);
    await p.locator('[data-guia="conta"]').waitFor();
  });

  it('a wrong code keeps the dialog open with the service message', async () => {
    const { emu, p } = await pedirCodigo();
    const certo = await codigoDaConta(emu);
    const errado = certo === '000000' ? '111111' : '000000';
    const dialogo = p.getByRole('dialog', { name: 'Confirme pelo e-mail' });
    await dialogo.getByLabel('Código de 6 números').fill(errado);
    await dialogo.getByRole('button', { name: 'Confirmar' }).click();
    await dialogo.getByText('Código errado. Confira o e-mail e tente de novo.').waitFor();
    expect(await dialogo.getByLabel('Código de 6 números').inputValue()).toBe(errado);
    expect((await pedidosLogout(emu)).map((r) => r.status)).toEqual([428]);
    await dialogo.getByRole('button', { name: 'Cancelar' }).click();
    await p.getByText(CANCELADA).waitFor();
  });

  it('wide screen survives a reload; the theme goes to the host; the changelog opens', async () => {
    const { pagina: p } = await entrarComoDemo(arquivo);
    const comandos = comandosDaPagina(p);
    await irPela(p, 'tema e aparencia');
    const chave = p.getByRole('switch', { name: 'Tela larga' });
    await chave.waitFor();
    await semViolacoes(p);
    await p.getByRole('tab', { name: 'Pagamentos' }).click();
    await p.locator('[data-guia="conta-pagamentos"]').waitFor();
    expect(await violacoesGraves(p)).toEqual([]);
    await p.getByRole('tab', { name: 'Pagamentos' }).press('ArrowRight');
    await chave.waitFor();
    const largo = () => p.evaluate(() => document.documentElement.classList.contains('largo'));
    expect(await largo()).toBe(false);
    await chave.click();
    expect(await largo()).toBe(true);
    expect(await chave.getAttribute('aria-checked')).toBe('true');
    await p.getByRole('button', { name: 'Voltar pra coluna' }).waitFor();

    await p.getByRole('radio', { name: 'Escuro' }).click();
    await expect
      .poll(() => comandos.filter((c) => c.comando === 'definir_tema').map((c) => c.args))
      .toEqual([{ tema: 'escuro' }]);

    await p.reload();
    await p.getByRole('button', { name: 'Voltar pra coluna' }).waitFor();
    expect(await largo()).toBe(true);
    // The stored theme is sent again at start.
    await expect.poll(() => comandos.filter((c) => c.comando === 'definir_tema').length).toBe(2);
    await p.getByRole('button', { name: 'Voltar pra coluna' }).click();
    expect(await largo()).toBe(false);

    await irPela(p, 'seguranca e sessoes');
    await p.getByRole('button', { name: 'ver →', exact: true }).click();
    const dialogo = p.getByRole('dialog', { name: 'Novidades da Kora' });
    await dialogo
      .getByText('Você está na versão 0.8.53. O app se atualiza sozinho quando sai uma nova.')
      .waitFor();
    const escolhida = dialogo.getByRole('option', { selected: true });
    expect(await escolhida.textContent()).toMatch(/^0\.8\.53\d{2} [a-z]{3} \d{4}esta$/);
    await semViolacoes(p);
  });

  it('the update banner offers a newer version; "Depois" puts it off until a newer one', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    const comandos = comandosDaPagina(p);
    const manifesto = (versao: string) =>
      publicarManifesto(emu, {
        version: versao,
        platforms: { 'linux-x86_64': { url: `${emu.origem}/app-pc/pacotes/kora`, signature: 'x' } },
      });
    /** The next 15-minute check, and its answer. */
    const proximaVerificacao = async () => {
      const antes = comandos.filter((c) => c.comando === 'verificar_atualizacao').length;
      const resposta = p.waitForResponse((r) => {
        if (!r.url().endsWith('/__kora/invocar')) return false;
        return r.request().postData()?.includes('verificar_atualizacao') ?? false;
      });
      await p.clock.fastForward(QUINZE_MIN);
      await resposta;
      expect(comandos.filter((c) => c.comando === 'verificar_atualizacao').length).toBe(antes + 1);
    };
    const banner = p.locator('[data-guia="banner-atualizacao"]');

    await manifesto('0.8.54');
    await proximaVerificacao();
    await banner.getByText('Versão 0.8.54 da Kora disponível.').waitFor();
    await banner.getByRole('button', { name: 'Atualizar agora' }).waitFor();
    await semViolacoes(p);
    await banner.getByRole('button', { name: 'Depois' }).click();
    await banner.waitFor({ state: 'detached' });

    await proximaVerificacao();
    expect(await banner.count()).toBe(0);

    await manifesto('0.8.55');
    await proximaVerificacao();
    await banner.getByText('Versão 0.8.55 da Kora disponível.').waitFor();
    // The window was visible all along: no desktop notification was asked for.
    expect(comandos.filter((c) => c.comando === 'notificar')).toEqual([]);

    // Hidden, a new version reaches the desktop once.
    await p.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    });
    await manifesto('0.8.56');
    const corpo = 'A versão 0.8.56 está pronta. Abra a Kora e clique em Atualizar agora.';
    const notificados = () => comandos.filter((c) => c.comando === 'notificar').map((c) => c.args);
    await proximaVerificacao();
    // The page sends it once the check's answer lands; the request event follows.
    await expect.poll(notificados).toEqual([{ titulo: 'Versão nova da Kora', corpo }]);
    await proximaVerificacao();
    expect(notificados()).toEqual([{ titulo: 'Versão nova da Kora', corpo }]);
    await expect.poll(() => historicoDesktop(), { timeout: 10_000 }).toContain(corpo);
  });
});
