import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  esquecerRequisicoes,
  pedidos,
  porDocumento,
  prepararArquivo,
} from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();

/** The side bar re-renders while the settings load: one more try when the first click lands on a stale entry. */
async function irPara(p: Page, id: string): Promise<void> {
  try {
    await abrirPagina(p, id);
  } catch {
    await abrirPagina(p, id);
  }
}
const OAUTH = '/dashboard/assinaturas/sub-oauth/oauth';

const AJUSTES = {
  enabled: false,
  verified_role_id: '950000000000000001',
  welcome_role_ids: [],
  min_account_age_days: 7,
  client_secret_configurado: false,
  callback_url: 'https://api.koradudi.com.br/oauth/callback',
  verification_url: 'https://koradudi.com.br/verificar/sub-oauth',
  application_id: '1180000000000000104',
  guild_name: 'Comunidade Verificada',
};

describe.skipIf(arquivo.motivo !== null)('verification, end to end', () => {
  it('switching on without the Client Secret opens its step and sends nothing', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await porDocumento(emu, 'sub-oauth', 'oauth', AJUSTES);
    await abrirBot(p, 'Verificador');
    await irPara(p, 'verificacao-ajustes');
    const chave = p.getByRole('switch', { name: 'Verificação ligada' });
    await chave.waitFor();
    await semViolacoes(p);
    await esquecerRequisicoes(emu);
    await chave.click();
    const portao = p.getByRole('dialog', { name: 'Falta o Client Secret' });
    await portao.getByRole('button', { name: 'Agora não' }).waitFor();
    await portao.getByRole('button', { name: 'Ir pra Credenciais' }).waitFor();
    await semViolacoes(p);
    await portao.getByRole('button', { name: 'Agora não' }).click();
    expect(await chave.getAttribute('aria-checked')).toBe('false');
    expect(await p.getByText('Mudanças não salvas').count()).toBe(0);
    expect(await pedidos(emu, 'PUT', OAUTH)).toHaveLength(0);
  });

  it('settings kept across screens, then saved with the body rules', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Verificador');
    await irPara(p, 'verificacao-ajustes');
    await p.getByRole('radio', { name: '30 dias' }).click();
    await p.getByText('Mudanças não salvas').waitFor();
    await irPara(p, 'verificacao-painel');
    await p.getByText('tem mudança não salva').waitFor();
    await irPara(p, 'verificacao-ajustes');
    expect(await p.getByRole('radio', { name: '30 dias' }).isChecked()).toBe(true);
    await p.getByRole('button', { name: 'Salvar' }).click();
    await p.getByText('Verificação salva.').waitFor();
    const [put] = await pedidos(emu, 'PUT', OAUTH);
    expect(put?.corpo).toMatchObject({
      min_account_age_days: 30,
      client_secret_action: 'keep',
      panel_color: null,
      panel_order: ['titulo', 'texto', 'banner', 'botao'],
    });
    expect(await p.getByText('Mudanças não salvas').count()).toBe(0);
  });

  it('fast typing in the members search sends one request', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Verificador');
    await irPara(p, 'verificacao-membros');
    await p.locator('[data-guia="membros-lista"]').waitFor();
    await p.getByText('Página 1 de 3').waitFor();
    await semViolacoes(p);
    await esquecerRequisicoes(emu);
    await p
      .getByRole('searchbox', { name: 'Pesquisar por nome ou ID do Discord' })
      .pressSequentially('luiza', { delay: 40 });
    // The search waits 300 ms after the last key on the page clock.
    await p.clock.runFor(400);
    await expect
      .poll(() => p.locator('[data-guia="membros-lista"] li').count(), { timeout: 20_000 })
      .toBe(1);
    const buscas = await pedidos(
      emu,
      'GET',
      (c) => c.startsWith(`${OAUTH}/membros?`) && c.includes('busca='),
    );
    expect(buscas).toHaveLength(1);
    expect(buscas[0]?.caminho).toContain('busca=luiza');
  });

  it('pull-all with a rate-limited second batch ends with the pause sentence', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await porDocumento(emu, 'sub-oauth', 'oauth', {
      ...AJUSTES,
      enabled: true,
      client_secret_configurado: true,
    });
    await porDocumento(emu, 'sub-oauth', 'oauth-limite', { lote: 2 });
    await abrirBot(p, 'Verificador');
    await irPara(p, 'verificacao-membros');
    await p.locator('[data-guia="membros-lista"]').waitFor();
    await p.getByRole('button', { name: 'Puxar todo mundo' }).click();
    const d = p.getByRole('dialog', { name: 'Puxar todo mundo' });
    await d.getByText('servidor do bot').waitFor();
    await semViolacoes(p);
    await d.getByRole('button', { name: 'Puxar pra Comunidade Verificada' }).click();
    await p
      .getByText(
        /pessoas voltaram, 1 falha e \d+ autorizaç(ão|ões) revogadas?\. O Discord pediu uma pausa: tente de novo daqui a pouco pra continuar\.$/,
      )
      .waitFor();
    const lotes = await pedidos(emu, 'POST', (c) => c.startsWith(`${OAUTH}/restaurar`));
    expect(lotes.map((r) => r.caminho)).toEqual([
      `${OAUTH}/restaurar`,
      `${OAUTH}/restaurar?cursor=50`,
    ]);
  });

  it('delete all needs EXCLUIR, typed any case', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Verificador');
    await irPara(p, 'verificacao-membros');
    await p.locator('[data-guia="membros-lista"]').waitFor();
    await p.getByRole('button', { name: 'Excluir todo mundo' }).click();
    const d = p.getByRole('dialog', { name: 'Excluir todo mundo?' });
    const botao = d.getByRole('button', { name: 'Excluir todo mundo' });
    expect(await botao.isDisabled()).toBe(true);
    await d.getByLabel('Pra confirmar, digite EXCLUIR').fill('  excluir ');
    await semViolacoes(p);
    await botao.click();
    await p
      .getByText('Ninguém se verificou ainda. Publique o painel num canal pra começar.')
      .waitFor();
    const [r] = await pedidos(emu, 'POST', `${OAUTH}/membros/excluir-todos`);
    expect(r?.corpo).toEqual({ confirmar: 'EXCLUIR' });
  });

  it('home and panel show the panel as not yet published, with no axe violation', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Verificador');
    await irPara(p, 'verificacao');
    await p.getByText('O painel ainda não foi publicado').first().waitFor();
    await semViolacoes(p);
    await irPara(p, 'verificacao-painel');
    await p.getByText('ainda não publicado').waitFor();
    await semViolacoes(p);
  });
});
