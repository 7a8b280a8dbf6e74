import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  contar,
  entrarComoDemo,
  entrarSemBots,
  esperarComRelogio,
  forcar,
  irPela,
  mudarAssinatura,
  noInicio,
  pedidos,
  prepararArquivo,
  type Registro,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();

const moeda = new Intl.NumberFormat('pt-BR', { style: 'currency', currency: 'BRL' });
/** Reais as the app writes them ("R$ 199,00", with its no-break space). */
const brl = (valor: number) => moeda.format(valor);

const FORCADO = 'Resposta forçada pelo emulador.';
const DIA_MS = 86_400_000;
/** Figures and totals count up on animation frames before they settle. */
const ANIMADO = { timeout: 10_000 };

/** Status, `Idempotency-Key` and body of every logged purchase request to `caminho`. */
async function compras(
  emu: Emulador,
  caminho: string,
): Promise<{ status: number; chave: string | undefined; corpo: Registro['corpo'] }[]> {
  return (await pedidos(emu, 'POST', caminho)).map((r) => ({
    status: r.status,
    chave: r.cabecalhos['Idempotency-Key'],
    corpo: r.corpo,
  }));
}

/** The order the page's payment watch is polling (read from the request log). */
async function pedidoVigiado(p: Page, emu: Emulador): Promise<string> {
  const lidos = () => pedidos(emu, 'GET', (c) => c.startsWith('/checkout/'));
  await expect
    .poll(
      async () => {
        if ((await lidos()).length > 0) return true;
        await p.clock.runFor(1000);
        return (await lidos()).length > 0;
      },
      { timeout: 30_000, interval: 200 },
    )
    .toBe(true);
  const ultimo = (await lidos()).at(-1)!;
  return decodeURIComponent(ultimo.caminho.slice('/checkout/'.length));
}

async function pagar(emu: Emulador, orderId: string): Promise<void> {
  await emu.controle('POST', '/controle/pagar', { order_id: orderId });
}

/** Seconds on the countdown line ("Vence em m:ss"). */
async function segundosDaContagem(p: Page): Promise<number> {
  const texto = (await p.locator('[data-guia="pix-contagem"]').textContent()) ?? '';
  const m = /^Vence em (\d+):(\d\d)$/.exec(texto);
  if (!m) throw new Error(`contagem inesperada: ${texto}`);
  return Number(m[1]) * 60 + Number(m[2]);
}

/** The row of a bot on the bots list. */
function linhaDoBot(p: Page, nome: string): Locator {
  return p.locator('[data-guia="bot-linha"]').filter({ hasText: nome });
}

async function abrirBots(p: Page): Promise<void> {
  await irPela(p, 'meus bots');
  await p.getByRole('heading', { name: 'Qual bot?' }).waitFor();
}

