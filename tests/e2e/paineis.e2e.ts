import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  esquecerRequisicoes,
  pedidos,
  prepararArquivo,
  outroAparelho,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();

const CATALOGO = '/dashboard/sub-vendas/kora-store/catalogo';
const REGRAS_VIP = '/dashboard/sub-vendas/kora-store/paineis/painel-vip/regras';
const CATALOGO_MUDOU = 'O catálogo mudou desde que você abriu. Já recarreguei — tente de novo.';

async function abrirPaineis(): Promise<{ emu: Emulador; p: Page }> {
  const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
  await abrirBot(p, 'Loja Digital');
  await abrirPagina(p, 'paineis-loja');
  await p.getByRole('heading', { name: 'Painéis' }).waitFor();
  await p.locator('[data-guia="tile-painel"]').first().waitFor();
  return { emu, p };
}

const janela = (p: Page, nome: string) => p.getByRole('dialog', { name: nome });
const tile = (p: Page, nome: string) => p.locator('[data-guia="tile-painel"]', { hasText: nome });

describe.skipIf(arquivo.motivo !== null)('store panels, end to end', () => {
  it('lists the store panels only, and a one-product panel shows the buy button with its price', async () => {
    const { p } = await abrirPaineis();
    expect(await p.locator('[data-guia="tile-painel"]').count()).toBe(2);
    await tile(p, 'Loja').getByText('No Discord · #vendas').waitFor();
    await tile(p, 'Área VIP').getByText('Não postado').waitFor();
    await tile(p, 'Área VIP').getByText('1 produto', { exact: true }).waitFor();
    await semViolacoes(p);

    await tile(p, 'Área VIP').click();
    const j = janela(p, 'Área VIP');
    // With products the window opens on the message.
    expect(await j.getByRole('tab', { name: 'Mensagem' }).getAttribute('aria-selected')).toBe(
      'true',
    );
    const previa = j.locator('[data-guia="previa-discord"]');
    await previa.getByText(/^Quero ser VIP · R\$\s29,90$/).waitFor();
    expect(await previa.locator('.dc-selecao').count()).toBe(0);
    await semViolacoes(p);

    for (const aba of ['Produtos', 'Opções']) {
      await j.getByRole('tab', { name: aba }).click();
      await j.getByRole('tabpanel').waitFor();
      if (aba === 'Produtos')
        await j.getByRole('button', { name: 'Cargo VIP', exact: true }).waitFor();
      else await j.getByRole('switch', { name: 'Repostar este painel' }).waitFor();
      await semViolacoes(p);
    }
    await p.keyboard.press('Escape');
    expect(await p.getByRole('dialog').count()).toBe(0);
  });

  it('a reorder against another device’s change fails with the catalogue sentence and shows that order', async () => {
    const { emu, p } = await abrirPaineis();
    await tile(p, 'Loja').click();
    const j = janela(p, 'Loja');
    await j.getByRole('tab', { name: 'Produtos' }).click();
    const nomes = () => j.locator('.painel-produto-nome').allInnerTexts();
    await expect
      .poll(nomes)
      .toEqual([
        'Premium 30d',
        'Pacote de Moedas 1000',
        'Gift Card',
        'Chave de Ativação',
        'Suporte Personalizado',
      ]);
    await j
      .locator('.painel-produto', { hasText: 'Suporte Personalizado' })
      .getByText('desativado')
      .waitFor();
    await semViolacoes(p);

    const lido = await outroAparelho<{ version: number }>(emu, 'GET', CATALOGO);
    await outroAparelho(
      emu,
      'PUT',
      '/dashboard/sub-vendas/kora-store/paineis/painel-loja/produtos',
      {
        version: lido.version,
        produtoIds: ['prod-6', 'prod-3', 'prod-5', 'prod-2', 'prod-1'],
      },
    );
    await esquecerRequisicoes(emu);

    await j.getByRole('button', { name: 'Descer Premium 30d' }).click();
    await j.getByText(CATALOGO_MUDOU).waitFor();
    await expect
      .poll(nomes)
      .toEqual([
        'Suporte Personalizado',
        'Chave de Ativação',
        'Gift Card',
        'Pacote de Moedas 1000',
        'Premium 30d',
      ]);
    const escritas = await pedidos(
      emu,
      'PUT',
      '/dashboard/sub-vendas/kora-store/paineis/painel-loja/produtos',
    );
    expect(escritas.map((r) => [r.status, (r.corpo as { version: number }).version])).toEqual([
      [409, lido.version],
    ]);

    // The next move carries the version just read and lands.
    await j.getByRole('button', { name: 'Descer Suporte Personalizado' }).click();
    await j.getByText('Ordem salva.').waitFor();
    await expect
      .poll(nomes)
      .toEqual([
        'Chave de Ativação',
        'Suporte Personalizado',
        'Gift Card',
        'Pacote de Moedas 1000',
        'Premium 30d',
      ]);
  });

  it('posting a panel queues it for the bot and ends "No Discord · #vendas"', async () => {
    const { emu, p } = await abrirPaineis();
    await esquecerRequisicoes(emu);
    await tile(p, 'Área VIP').click();
    const j = janela(p, 'Área VIP');
    const postar = j.getByRole('button', { name: 'Postar no Discord' });
    expect(await postar.isDisabled()).toBe(true);
    await j.getByRole('combobox', { name: 'Canal onde postar' }).selectOption({ label: '#vendas' });
    await postar.click();
    await j.getByText('Postagem enviada pro bot.').waitFor();

    const base = '/dashboard/assinaturas/sub-vendas/paineis/painel-vip';
    const [canal] = await pedidos(emu, 'PATCH', base);
    expect(canal?.corpo).toEqual({ canal_destino_id: '960000000000000002' });
    const [comando] = await pedidos(emu, 'POST', `${base}/comandos`);
    expect(comando?.corpo).toEqual({
      acao: 'publicar',
      parametro: { canal_id: '960000000000000002' },
    });

    // The bot posts on its own: wait for it on the service side, then the list shows
    // it once the screen opens again (it reads the panels afresh on every open).
    await expect
      .poll(
        async () => {
          const lista = await outroAparelho<{ id: string; mensagem_id: string | null }[]>(
            emu,
            'GET',
            '/dashboard/assinaturas/sub-vendas/paineis',
          );
          return lista.find((x) => x.id === 'painel-vip')?.mensagem_id ?? null;
        },
        { timeout: 30_000, interval: 250 },
      )
      .not.toBeNull();
    await p.keyboard.press('Escape');
    await expect.poll(() => p.getByRole('dialog').count()).toBe(0);
    await abrirPagina(p, 'produtos');
    await abrirPagina(p, 'paineis-loja');
    await tile(p, 'Área VIP').getByText('No Discord · #vendas').waitFor();
    await tile(p, 'Área VIP').click();
    await janela(p, 'Área VIP').getByText('No Discord · #vendas').waitFor();
    await janela(p, 'Área VIP').getByRole('button', { name: 'Atualizar no Discord' }).waitFor();
  });

  it('a deadline of 10081 is refused unwritten; an empty one writes null and shows the store value', async () => {
    const { emu, p } = await abrirPaineis();
    await tile(p, 'Área VIP').click();
    const j = janela(p, 'Área VIP');
    await j.getByRole('tab', { name: 'Opções' }).click();
    await j.getByText('mudado').waitFor();
    await j.getByRole('button', { name: 'Avançado' }).click();
    const caixa = j.getByRole('textbox', { name: 'Carrinho parado fecha depois de' });
    expect(await caixa.inputValue()).toBe('45');
    await semViolacoes(p);
    await esquecerRequisicoes(emu);

    await caixa.fill('10081');
    await j.getByRole('button', { name: 'Salvar' }).click();
    await j.getByText('O prazo vai de 1 minuto a 7 dias (10080 minutos).').waitFor();
    expect(await pedidos(emu, 'PATCH', REGRAS_VIP)).toEqual([]);

    await caixa.fill('');
    await j.getByRole('button', { name: 'Salvar' }).click();
    await j.getByText('Volta a seguir o prazo da loja.').waitFor();
    const [escrita] = await pedidos(emu, 'PATCH', REGRAS_VIP);
    const corpo = escrita?.corpo as Record<string, unknown>;
    expect(Object.keys(corpo).sort()).toEqual(['carrinho_expira_min', 'version']);
    expect(corpo.carrinho_expira_min).toBeNull();
    await expect.poll(() => caixa.getAttribute('placeholder')).toBe('30');
    await j.getByText('minutos. Vazio = igual à loja (30).').waitFor();
  });

  it('dialogs and the message editor pass axe; Escape leaves edit mode before closing', async () => {
    const { p } = await abrirPaineis();
    await p.getByRole('button', { name: '+ Novo painel' }).click();
    const novo = p.getByRole('dialog', { name: 'Novo painel' });
    expect(await novo.getByRole('button', { name: 'Criar painel' }).isDisabled()).toBe(true);
    await semViolacoes(p);
    await p.keyboard.press('Escape');

    await p.getByRole('button', { name: 'Opções de todos os painéis' }).click();
    const todos = p.getByRole('dialog', { name: 'Opções de todos os painéis' });
    await todos
      .getByText('Vale pra todos menos: Área VIP. Pra deixar um painel de fora, abra ele › Opções.')
      .waitFor();
    await todos.getByRole('switch', { name: 'Repostar painéis sozinho' }).waitFor();
    await semViolacoes(p);
    await todos.getByRole('button', { name: 'Pronto' }).click();

    await tile(p, 'Loja').click();
    const j = janela(p, 'Loja');
    await j.getByRole('button', { name: '✎ Editar' }).click();
    await j.getByRole('heading', { name: 'Prévia' }).waitFor();
    await semViolacoes(p);
    await p.keyboard.press('Escape');
    await j.getByRole('button', { name: '✎ Editar' }).waitFor();
    expect(await p.getByRole('dialog').count()).toBe(1);

    await j.getByRole('tab', { name: 'Opções' }).click();
    await j.getByRole('button', { name: 'Apagar painel' }).click();
    const confirmar = p.getByRole('dialog', { name: 'Apagar o painel Loja?' });
    await confirmar
      .getByText(
        'A mensagem dele no Discord para de funcionar (apague ela lá também). Os produtos continuam na loja, só saem deste painel. Não dá pra desfazer.',
      )
      .waitFor();
    await semViolacoes(p);
    await p.keyboard.press('Escape');
    expect(await p.getByRole('dialog').count()).toBe(1);
    await p.keyboard.press('Escape');
    expect(await p.getByRole('dialog').count()).toBe(0);
  });
});
