/**
 * Store checkout settings against the emulator: the sales switch behind the
 * nobody-can-pay dialog, the applied-version notice, the store deadline,
 * "Entrega" reached from a product, store and Robux coupons, the read-only
 * recovery page and the product card's posting watch.
 */
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  esperarComRelogio,
  esquecerRequisicoes,
  pedidos,
  prepararArquivo,
  requisicoes,
  outroAparelho,
} from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();
const LOJA = '/dashboard/sub-vendas/kora-store';

async function pagina(p: Page, bot: string, id: string): Promise<void> {
  await abrirBot(p, bot);
  await abrirPagina(p, id);
}

describe.skipIf(arquivo.motivo !== null)('store checkout, end to end', () => {
  it('sales back on only through the dialog; the applied-version notice; axe on page and dialog', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await emu.controle('POST', '/controle/bot', { assinatura: 'sub-vendas', modo: 'offline' });
    await pagina(p, 'Loja Digital', 'carrinho');
    const vendas = p.getByRole('switch', { name: 'Vendas ligadas' });
    await expect.poll(() => vendas.getAttribute('aria-checked')).toBe('true');
    await semViolacoes(p);

    await vendas.click();
    await p.getByText('Vendas ligadas: desligado.').waitFor();
    // The bot is offline: the saved version stays ahead of the applied one.
    await p.getByText('Salvo. O bot aplica sozinho quando estiver ligado.').first().waitFor();

    await esquecerRequisicoes(emu);
    await vendas.click();
    const dialogo = p.getByRole('dialog', { name: 'Ninguém vai conseguir pagar' });
    await dialogo.waitFor();
    await semViolacoes(p);
    expect(await pedidos(emu, 'PUT', `${LOJA}/config`)).toHaveLength(0);
    await dialogo.getByRole('button', { name: 'Ligar as vendas assim mesmo' }).click();
    await p.getByText('Vendas ligadas: ligado.').waitFor();
    const [put] = await pedidos(emu, 'PUT', `${LOJA}/config`);
    const corpo = put?.corpo as Record<string, unknown>;
    expect(Object.keys(corpo).sort()).toEqual(['sistema_vendas_ativo', 'version']);
    expect(corpo.sistema_vendas_ativo).toBe(true);
  });

  it('store deadline: empty refused without a write, 10080 saved', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await pagina(p, 'Loja Digital', 'carrinho');
    const caixa = p.getByLabel('Carrinho parado fecha depois de');
    await expect.poll(() => caixa.inputValue()).toBe('30');
    await esquecerRequisicoes(emu);
    await caixa.fill('');
    await p.getByRole('button', { name: 'Salvar prazo' }).click();
    await p.getByText('O prazo vai de 1 minuto a 7 dias (10080 minutos).').waitFor();
    expect(await pedidos(emu, 'PUT', `${LOJA}/config`)).toHaveLength(0);
    await caixa.fill('10080');
    await p.getByRole('button', { name: 'Salvar prazo' }).click();
    await p
      .getByText('Prazo salvo. Vale pra todos os painéis que não têm um prazo próprio.')
      .waitFor();
    const [put] = await pedidos(emu, 'PUT', `${LOJA}/config`);
    expect(put?.corpo).toMatchObject({ carrinho_expira_min_padrao: 10080 });
  });

  it('"Entrega" is reached from a product; a segment writes the panel rule; axe', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await pagina(p, 'Loja Digital', 'produtos');
    await p
      .locator('[data-guia="bloco-produto"]')
      .filter({ hasText: 'Suporte Personalizado' })
      .click();
    const janela = p.getByRole('dialog', { name: 'Suporte Personalizado' });
    await janela.getByRole('tab', { name: 'Estoque e entrega' }).click();
    await janela.getByRole('button', { name: 'Editar a mensagem da equipe' }).click();
    await p.getByRole('heading', { name: 'Entrega' }).waitFor();
    await p.getByText('Depois que o PIX cai · painel Loja').waitFor();
    await semViolacoes(p);
    const secao = p.locator('[data-guia="entrega-painel-painel-loja"]');
    await secao.getByRole('radio', { name: 'Equipe atende no carrinho' }).click();
    await p.getByText('O carrinho vira atendimento com a equipe.').waitFor();
    const [patch] = await pedidos(emu, 'PATCH', `${LOJA}/paineis/painel-loja/regras`);
    expect(patch?.corpo).toMatchObject({ pos_pagamento: 'atendimento' });
  });

  it('store coupons: create, switch and delete bodies; axe on the dialog', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await pagina(p, 'Loja Digital', 'promocoes');
    await p.getByText('BEMVINDO').waitFor();
    await p.getByRole('button', { name: '+ Criar cupom' }).click();
    const d = p.getByRole('dialog', { name: 'Criar cupom' });
    await semViolacoes(p);
    await d.getByLabel('Código').pressSequentially('natal-1');
    expect(await d.getByLabel('Código').inputValue()).toBe('NATAL-1');
    await d.getByRole('textbox', { name: 'Desconto' }).fill('12,5');
    await d.getByLabel('Vale até (vazio = sem validade)').fill('2026-12-31');
    await d.getByRole('button', { name: 'Criar cupom' }).click();
    await p.getByText('Cupom criado.').waitFor();
    const [post] = await pedidos(emu, 'POST', `${LOJA}/cupons`);
    // The request log masks codes: the upper-cased code shows in the row below.
    expect(Object.keys(post?.corpo as object).sort()).toEqual([
      'codigo',
      'limite_usos',
      'primeira_compra',
      'produto_id',
      'tipo',
      'valido_ate',
      'valor',
      'version',
    ]);
    expect(post?.corpo).toMatchObject({
      produto_id: null,
      tipo: 'percentual',
      valor: 13,
      limite_usos: null,
      primeira_compra: false,
      valido_ate: '2026-12-31T23:59:59-03:00',
    });
    await p.locator('[data-guia="cupom-NATAL-1"]').getByText('13% off · loja toda').waitFor();

    await p.getByRole('switch', { name: 'Cupom NATAL-1 ligado' }).click();
    await p.getByText('NATAL-1 desligado.').waitFor();
    const puts = await pedidos(emu, 'PUT', (c) => c.startsWith(`${LOJA}/cupons/`));
    expect(puts[0]?.corpo).toMatchObject({ ativo: false, valor: 13 });

    await p.locator('[data-guia="cupom-NATAL-1"]').getByRole('button', { name: 'Apagar' }).click();
    await p.getByText('NATAL-1 apagado.').waitFor();
    const [apagar] = await pedidos(emu, 'DELETE', (c) => c.startsWith(`${LOJA}/cupons/`));
    expect(apagar?.caminho).toMatch(/\/cupons\/cup-[^/?]+\?version=\d+$/);
    expect(apagar?.status).toBe(200);
  });

  it('a Robux coupon keeps the automatic entries', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await pagina(p, 'Kora Robux Store', 'promocoes');
    await p
      .getByText(
        '2 descontos automáticos (por condição, sem código) seguem valendo; eles são editados no site.',
      )
      .waitFor();
    await p.getByRole('button', { name: '+ Criar cupom' }).click();
    const d = p.getByRole('dialog', { name: 'Criar cupom' });
    await d.getByRole('button', { name: 'Simulador de Pesca' }).click();
    await semViolacoes(p);
    await d.getByLabel('Código').fill('VERAO');
    await d.getByRole('button', { name: 'Criar cupom' }).click();
    await p.getByText('Cupom salvo.').waitFor();
    const [put] = await pedidos(emu, 'PUT', '/dashboard/sub-robux/kd/promocoes/descontos');
    const lista = (
      put?.corpo as { descontos: { id: string; automatico: boolean; codigo: string }[] }
    ).descontos;
    expect(lista.filter((x) => x.automatico).map((x) => x.id)).toEqual([
      'desc-auto-1',
      'desc-auto-2',
    ]);
    // The request log masks codes; the new entry is the last one, limited to the chosen game.
    expect(lista).toHaveLength(4);
    expect(lista.at(-1)).toMatchObject({
      id: '',
      automatico: false,
      jogos: ['Simulador de Pesca'],
      usos: 0,
    });
    await p.getByText('10% off · só Simulador de Pesca').waitFor();
  });

  it('recovery is read-only: clicks send no write; axe', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await pagina(p, 'Loja Digital', 'recuperar');
    await p.getByText('Vendas que voltaram').waitFor();
    await semViolacoes(p);
    await esquecerRequisicoes(emu);
    const form = p.locator('[data-guia="recuperar-form"]');
    await form.getByRole('switch', { name: 'Perguntar antes de cancelar' }).click();
    // Read-only controls: the click lands on the form, which only shakes the notice.
    await form.getByRole('button', { name: '+ Faixa' }).click({ force: true });
    await p.getByText('Prévia · DM do cliente').waitFor({ state: 'detached' });
    await form.getByRole('switch', { name: 'Lembrar por DM' }).click();
    await p.getByText('Prévia · DM do cliente').waitFor();
    expect((await requisicoes(emu)).filter((r) => r.metodo !== 'GET')).toEqual([]);
  });

  it('the product card is posted and watched to "No Discord · #vendas"; offline gives the no-answer text', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await pagina(p, 'Loja Digital', 'produtos');
    await p
      .locator('[data-guia="bloco-produto"]')
      .filter({ hasText: 'Pacote de Moedas 1000' })
      .click();
    const janela = p.getByRole('dialog', { name: 'Pacote de Moedas 1000' });
    await janela.getByRole('tab', { name: 'Mensagem' }).click();
    await janela.getByText('Não postado').waitFor();
    await semViolacoes(p);
    await janela.getByRole('button', { name: 'Postar no Discord' }).click();
    const d = p.getByRole('dialog', { name: 'Postar o produto no Discord' });
    await d.getByLabel('Canal').selectOption('960000000000000002');
    await semViolacoes(p);
    // Held until the sent text is seen (a fast bot would end the watch first).
    await emu.controle('POST', '/controle/bot', { assinatura: 'sub-vendas', modo: 'offline' });
    await d.getByRole('button', { name: 'Postar' }).click();
    await janela.getByText('Pedido enviado: o bot posta o cartão em segundos.').waitFor();
    await emu.controle('POST', '/controle/bot', { assinatura: 'sub-vendas', modo: 'online' });
    await esperarComRelogio(p, janela.getByText('No Discord · #vendas'));
    const [post] = await pedidos(emu, 'POST', `${LOJA}/produtos/prod-2/postagem`);
    expect(post?.corpo).toEqual({ acao: 'postar', canalId: '960000000000000002' });

    await emu.controle('POST', '/controle/bot', { assinatura: 'sub-vendas', modo: 'offline' });
    await janela.getByRole('button', { name: 'Atualizar no Discord' }).click();
    await janela.getByText('postando…').waitFor();
    await esperarComRelogio(p, janela.getByText('O bot ainda não respondeu. Ele está ligado?'));
    // The card editor, once its assembling animation (page clock) is over.
    await janela.locator('[data-guia="editar-mensagem"]').click();
    await janela.getByText('3. Ordem e blocos extras').waitFor();
    await p.clock.runFor(1500);
    await semViolacoes(p);
  });

  it('card save after another device changed that card: the sentence, edits kept; "Atualizar no Discord" then saves, sends and watches', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    // The other device: the service API under its own session.
    const outro = <T>(metodo: string, caminho: string, corpo?: unknown): Promise<T> =>
      outroAparelho<T>(emu, metodo, caminho, corpo);
    type Cat = {
      version: number;
      produtos: { id: string; postagem: { mensagemId: string | null } }[];
    };
    const mensagem = async () =>
      (await outro<Cat>('GET', `${LOJA}/catalogo`)).produtos.find((x) => x.id === 'prod-2')
        ?.postagem.mensagemId ?? null;
    await outro('POST', `${LOJA}/produtos/prod-2/postagem`, {
      acao: 'postar',
      canalId: '960000000000000002',
    });
    await expect.poll(mensagem, { timeout: 15_000 }).not.toBeNull();
    const postada = await mensagem();

    await pagina(p, 'Loja Digital', 'produtos');
    await p
      .locator('[data-guia="bloco-produto"]')
      .filter({ hasText: 'Pacote de Moedas 1000' })
      .click();
    const janela = p.getByRole('dialog', { name: 'Pacote de Moedas 1000' });
    await janela.getByRole('tab', { name: 'Mensagem' }).click();
    await janela.getByText('No Discord · #vendas').waitFor();
    await janela.locator('[data-guia="editar-mensagem"]').click();
    await p.clock.runFor(1500);
    await janela.getByRole('button', { name: '+ Texto' }).click();
    await janela.getByText('Mudou em Mensagem').waitFor();

    const { version } = await outro<Cat>('GET', `${LOJA}/catalogo`);
    await outro('PATCH', `${LOJA}/produtos/prod-2/card`, { version, embedCor: '#123456' });
    await esquecerRequisicoes(emu);
    await janela.getByRole('button', { name: 'Salvar', exact: true }).click();
    await janela
      .getByText('O catálogo mudou desde que você abriu. Já recarreguei — tente de novo.')
      .waitFor();
    // Still editing, with the added block.
    await janela.getByRole('button', { name: 'Tirar bloco' }).first().waitFor();
    expect(await pedidos(emu, 'PATCH', `${LOJA}/produtos/prod-2/card`)).toEqual([]);

    // The bot waits until the in-between states are seen: on a slow machine it could
    // otherwise carry the update out before the page shows them.
    await emu.controle('POST', '/controle/bot', { assinatura: 'sub-vendas', modo: 'offline' });
    await janela.getByRole('button', { name: 'Atualizar no Discord' }).click();
    await janela.getByText('Salvo. O bot atualiza a mensagem em segundos.').waitFor();
    const [patch] = await pedidos(emu, 'PATCH', `${LOJA}/produtos/prod-2/card`);
    expect(patch?.status).toBe(200);
    const card = patch?.corpo as { embedCor: string; blocos: { tipo: string }[] };
    // The other device's colour stays; the added block is saved.
    expect(card.embedCor).toBe('#123456');
    expect(card.blocos.map((b) => b.tipo)).toContain('texto');
    const posts = await pedidos(emu, 'POST', `${LOJA}/produtos/prod-2/postagem`);
    expect(posts.map((r) => r.corpo)).toEqual([{ acao: 'atualizar' }]);
    // The watch outlives the tab's remount after the save.
    await janela.getByText('postando…').waitFor();
    await emu.controle('POST', '/controle/bot', { assinatura: 'sub-vendas', modo: 'online' });
    await esperarComRelogio(p, janela.getByText('No Discord · #vendas'));
    expect(await mensagem()).not.toBe(postada);
  });
});
