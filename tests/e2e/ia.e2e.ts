import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  contar,
  entrarComoDemo,
  irPela,
  mudarAssinatura,
  pedidos,
  prepararArquivo,
  ultimoCodigo,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();

const STREAM_TODOS = '/dashboard/ia/chat/stream';
const stream = (a: string) => `/dashboard/assinaturas/${a}/ia/chat/stream`;

function controleIa(emu: Emulador, corpo: Record<string, unknown>): Promise<unknown> {
  return emu.controle('POST', '/controle/ia', { final: 'resposta', ...corpo });
}

function soltar(emu: Emulador): Promise<unknown> {
  return emu.controle('POST', '/controle/ia/soltar', {});
}

function streams(emu: Emulador): Promise<number> {
  return contar(emu, 'POST', (c) => c.endsWith('/ia/chat/stream'));
}

async function abrirIa(p: Page): Promise<void> {
  await irPela(p, 'kora ia');
  await p.locator('[data-guia="ia.caixa"]').waitFor();
}

async function perguntar(p: Page, texto: string): Promise<void> {
  const caixa = p.locator('[data-guia="ia.caixa"]');
  await caixa.fill(texto);
  await caixa.press('Enter');
  await p.clock.fastForward(300);
}

/** Runs the page clock until the answer is typed out and shown in full. */
async function esperarResposta(p: Page, texto: string | RegExp): Promise<void> {
  await expect
    .poll(
      async () => {
        await p.clock.fastForward(500);
        return p.locator('.ia-fala-ia').getByText(texto).first().isVisible();
      },
      { timeout: 20_000, interval: 100 },
    )
    .toBe(true);
}

/** Opens a bot in the scope menu ("Falar sobre"). */
async function falarSobre(p: Page, nome: string): Promise<void> {
  await p.locator('.ia-caixa-baixo button[aria-haspopup="menu"]').click();
  const menu = p.getByRole('menu', { name: 'Falar sobre' });
  await menu.waitFor();
  await p.clock.fastForward(400);
  await menu.getByRole('menuitemradio', { name: new RegExp(`^${nome}`) }).click();
}

