import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  entrarComoDemo,
  forcar,
  irPela,
  mudarAssinatura,
  pedidos,
  porDocumento,
  prepararArquivo,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();

const PLANO_CONTA = '/dashboard/ia/plano-conta';
const PAGO = 'Já vale pra próxima pergunta da IA.';

async function abrirIa(p: Page): Promise<void> {
  await irPela(p, 'kora ia');
  await p.locator('[data-guia="ia.caixa"]').waitFor();
}

/** Opens a bot in the scope menu ("Falar sobre"). */
async function falarSobre(p: Page, nome: string): Promise<void> {
  await p.locator('.ia-caixa-baixo button[aria-haspopup="menu"]').click();
  const menu = p.getByRole('menu', { name: 'Falar sobre' });
  await menu.waitFor();
  await p.clock.fastForward(400);
  await menu.getByRole('menuitemradio', { name: new RegExp(`^${nome}`) }).click();
}

/** Picks a tile option: its radio is visually hidden, so the tile (its label) takes the click. */
async function escolherTile(dialogo: Locator, nome: RegExp): Promise<void> {
  const radio = dialogo.getByRole('radio', { name: nome });
  const noRotulo = dialogo.page().getByRole('radio', { name: nome });
  await dialogo.locator('label').filter({ has: noRotulo }).click();
  await expect.poll(() => radio.isChecked()).toBe(true);
}

/** The keys of the logged purchases to `caminho`, oldest first. */
async function chaves(emu: Emulador, caminho: string): Promise<(string | undefined)[]> {
  return (await pedidos(emu, 'POST', caminho)).map((r) => r.cabecalhos['Idempotency-Key']);
}

/** The order the payment watch polls (read from the request log), then paid through the control port. */
async function pagarOVigiado(p: Page, emu: Emulador): Promise<void> {
  const lidos = () => pedidos(emu, 'GET', (c) => c.startsWith('/checkout/'));
  const antes = (await lidos()).length;
  await expect
    .poll(
      async () => {
        if ((await lidos()).length > antes) return true;
        await p.clock.runFor(1000);
        return (await lidos()).length > antes;
      },
      { timeout: 30_000, interval: 200 },
    )
    .toBe(true);
  const ultimo = (await lidos()).at(-1)!;
  await emu.controle('POST', '/controle/pagar', {
    order_id: decodeURIComponent(ultimo.caminho.slice('/checkout/'.length)),
  });
}

/** Runs the page clock until the paid step shows. */
async function esperarPago(p: Page): Promise<void> {
  await expect
    .poll(
      async () => {
        await p.clock.runFor(1000);
        return p.getByText(PAGO).isVisible();
      },
      { timeout: 30_000, interval: 200 },
    )
    .toBe(true);
}