describe.skipIf(arquivo.motivo !== null)('billing, end to end', () => {
  it('an account with no bot goes from the launcher to the catalogue', async () => {
    const { pagina: p } = await entrarSemBots(arquivo);
    const dudi = p.locator('[data-guia="app-dozi"]');
    await expect
      .poll(() => dudi.getAttribute('title'))
      .toBe('Kora Dudi — você ainda não tem um bot. Monte o primeiro');
    await dudi.click();

    await p.getByRole('heading', { name: 'Você ainda não tem um bot' }).waitFor();
    await p
      .getByText(
        'Escolha o seu: carrinho, tickets, Robux ou OAuth2. Depois de pago, ele aparece aqui sozinho.',
      )
      .waitFor();
    await semViolacoes(p);

    await p.getByRole('button', { name: 'Escolher um bot' }).click();
    await p.getByRole('heading', { name: 'Dudi que trabalham por você' }).waitFor();
    const assinar = p.locator('.catalogo-cartoes').getByRole('button');
    expect(await assinar.allTextContents()).toEqual([
      'Assinar Bot de Robux',
      'Assinar Bot de Ticket',
      'Assinar Bot de Carrinho',
      'Assinar Bot de Verificação',
    ]);
    await p.getByText('Todo plano vem com a Kora IA Incluída: 100 mensagens por mês.').waitFor();
    await semViolacoes(p);
  });

  it('a yearly rent: terms gate the PIX, retries keep the key, a new period makes one, paid after the countdown', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await irPela(p, 'comprar bot novo');
    await p.getByRole('heading', { name: 'Dudi que trabalham por você' }).waitFor();
    await p.getByRole('radio', { name: 'Anual · Economize 17%' }).click();
    const ticket = p.getByRole('article').filter({ hasText: 'Bot de Ticket' });
    await ticket.getByText(`${brl(199)} cobrado por ano`).waitFor();
    await ticket.getByRole('button', { name: 'Assinar Bot de Ticket' }).click();

    await p.getByRole('heading', { name: 'Assinar um bot' }).waitFor();
    await p.getByRole('textbox', { name: 'Nome do bot' }).fill('Ticket da Loja');
    const anual = p.locator('[data-guia="periodo-anual"]');
    await anual.getByText(`${brl(16.58)} por mês`).waitFor();
    await anual.getByText(`${brl(199)} de uma vez`).waitFor();
    const cartao = p.getByRole('region', { name: 'Seu pedido' });
    await cartao.getByText(`−${brl(39.8)}`).waitFor();
    await expect
      .poll(() => cartao.locator('[data-guia="checkout-total"] strong').textContent(), ANIMADO)
      .toBe(brl(199));

    const gerar = cartao.getByRole('button', { name: `Gerar PIX de ${brl(199)}` });
    expect(await gerar.isDisabled()).toBe(true);
    await cartao.getByRole('checkbox', { name: /Concordo com os Termos de Uso/ }).check();
    expect(await gerar.isEnabled()).toBe(true);
    await semViolacoes(p);

    // Two failures of the same choice: the retry is the same request.
    for (let i = 0; i < 2; i += 1) {
      await forcar(emu, { metodo: 'POST', caminho: '/checkout', status: 500 });
      await gerar.click();
      await cartao.getByRole('alert').filter({ hasText: FORCADO }).waitFor();
      await expect.poll(() => gerar.isEnabled()).toBe(true);
    }
    // Another period is another choice: a key of its own.
    await p.locator('[data-guia="periodo-mensal"]').click();
    const gerarMensal = cartao.getByRole('button', { name: `Gerar PIX de ${brl(19.9)}` });
    await forcar(emu, { metodo: 'POST', caminho: '/checkout', status: 500 });
    await gerarMensal.click();
    await expect.poll(async () => (await compras(emu, '/checkout')).length).toBe(3);
    await expect.poll(() => gerarMensal.isEnabled()).toBe(true);
    // Back to yearly: the old key is not revived.
    await anual.click();
    await gerar.click();

    await cartao.getByRole('img', { name: `QR Code do PIX de ${brl(199)}` }).waitFor();
    const enviadas = await compras(emu, '/checkout');
    expect(enviadas.map((c) => c.status)).toEqual([500, 500, 500, 200]);
    const [k1, k2, k3, k4] = enviadas.map((c) => c.chave);
    expect(k1).toMatch(/^[0-9a-f-]{36}$/);
    expect(k2).toBe(k1);
    expect(new Set([k1, k3, k4]).size).toBe(3);
    const configs = await pedidos(emu, 'POST', '/configurador');
    expect(configs.map((r) => (r.corpo as { periodicidade: string }).periodicidade)).toEqual([
      'anual',
      'anual',
      'mensal',
      'anual',
    ]);
    expect((configs[3]?.corpo as { nome_bot: string }).nome_bot).toBe('Ticket da Loja');

    await cartao.getByText('Esperando o pagamento. A tela muda sozinha quando cair.').waitFor();
    const qr = cartao.getByRole('img', { name: `QR Code do PIX de ${brl(199)}` });
    expect(await qr.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth > 1)).toBe(
      true,
    );
    await semViolacoes(p);

    // The countdown follows the page clock second by second.
    await p.clock.pauseAt((await p.evaluate(() => Date.now())) + 1000);
    const antes = await segundosDaContagem(p);
    expect(antes).toBeGreaterThan(59 * 60);
    expect(antes).toBeLessThanOrEqual(60 * 60);
    await p.clock.runFor(61_000);
    expect(await segundosDaContagem(p)).toBe(antes - 61);

    // At 0:00 the step says it expired, yet the watch goes on: a late payment still lands.
    const pedido = await pedidoVigiado(p, emu);
    await p.clock.fastForward(60 * 60_000);
    await cartao.getByText('Esse PIX venceu. Gere outro, o valor é o mesmo.').waitFor();
    await p.clock.resume();
    await pagar(emu, pedido);
    await esperarComRelogio(p, p.getByRole('heading', { name: 'Bot assinado' }));
    await p
      .getByText(
        'Agora é só colar o token do seu bot em Nome e credenciais e convidar pro servidor.',
      )
      .waitFor();
    await semViolacoes(p);

    await p.getByRole('button', { name: 'Abrir meu bot' }).click();
    await noInicio(p, 'Ticket da Loja');
    await abrirBots(p);
    const linha = linhaDoBot(p, 'Ticket da Loja');
    await linha.getByText('falta colar o token').waitFor();
    expect(await linha.getByText('esperando pagamento').count()).toBe(0);
    expect(await linha.getByRole('button', { name: /Pagar|Renovar/ }).count()).toBe(0);
  });

  it('a team member sees no payment button on a bot they do not own', async () => {
    await mudarAssinatura(arquivo.conjunto().emu, 'sub-equipe', {
      assinatura: {
        status: 'inadimplente',
        proximo_faturamento: new Date(Date.now() - DIA_MS).toISOString(),
      },
    });
    const { pagina: p } = await entrarComoDemo(arquivo);
    await abrirBots(p);

    const equipe = linhaDoBot(p, 'Loja da Parceira');
    await equipe.getByText('vencida', { exact: true }).waitFor();
    await equipe.getByText('sai da lista em 2 dias').waitFor();
    expect(await equipe.getByRole('button', { name: /Pagar|Renovar/ }).count()).toBe(0);
    // The owner's own open bots keep theirs.
    await linhaDoBot(p, 'Bot Novo').getByRole('button', { name: 'Pagar' }).waitFor();
    await linhaDoBot(p, 'Loja Atrasada').getByRole('button', { name: 'Renovar' }).waitFor();
    await semViolacoes(p);
  });

  it('a renewal of 3 months totals 3 × p; choosing 6 months sends a new key; paid, the bot is active', async () => {
    await mudarAssinatura(arquivo.conjunto().emu, 'sub-inadimplente', {
      assinatura: { valor_mensal: 29.9 },
    });
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await abrirBots(p);
    await linhaDoBot(p, 'Loja Atrasada').getByRole('button', { name: 'Renovar' }).click();

    const dialogo = p.getByRole('dialog', { name: 'Reativar o bot' });
    await dialogo.locator('[data-guia="periodo-3"]').click();
    await dialogo.getByText('Renovação · 3 meses').waitFor();
    await dialogo.getByText(`3 × ${brl(29.9)}`).waitFor();
    await expect
      .poll(() => dialogo.locator('[data-guia="checkout-total"] strong').textContent(), ANIMADO)
      .toBe(brl(89.7));
    await dialogo.getByText('A contar do pagamento').waitFor();
    const gerar3 = dialogo.getByRole('button', { name: `Gerar PIX de ${brl(89.7)}` });
    expect(await gerar3.isDisabled()).toBe(true);
    await dialogo.getByRole('checkbox', { name: /Concordo com os Termos de Uso/ }).check();
    await semViolacoes(p);

    const caminho = '/dashboard/assinaturas/sub-inadimplente/renovar';
    await forcar(emu, { metodo: 'POST', caminho, status: 500 });
    await gerar3.click();
    await dialogo.getByRole('alert').filter({ hasText: FORCADO }).waitFor();

    await dialogo.locator('[data-guia="periodo-6"]').click();
    await dialogo.getByRole('button', { name: `Gerar PIX de ${brl(179.4)}` }).click();
    await dialogo.getByText('Esperando o pagamento. A tela muda sozinha quando cair.').waitFor();
    const enviadas = await compras(emu, caminho);
    expect(enviadas.map((c) => [c.status, c.corpo])).toEqual([
      [500, { meses: 3 }],
      [200, { meses: 6 }],
    ]);
    expect(enviadas[0]?.chave).toMatch(/^[0-9a-f-]{36}$/);
    expect(enviadas[1]?.chave).toMatch(/^[0-9a-f-]{36}$/);
    expect(enviadas[1]?.chave).not.toBe(enviadas[0]?.chave);
    await semViolacoes(p);

    await pagar(emu, await pedidoVigiado(p, emu));
    await esperarComRelogio(p, dialogo.getByRole('heading', { name: 'Pagamento confirmado' }));
    await dialogo.getByText('O bot volta a funcionar em instantes.').waitFor();
    const lidas = await contar(emu, 'GET', '/dashboard/assinaturas');
    // The paid step's own "Fechar" (the dialog's × is named the same).
    await dialogo.locator('[data-guia="pix-pago-botao"]', { hasText: 'Fechar' }).click();
    expect(await dialogo.count()).toBe(0);
    await expect.poll(() => contar(emu, 'GET', '/dashboard/assinaturas')).toBeGreaterThan(lidas);
    const linha = linhaDoBot(p, 'Loja Atrasada');
    await linha.getByText('fora do ar').waitFor();
    expect(await linha.getByRole('button', { name: 'Renovar' }).count()).toBe(0);
  });

  it('invoices: the year figures, and "Pagar" shows the PIX until it is paid; every close re-reads', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await irPela(p, 'pagamentos e faturas');
    const tela = p.locator('[data-guia="conta-pagamentos"]');
    const ano = await p.evaluate(() => new Date().getFullYear());
    const figuras = () => tela.locator('.faturas-figura').allTextContents();
    await expect
      .poll(figuras, ANIMADO)
      .toEqual([`${brl(49.9)}pago em ${ano}`, '2pagamentos', '1PIX em aberto']);
    expect(await tela.locator('[data-guia="fatura"] .pilula').allTextContents()).toEqual([
      'esperando PIX',
      'pago',
      'falhou',
      'PIX venceu',
      'reembolsado',
      'pago',
    ]);
    await semViolacoes(p);

    const botaoPagar = tela.getByRole('button', { name: 'Pagar' });
    expect(await botaoPagar.count()).toBe(1);
    const dialogo = p.getByRole('dialog', { name: 'Bot Novo' });

    // Closing with Escape reads the invoices again.
    const leituras = () => contar(emu, 'GET', '/dashboard/faturas');
    let antes = await leituras();
    await botaoPagar.click();
    await dialogo.getByText('O PIX vale por 1 hora.').waitFor();
    await p.keyboard.press('Escape');
    expect(await dialogo.count()).toBe(0);
    await expect.poll(leituras).toBeGreaterThan(antes);

    await botaoPagar.click();
    await dialogo.getByText('O PIX vale por 1 hora.').waitFor();
    await dialogo.getByText('Escolha copia e cola e cole o código.').waitFor();
    expect(await dialogo.getByRole('img').count()).toBe(0);
    await semViolacoes(p);

    await pagar(emu, 'fat-1');
    await esperarComRelogio(p, dialogo.getByRole('heading', { name: 'Pagamento confirmado' }));
    await dialogo.getByText('Já está valendo.').waitFor();
    antes = await leituras();
    // The paid step's own "Fechar" (the dialog's × is named the same).
    await dialogo.locator('[data-guia="pix-pago-botao"]', { hasText: 'Fechar' }).click();
    expect(await dialogo.count()).toBe(0);
    await expect.poll(leituras).toBeGreaterThan(antes);
    await expect
      .poll(figuras, ANIMADO)
      .toEqual([`${brl(89.8)}pago em ${ano}`, '3pagamentos', '0PIX em aberto']);
    expect(await botaoPagar.count()).toBe(0);
  });
});