describe.skipIf(arquivo.motivo !== null)('Kora IA chat, end to end', () => {
  it('a suggestion shows the stages, types the answer, and the conversation survives a reload', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await controleIa(emu, { segurar: true, atraso_ms: 20 });
    await abrirIa(p);
    await p
      .getByRole('heading', { level: 1, name: /^(Bom dia|Boa tarde|Boa noite), dono$/ })
      .waitFor();
    await semViolacoes(p);

    await p.getByRole('button', { name: 'Como foi hoje em todas as lojas?' }).click();
    await p.clock.fastForward(300);
    const espera = p.locator('.ia-espera');
    await expect
      .poll(() => espera.textContent(), { timeout: 10_000 })
      .toContain('Juntando o que achou');
    expect(await p.locator('.ia-ponto.respondendo').count()).toBe(1);
    await p.clock.fastForward(12_000);
    await expect
      .poll(() => espera.textContent())
      .toContain('Juntando o que achou · ainda analisando, já volto');

    await soltar(emu);
    await esperarResposta(p, 'tudo certo');
    const corpo = (await pedidos(emu, 'POST', STREAM_TODOS))[0]?.corpo as Record<string, unknown>;
    expect(corpo.mensagens).toEqual([{ papel: 'dono', texto: 'Como foi hoje em todas as lojas?' }]);
    expect(corpo).toMatchObject({ graficos: true, cartoes: true });
    expect(corpo).not.toHaveProperty('mesmoDesligada');
    await semViolacoes(p);

    await p.reload();
    await abrirIa(p);
    await p
      .getByRole('button', { name: 'Como foi hoje em todas as lojas?', exact: true })
      .first()
      .waitFor();
    await p.locator('.ia-item-abrir').first().click();
    await p.locator('.ia-fala-ia').getByText('tudo certo').waitFor();
  });

  it('two conversations wait at once, the background one is marked; a double Enter sends once', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await controleIa(emu, { segurar: true });
    await abrirIa(p);
    const caixa = p.locator('[data-guia="ia.caixa"]');
    await caixa.fill('Quantos pedidos hoje?');
    await caixa.press('Enter');
    await caixa.press('Enter');
    await p.clock.fastForward(300);
    await expect.poll(() => streams(emu)).toBe(1);

    await p.locator('[data-guia="ia.nova"]').click();
    await perguntar(p, 'Tem ticket aberto?');
    await expect.poll(() => streams(emu)).toBe(2);
    await expect.poll(() => p.locator('.ia-ponto.respondendo').count()).toBe(2);

    await soltar(emu);
    await esperarResposta(p, 'Os tickets abertos agora:');
    // The first conversation answered in the background: marked as news.
    const primeira = p.locator('.ia-item', { hasText: 'Quantos pedidos hoje?' });
    await expect
      .poll(() => primeira.locator('.ia-ponto.nova').count(), { timeout: 10_000 })
      .toBe(1);
    expect(await primeira.locator('.ia-item-abrir').getAttribute('title')).toBe(
      'Quantos pedidos hoje? · resposta nova',
    );
    await primeira.locator('.ia-item-abrir').click();
    await p.locator('.ia-fala-ia').getByText('Tem pedido esperando entrega:').waitFor();
    await expect.poll(() => primeira.locator('.ia-ponto').count()).toBe(0);
    // Cards: the order list counts its total, and "Abrir ↗" leads to the bot.
    await p.locator('.ia-cartao[data-tipo="pedidos"]').getByText('2 de 7').waitFor();
    expect(await streams(emu)).toBe(2);
  });

  it('a refund card goes through the e-mailed code once and stays done', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await abrirIa(p);
    await falarSobre(p, 'Kora Robux Store');
    await perguntar(p, 'Quero reembolsar um pedido');
    await esperarResposta(p, 'Achei o pedido');
    const cartao = p.locator('.ia-acao');
    await cartao.waitFor();
    await cartao.getByRole('button', { name: 'Reembolsar' }).click();
    await cartao.getByText('Vai reembolsar o pedido 1041 na Kora Robux Store.').waitFor();
    await semViolacoes(p);
    await cartao.getByRole('button', { name: 'Sim, reembolsar' }).click();

    const dialogo = p.getByRole('dialog', { name: 'Confirme pelo e-mail' });
    await dialogo.waitFor();
    const codigo = await ultimoCodigo(emu);
    expect(codigo.subscriptionId).toBe('sub-robux');
    await dialogo.getByLabel('Código de 6 números').fill(codigo.codigo);
    await dialogo.getByRole('button', { name: 'Confirmar' }).click();
    await cartao.getByText('Feito').waitFor();
    const fila = await pedidos(emu, 'POST', '/dashboard/sub-robux/kd/comandos');
    expect(fila.map((r) => r.status)).toEqual([428, 200]);
    expect(fila[1]?.corpo).toEqual({ acao: 'reembolsar_pedido', numero: '1041', origem: 'ia' });
    expect(fila[1]?.cabecalhos['Idempotency-Key']).toMatch(/^[0-9a-f-]{36}$/);

    // Another conversation and back: still done, nothing sent again.
    await p.locator('[data-guia="ia.nova"]').click();
    await p.locator('.ia-item-abrir').first().click();
    await p.locator('.ia-acao').getByText('Feito').waitFor();
    expect(await contar(emu, 'POST', '/dashboard/sub-robux/kd/comandos')).toBe(2);
  });

  it('a card 16 minutes old expires without sending', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await abrirIa(p);
    await falarSobre(p, 'Kora Robux Store');
    await perguntar(p, 'Quero reembolsar um pedido');
    await esperarResposta(p, 'Achei o pedido');
    const cartao = p.locator('.ia-acao');
    await cartao.waitFor();
    await p.clock.fastForward(16 * 60_000);
    await cartao.getByRole('button', { name: 'Reembolsar' }).click();
    await cartao.getByRole('button', { name: 'Sim, reembolsar' }).click();
    await cartao.getByText('Esse cartão venceu. Peça de novo pra IA.').waitFor();
    expect(await contar(emu, 'POST', '/dashboard/sub-robux/kd/comandos')).toBe(0);
  });

  it('a bot with its AI off offers "Conversar sem ligar", which asks with mesmoDesligada', async () => {
    // Switched off before sign-in, so the bot list the app caches already says so.
    await mudarAssinatura(arquivo.conjunto().emu, 'sub-vendas', { bot: { ia_enabled: false } });
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await abrirIa(p);
    await falarSobre(p, 'Loja Digital');
    await p.getByRole('heading', { name: 'A IA está desligada na Loja Digital' }).waitFor();
    expect(await p.locator('[data-guia="ia.caixa"]').isDisabled()).toBe(true);
    await p.getByRole('button', { name: 'Conversar sem ligar' }).click();
    await p.getByText('Conversando sem ligar a IA no servidor: só você vê, aqui.').waitFor();
    await perguntar(p, 'Como foi hoje?');
    await esperarResposta(p, 'tudo certo');
    const corpo = (await pedidos(emu, 'POST', stream('sub-vendas')))[0]?.corpo as Record<
      string,
      unknown
    >;
    expect(corpo.mesmoDesligada).toBe(true);
    await p.getByText('conversando sem ligar · Kora Market').waitFor();
  });

  it('out of messages with own keys: "Usar minhas chaves" switches the bot and asks again', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    await emu.controle('POST', '/controle/documento', {
      escopo: 'conta:conta-1',
      chave: 'ia-chaves',
      corpo: { lista: [{ id: 'k1', provedor: 'openai' }], limite: 5, pode_remover: true },
    });
    await abrirIa(p);
    await falarSobre(p, 'Atendimento');
    await mudarAssinatura(emu, 'sub-tickets', {
      ia_mensagens: { estado: 'esgotada', restantes: 0 },
    });
    await perguntar(p, 'Quantos tickets abertos agora?');
    await p
      .getByRole('heading', { name: 'As mensagens de IA deste mês acabaram na Atendimento' })
      .waitFor();
    await p.getByRole('button', { name: 'Usar minhas chaves' }).click();
    await esperarResposta(p, 'Os tickets abertos agora:');
    const patch = await pedidos(emu, 'PATCH', '/dashboard/assinaturas/sub-tickets/personalizar');
    expect(patch.map((r) => r.corpo)).toEqual([{ ia_quando_acabar: 'chaves' }]);
    expect(await contar(emu, 'POST', stream('sub-tickets'))).toBe(2);
  });

  it('a table downloads as a spreadsheet; charts and the scope menu are accessible', async () => {
    const { pagina: p } = await entrarComoDemo(arquivo);
    await abrirIa(p);
    await perguntar(p, 'Me mostra uma tabela das vendas');
    await esperarResposta(p, 'melhor dia');
    const download = p.waitForEvent('download');
    await p.locator('.ia-tabela').getByRole('button', { name: 'Baixar planilha' }).click();
    const arquivoCsv = await download;
    expect(arquivoCsv.suggestedFilename()).toBe('tabela-kora-ia.csv');
    const destino = '/tmp/ia/tabela-kora-ia.csv';
    await arquivoCsv.saveAs(destino);
    const csv = readFileSync(destino, 'utf8');
    expect(csv.split('\n')[0]).toBe('\uFEFF"Dia";"Pedidos";"Valor"');
    expect(csv).toContain('"sex";"18";"R$ 628,20"');

    await perguntar(p, 'Quanto Robux vendi?');
    await esperarResposta(p, /61\.000 Robux/);
    await p.locator('.ia-grafico').getByText('Robux vendidos por dia').first().waitFor();
    await perguntar(p, 'E as vendas em reais?');
    await esperarResposta(p, 'As vendas subiram na semana.');
    await p.locator('.ia-grafico').getByText('Vendas por dia').first().waitFor();
    await semViolacoes(p);

    await p.locator('.ia-caixa-baixo button[aria-haspopup="menu"]').click();
    const menu = p.getByRole('menu', { name: 'Falar sobre' });
    await menu.getByRole('menuitemradio', { name: /^Todos os bots/ }).waitFor();
    await semViolacoes(p);
    await p.keyboard.press('Escape');
    await expect.poll(() => menu.count()).toBe(0);
  });
});