describe.skipIf(arquivo.motivo !== null)('AI plans, end to end', () => {
  it('buys the account plan from the badge: a forced 500, a retry under the same key, paid by PIX', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await abrirIa(p);
    const selo = p.locator('[data-guia="ia.selo-plano"]');
    await expect.poll(() => selo.textContent()).toContain('Plano Incluída · upgrade');
    await selo.click();
    const dialogo = p.getByRole('dialog', { name: 'Planos da Kora IA' });
    await dialogo.getByRole('heading', { name: 'Planos da Kora IA' }).waitFor();
    await dialogo.getByText('Melhor valor').waitFor();
    await semViolacoes(p);

    await dialogo.getByRole('button', { name: 'Assinar Básica' }).click();
    await forcar(emu, { metodo: 'POST', caminho: PLANO_CONTA, status: 500 });
    const pagar = dialogo.getByRole('button', { name: /^Gerar PIX de/ });
    await pagar.click();
    await dialogo.getByRole('alert').waitFor();
    await semViolacoes(p);
    await pagar.click();
    await dialogo.locator('[data-guia="pix-passo"]').waitFor();
    const [a, b] = await chaves(emu, PLANO_CONTA);
    expect(a).toBeTruthy();
    expect(b).toBe(a);

    await pagarOVigiado(p, emu);
    await esperarPago(p);
    await dialogo.locator('[data-guia="pix-pago-botao"]', { hasText: 'Fechar' }).click();
    await expect.poll(() => selo.textContent()).toContain('Plano Básica');
  });

  it('a bot from the AI notice: a package paid, another bot with no package options, back to free', async () => {
    // Changed before signing in: the app reads the bots once, at start.
    await mudarAssinatura(arquivo.conjunto().emu, 'sub-vendas', {
      ia_mensagens: { estado: 'acabando', restantes: 10, limite: 100 },
      bot: { motor_ia: 'ia-basica' },
    });
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await abrirIa(p);
    await falarSobre(p, 'Loja Digital');
    await p.getByRole('button', { name: 'Aumentar' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Planos da Kora IA' });
    await dialogo.getByRole('heading', { name: 'Mais mensagens pra Loja Digital' }).waitFor();
    await semViolacoes(p);

    await dialogo.getByRole('button', { name: 'Comprar' }).first().click();
    await dialogo.getByRole('heading', { name: 'Pacote de mensagens' }).waitFor();
    await escolherTile(dialogo, /Atendimento/);
    await dialogo.getByText('Recarga indisponível pra esse bot agora.').waitFor();
    await expect
      .poll(() => dialogo.getByRole('button', { name: 'Gerar PIX' }).isDisabled())
      .toBe(true);
    await escolherTile(dialogo, /Loja Digital/);
    const pagar = dialogo.getByRole('button', { name: /^Gerar PIX de/ });
    await expect.poll(() => pagar.textContent()).toContain('10,99');
    await semViolacoes(p);
    await pagar.click();
    await dialogo.locator('[data-guia="pix-passo"]').waitFor();
    const [recarga] = await pedidos(emu, 'POST', '/dashboard/assinaturas/sub-vendas/ia/recarga');
    expect(recarga?.corpo).toEqual({ valor: 10 });
    await pagarOVigiado(p, emu);
    await esperarPago(p);

    await dialogo.locator('[data-guia="pix-pago-botao"]', { hasText: 'Fechar' }).click();
    await p.getByRole('button', { name: 'Aumentar' }).click();
    await dialogo.getByRole('button', { name: 'Tirar o plano antigo deste bot' }).click();
    await dialogo.getByText('Aplica na hora. O que já foi pago não volta.').waitFor();
    await dialogo.getByRole('button', { name: 'Voltar pro grátis' }).last().click();
    await dialogo.getByText('Plano aplicado.').waitFor();
    const [troca] = await pedidos(emu, 'POST', '/dashboard/assinaturas/sub-vendas/motor-ia/trocar');
    expect(troca?.corpo).toEqual({ motor_slug: 'ia-incluido' });
    expect(troca?.cabecalhos['Idempotency-Key']).toBeTruthy();
  });

  it('asks for a custom plan, then pays a proposal on the bot route without an account purchase', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await abrirIa(p);
    await p.locator('[data-guia="ia.selo-plano"]').click();
    const dialogo = p.getByRole('dialog', { name: 'Planos da Kora IA' });
    await dialogo.getByRole('button', { name: 'Pedir proposta' }).click();
    const pedir = dialogo.getByRole('button', { name: 'Pedir proposta' });
    await dialogo.getByLabel('Nome do bot').fill('Robux Barato');
    await dialogo.getByLabel('Nome do servidor').fill('R');
    expect(await pedir.isDisabled()).toBe(true);
    await dialogo.getByLabel('Nome do servidor').fill('Robux Barato');
    await dialogo.getByRole('radio', { name: '2 mil a 10 mil' }).check();
    await dialogo.getByRole('radio', { name: 'Não sei' }).check();
    await semViolacoes(p);
    await pedir.click();
    await dialogo.getByText('Pedido enviado. A proposta chega aqui e no sininho.').waitFor();
    const [enviado] = await pedidos(emu, 'POST', '/dashboard/ia/planos/pedidos');
    expect(enviado?.corpo).toMatchObject({
      loja: 'Robux Barato',
      membros: 10000,
      online_dia: null,
      mensagens_desejadas: null,
      servidor_link: null,
    });

    await porDocumento(emu, 'conta:conta-1', 'ia-planos-pedidos', {
      itens: [
        {
          id: 'ped-1',
          status: 'proposto',
          loja: 'Robux Barato',
          assinatura_id: 'sub-robux',
          bots: ['sub-robux'],
          rota: 'bot',
          proposta: { mensagens: 30000, preco_brl: 199.9, observacao: null },
        },
      ],
    });
    await dialogo.getByRole('button', { name: 'Voltar' }).click();
    await p.keyboard.press('Escape');
    await p.locator('[data-guia="ia.selo-plano"]').click();
    await dialogo.getByRole('heading', { name: 'Proposta da Kora pra Robux Barato' }).waitFor();
    await dialogo.getByRole('button', { name: 'Aceitar e pagar' }).click();
    await semViolacoes(p);
    await dialogo.getByRole('button', { name: 'Aceitar e gerar PIX' }).click();
    await dialogo.locator('[data-guia="pix-passo"]').waitFor();
    const [troca] = await pedidos(emu, 'POST', '/dashboard/assinaturas/sub-robux/motor-ia/trocar');
    expect(troca?.corpo).toEqual({ motor_slug: 'ia-escala' });
    expect(await pedidos(emu, 'POST', PLANO_CONTA)).toHaveLength(0);
    await pagarOVigiado(p, emu);
    await esperarPago(p);
    await dialogo.getByText('Plano personalizado ativado').waitFor();
  });

  it("a team member's bot shows no purchase control", async () => {
    await mudarAssinatura(arquivo.conjunto().emu, 'sub-equipe', {
      ia_mensagens: { estado: 'acabando', restantes: 5, limite: 100 },
    });
    const { pagina: p } = await entrarComoDemo(arquivo);
    await abrirIa(p);
    await falarSobre(p, 'Loja da Parceira');
    await p.getByRole('button', { name: 'Aumentar' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Planos da Kora IA' });
    await dialogo.getByText('500 mensagens').waitFor();
    expect(await dialogo.getByRole('button', { name: 'Comprar' }).count()).toBe(0);
    expect(await dialogo.getByRole('button', { name: /só pra este bot/ }).count()).toBe(0);
    await semViolacoes(p);
  });
});
