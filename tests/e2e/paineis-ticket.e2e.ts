import { describe, expect, it } from 'vitest';
import { abrirBot, abrirPagina, entrarComAssinaturas, pedidos, prepararArquivo } from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();
const PAINEIS = '/dashboard/assinaturas/sub-tickets/paineis';

describe.skipIf(arquivo.motivo !== null)('ticket panels, end to end', () => {
  it('creates a panel, is refused without a category, then publishes with the channel', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Atendimento');
    await abrirPagina(p, 'paineis-ticket');
    await p.getByRole('button', { name: '+ Outro painel' }).click();
    const d = p.getByRole('dialog', { name: 'Novo painel de ticket' });
    await d.getByLabel('Nome do painel').fill('Vendas');
    await semViolacoes(p);
    await d.getByRole('button', { name: 'Criar e editar' }).click();
    const editor = p.locator('[data-guia="editor-painel-ticket"]');
    await editor.waitFor();
    await semViolacoes(p);

    // No category on a new panel: the publish button says which step is missing.
    const publicar = editor.getByRole('button', { name: 'Publicar', exact: true });
    await editor.getByRole('combobox', { name: 'Canal do painel' }).selectOption({ index: 1 });
    expect(await publicar.getAttribute('title')).toBe('Escolha a categoria dos tickets no passo 3');
    expect(await publicar.isDisabled()).toBe(true);

    await editor
      .getByRole('combobox', { name: 'Categoria dos tickets' })
      .selectOption({ index: 1 });
    await publicar.click();
    await p.getByText('Publicação enviada pro bot.').waitFor();
    const criados = await pedidos(emu, 'POST', PAINEIS);
    expect(criados[0]?.corpo).toMatchObject({ tipo: 'ticket', nome: 'Vendas' });
    const comandos = await pedidos(
      emu,
      'POST',
      (c) => c.startsWith(`${PAINEIS}/`) && c.endsWith('/comandos'),
    );
    const corpo = comandos[0]?.corpo as { acao?: string; parametro?: { canal_id?: string } };
    expect(corpo.acao).toBe('publicar');
    expect(corpo.parametro?.canal_id).toMatch(/^\d{17,20}$/);
  });
});
