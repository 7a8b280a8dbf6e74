import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  forcar,
  pedidos,
  prepararArquivo,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();

async function abrir(
  nome: string,
  pagina: string,
  titulo: string,
): Promise<{ emu: Emulador; p: Page }> {
  const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
  await abrirBot(p, nome);
  await abrirPagina(p, pagina);
  await p.getByRole('heading', { name: titulo, level: 1 }).waitFor();
  return { emu, p };
}

const passo = (p: Page, id: string) => p.locator(`[data-guia="passo-${id}"]`);

describe.skipIf(arquivo.motivo !== null)('purchase texts and terms, end to end', () => {
  it('store: a part window previews its steps; a cleared field falls back; back to default sends {}', async () => {
    const { emu, p } = await abrir('Loja Digital', 'mensagens', 'Mensagens');
    const tile = p.locator('[data-guia="parte-pos"]');
    await expect.poll(() => tile.textContent()).toContain('2 mensagens · 1 editada');
    await semViolacoes(p);
    await tile.click();
    const janela = p.getByRole('dialog', { name: 'Pós-compra' });
    await janela
      .getByText('Abra uma pra ver; o lápis edita. Vazio = texto padrão.', { exact: false })
      .waitFor();
    await passo(p, 'cancelado').locator('.dobra-cabeca').click();
    await janela.getByText('Carrinho encerrado').waitFor();
    await semViolacoes(p);

    await janela.getByRole('button', { name: 'Editar Carrinho cancelado' }).click();
    await expect.poll(() => passo(p, 'avaliacao').count()).toBe(0);
    const titulo = janela.getByRole('textbox', { name: 'Título do cartão' });
    await titulo.fill('');
    await janela.locator('.passo-editor-previa').getByText('Carrinho cancelado').waitFor();
    await semViolacoes(p);
    await janela.getByRole('button', { name: 'Salvar', exact: true }).click();
    await janela.getByText('Passo salvo. O bot aplica em alguns segundos.').waitFor();
    const salvo = await pedidos(
      emu,
      'PATCH',
      '/dashboard/sub-vendas/kora-store/mensagens/cancelado',
    );
    expect(salvo.map((r) => (r.corpo as { campos: unknown }).campos)).toEqual([
      { corpoTexto: 'Motivo: {motivo}', notaTexto: 'Até a próxima!' },
    ]);

    await janela.getByRole('button', { name: 'Editar Carrinho cancelado' }).click();
    await janela.getByRole('button', { name: 'Voltar ao padrão' }).click();
    await janela.getByText('Passo de volta ao texto padrão.').waitFor();
    const todos = await pedidos(
      emu,
      'PATCH',
      '/dashboard/sub-vendas/kora-store/mensagens/cancelado',
    );
    expect((todos.at(-1)?.corpo as { campos?: unknown } | undefined)?.campos).toEqual({});
    await p.keyboard.press('Escape');
    await janela.waitFor({ state: 'detached' });
    await expect.poll(() => tile.textContent()).toContain('2 mensagens · texto padrão');
  });

  it('store terms: the switch answers "Termos: ligado." and writes termos_ativo', async () => {
    const { emu, p } = await abrir('Loja Digital', 'termos', 'Termos');
    await p.getByRole('switch', { name: 'Termos antes de pagar' }).click();
    await p.getByText('Termos: ligado.').waitFor();
    const puts = await pedidos(emu, 'PUT', '/dashboard/sub-vendas/kora-store/config');
    expect(puts.map((r) => (r.corpo as { termos_ativo?: boolean }).termos_ativo)).toEqual([true]);
    await semViolacoes(p);
  });

  it('Robux terms: switch and text; a forced 409 re-reads and says so', async () => {
    const { emu, p } = await abrir('Kora Robux Store', 'termos', 'Termos');
    const sw = p.getByRole('switch', { name: 'Termos antes de pagar' });
    await sw.click();
    await p.getByText('Termos: ligado.').waitFor();
    await semViolacoes(p);
    // Let the success line fade out first, or its fade may overlap the next contrast check.
    await p.getByText('Termos: ligado.').waitFor({ state: 'detached' });

    await passo(p, 'rbx_termos').locator('.dobra-cabeca').click();
    await p.getByRole('button', { name: 'Editar Termos de compra' }).click();
    // The editor also offers "Voltar pra prévia (sem salvar)": match the save button exactly.
    const editor = p.locator('[data-guia="editor-rbx_termos"]');
    const salvar = editor.getByRole('button', { name: 'Salvar', exact: true });
    await editor.getByRole('textbox', { name: 'Texto dos termos' }).fill('Entrega em até 24h.');
    await semViolacoes(p);
    await forcar(emu, {
      metodo: 'PUT',
      caminho: '/dashboard/sub-robux/kd/termos',
      status: 409,
      corpo: { error: { code: 'VERSAO_DESATUALIZADA', message: 'x' } },
    });
    await salvar.click();
    await p.getByText('Alguém salvou antes de você. Recarreguei — tente de novo.').waitFor();
    await salvar.click();
    await p.getByText('Passo salvo. O bot aplica em alguns segundos.').waitFor();
    const puts = await pedidos(emu, 'PUT', '/dashboard/sub-robux/kd/termos');
    expect((puts.at(-1)?.corpo as { texto?: string } | undefined)?.texto).toBe(
      'Entrega em até 24h.',
    );
  });

  it('ticket-only terms are read-only for a team member', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await emu.controle('POST', '/controle/membro', {
      assinatura: 'sub-tickets',
      conta: 'conta-1',
      dono: 'conta-2',
    });
    await p.reload();
    await abrirBot(p, 'Atendimento');
    await abrirPagina(p, 'termos');
    await p.getByRole('heading', { name: 'Termos', level: 1 }).waitFor();
    const sw = p.getByRole('switch', { name: 'Termos antes de abrir o ticket' });
    await expect.poll(() => sw.isDisabled()).toBe(true);
    await passo(p, 'tk_termos').locator('.dobra-cabeca').click();
    await p.getByText('Termos de atendimento', { exact: false }).first().waitFor();
    expect(await p.getByRole('button', { name: 'Editar Termos de atendimento' }).count()).toBe(0);
    await semViolacoes(p);
  });
});
