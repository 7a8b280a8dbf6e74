import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  contar,
  entrarComAssinaturas,
  esperarComRelogio,
  pedidos,
  porDocumento,
  prepararArquivo,
} from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();

async function esperarTexto(p: Page, texto: string): Promise<void> {
  await esperarComRelogio(p, p.getByText(texto, { exact: true }));
}

describe.skipIf(arquivo.motivo !== null)('bot runtime control and support, end to end', () => {
  it('an offline bot: Ligar until the status says running, then Desligar mesmo', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Verificador');
    const energia = p.locator('[data-guia="energia"]');
    const ligar = energia.getByRole('button', { name: 'Ligar', exact: true });
    await ligar.waitFor();
    expect(await ligar.getAttribute('title')).toBe('Ligar o bot');
    expect(await energia.getByRole('button', { name: 'Desligar' }).isDisabled()).toBe(true);

    await ligar.click();
    await energia.getByRole('button', { name: 'Ligando…' }).waitFor();
    await energia
      .getByText('Ligando o bot… em uns segundos ele aparece online no Discord.')
      .waitFor();
    await esperarTexto(p, 'Bot ligado.');
    expect(await contar(emu, 'POST', '/dashboard/assinaturas/sub-oauth/servidor/iniciar')).toBe(1);
    // The wait read the status more than once before it said running.
    expect(
      await contar(emu, 'GET', '/dashboard/assinaturas/sub-oauth/servidor/status'),
    ).toBeGreaterThan(2);

    const desligar = energia.getByRole('button', { name: 'Desligar', exact: true });
    await expect.poll(() => desligar.isEnabled()).toBe(true);
    await desligar.click();
    await energia.getByRole('button', { name: 'Não' }).waitFor();
    await energia.getByRole('button', { name: 'Desligar mesmo' }).click();
    await energia.getByText('Desligando o bot…').waitFor();
    await esperarTexto(p, 'Bot desligado. Ele não responde no Discord até você ligar de novo.');
    expect(await contar(emu, 'POST', '/dashboard/assinaturas/sub-oauth/servidor/parar')).toBe(1);
    await energia.getByRole('button', { name: 'Ligar', exact: true }).waitFor();
  });

  it('support visits: three lines and one more; Entendi survives a reload; a report is sent', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Kora Robux Store');
    const aviso = p.locator('[data-guia="aviso-suporte"]');
    await aviso.getByText('O suporte da Kora acessou seu bot.').waitFor();
    expect(await aviso.getByRole('listitem').count()).toBe(3);
    expect(await aviso.getByRole('listitem').first().textContent()).toMatch(
      /^Ana \(suporte\) conferiu o token do bot — \d\d\/\d\d às \d\d:\d\d$/,
    );
    await aviso.getByText('e mais 1 nos últimos 30 dias.').waitFor();
    await semViolacoes(p);
    await aviso.getByRole('button', { name: 'Entendi' }).click();
    expect(await aviso.count()).toBe(0);

    await p.reload();
    await p.locator('[data-guia="lancador"]').waitFor();
    const leituras = await contar(emu, 'GET', '/dashboard/assinaturas/sub-robux/suporte');
    await abrirBot(p, 'Kora Robux Store');
    await expect
      .poll(() => contar(emu, 'GET', '/dashboard/assinaturas/sub-robux/suporte'))
      .toBe(leituras + 1);
    expect(await aviso.count()).toBe(0);

    await p.getByRole('button', { name: 'Relatar um problema' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Relatar um problema' });
    await dialogo
      .getByText(
        'Vai direto pra equipe da Kora, com a tela em que você está (Início) e a versão do app.',
      )
      .waitFor();
    const campo = dialogo.getByRole('textbox', { name: 'O que aconteceu' });
    await expect.poll(() => campo.evaluate((c) => c === document.activeElement)).toBe(true);
    await semViolacoes(p);
    const enviar = dialogo.getByRole('button', { name: 'Enviar pra Kora' });
    await campo.fill('  abcd  ');
    expect(await enviar.isDisabled()).toBe(true);
    await campo.fill('  O painel de compra não aparece no canal.  ');
    await enviar.click();
    await dialogo.getByText('Recebemos. A Kora responde pelo Discord.').waitFor();
    await dialogo
      .getByText('Obrigado. Os últimos erros do bot foram junto, não precisa mandar print.')
      .waitFor();
    const [relato] = await pedidos(emu, 'POST', '/dashboard/assinaturas/sub-robux/relatos');
    expect(relato?.status).toBe(200);
    expect(relato?.corpo).toEqual({
      texto: 'O painel de compra não aparece no canal.',
      pagina: 'Início › Início',
      app_versao: '0.8.53',
    });
    await dialogo.getByRole('button', { name: 'Fechar' }).last().click();
    expect(await dialogo.count()).toBe(0);
  });

  it('a team member has no power control; a verification bot marks its undone steps', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Loja da Parceira');
    await p.getByRole('button', { name: 'Relatar um problema' }).waitFor();
    expect(await p.locator('[data-guia="energia"]').count()).toBe(0);
    expect(
      await p.getByRole('button', { name: /^(Ligar|Ligado|Reiniciar|Desligar)$/ }).count(),
    ).toBe(0);
    expect(await contar(emu, 'GET', '/dashboard/assinaturas/sub-equipe/servidor/status')).toBe(0);

    await porDocumento(emu, 'sub-oauth', 'oauth', {
      enabled: false,
      verified_role_id: null,
      client_secret_configurado: true,
      application_id: '1180000000000000104',
      panel_published_at: null,
    });
    await abrirBot(p, 'Verificador');
    const secao = p.locator('[data-guia="secao-verificacao"]');
    await expect.poll(() => secao.textContent()).toContain('!');
    await secao.click();
    for (const [pagina, marcada] of [
      ['verificacao', false],
      ['verificacao-membros', false],
      ['verificacao-painel', true],
      ['verificacao-servidor', false],
      ['verificacao-ajustes', true],
    ] as const) {
      const item = p.locator(`[data-guia="lateral-${pagina}"]`);
      expect(((await item.textContent()) ?? '').includes('!'), pagina).toBe(marcada);
    }
    await abrirPagina(p, 'verificacao-painel');
  });
});
