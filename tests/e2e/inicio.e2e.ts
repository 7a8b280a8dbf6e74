import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { abrirBot, contar, entrarComAssinaturas, prepararArquivo } from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();

const NBSP = '\u00a0';
const reais = (n: number) =>
  new Intl.NumberFormat('pt-BR', { style: 'currency', currency: 'BRL' }).format(n);

/**
 * The figure under a label: its value (read while the page clock moves on, so reads
 * land and the count-up plays out) and its small text.
 */
function figura(p: Page, rotulo: string) {
  const caixa = p.locator('.inicio-figura').filter({
    has: p.locator('.inicio-figura-rotulo', { hasText: rotulo }),
  });
  return {
    valor: async () => {
      await p.clock.runFor(1000);
      return caixa.locator('.inicio-figura-valor').innerText();
    },
    pequeno: () => caixa.locator('.inicio-figura-pequeno').innerText(),
  };
}

/** The "Precisa de você" head, unfolded on request. */
const atencao = (p: Page) => p.locator('[data-guia="inicio-atencao"] .dobra-cabeca');

const linhas = (p: Page, guia: string) => p.locator(`[data-guia="${guia}"] li`);

describe.skipIf(arquivo.motivo !== null)('bot overview, end to end', () => {
  it('Robux owner: run phase, seal, figures, what needs the owner, polls while shown', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Kora Robux Store');

    await expect
      .poll(() => p.locator('[data-guia="inicio-fase"]').innerText())
      .toMatch(/^No ar há 3 h \d+ min$/);
    expect(await p.locator('.inicio-saudacao').innerText()).toMatch(
      /^(Bom dia|Boa tarde|Boa noite), dono_demo$/,
    );
    await p.getByText('5.421 membros', { exact: true }).waitFor();
    expect(await p.locator('[data-guia="inicio-selo"]').innerText()).toBe('Vence em 12 dias');

    // The figures land on what the summary says once the count-up is over.
    const resumo = await p.evaluate(
      () =>
        (
          JSON.parse(localStorage.getItem('kora-app:dados:kd-resumo:sub-robux') ?? 'null') as {
            valor: { valorHoje: number; pedidosHoje: number; percentualAuto: number };
          } | null
        )?.valor,
    );
    expect(resumo).toBeTruthy();
    await expect.poll(() => figura(p, 'Vendido hoje').valor()).toBe(reais(resumo?.valorHoje ?? 0));
    await expect
      .poll(() => figura(p, 'Entrega automática').valor())
      .toBe(`${resumo?.percentualAuto ?? 0}%`);
    expect(await figura(p, 'Robux entregues').pequeno()).toBe('hoje');

    // Folded: count, title and every text; the seed has two orders to deliver (Robux and
    // Game Pass), one to approve, and two with a problem (one of them a group delivery).
    const cabeca = atencao(p);
    expect((await cabeca.innerText()).replace(/\s+/g, ' ').trim()).toBe(
      '3 Precisa de você 2 pedidos aguardando entrega · 1 pedido esperando sua aprovação · 2 pedidos com problema',
    );
    await p
      .getByText('3 vendas voltaram nos últimos 30 dias · R$ 104,70', { exact: true })
      .waitFor();
    expect(await linhas(p, 'inicio-vendas').count()).toBe(5);
    await semViolacoes(p);

    // The order lists are polled every 30 s while shown (the sales watcher reads them
    // only after a new sale, which this seed never makes).
    const robux = () => contar(emu, 'GET', '/dashboard/sub-robux/kd/pedidos?tipo=robux');
    const gamepass = () => contar(emu, 'GET', '/dashboard/sub-robux/kd/pedidos?tipo=gamepass');
    const [r0, g0] = [await robux(), await gamepass()];
    await p.clock.fastForward(30_000);
    await expect.poll(robux).toBe(r0 + 1);
    await expect.poll(gamepass).toBe(g0 + 1);

    // An entry opens the page that fixes it.
    await cabeca.click();
    await p.getByRole('button', { name: /2 pedidos aguardando entrega/ }).click();
    await expect
      .poll(() => p.locator('[data-guia="lateral-pedidos"]').getAttribute('aria-current'))
      .toBe('page');

    // Leaving the bot stops the overview's polls.
    await p.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await p.keyboard.press('Escape');
    await expect.poll(() => p.locator('[data-guia="tela-bot"]').count()).toBe(0);
    const [r1, g1] = [await robux(), await gamepass()];
    await p.clock.fastForward(90_000);
    await p.clock.runFor(1000);
    expect([await robux(), await gamepass()]).toEqual([r1, g1]);
  });

  it('Robux under reduced motion: the figures show their final value at once', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await p.emulateMedia({ reducedMotion: 'reduce' });
    // Every text the "Entrega automática" figure shows, from before the bot opens.
    await p.evaluate(() => {
      const vistos: string[] = [];
      (window as unknown as { vistos: string[] }).vistos = vistos;
      const anotar = () => {
        for (const f of document.querySelectorAll('.inicio-figura')) {
          if (f.querySelector('.inicio-figura-rotulo')?.textContent !== 'Entrega automática')
            continue;
          const t = f.querySelector('.inicio-figura-valor')?.textContent ?? '';
          if (vistos.at(-1) !== t) vistos.push(t);
        }
      };
      new MutationObserver(anotar).observe(document.body, {
        subtree: true,
        childList: true,
        characterData: true,
      });
    });
    await abrirBot(p, 'Kora Robux Store');
    const valor = figura(p, 'Entrega automática').valor;
    await expect.poll(valor).not.toBe('—');
    const percentual = await p.evaluate(
      () =>
        (
          JSON.parse(localStorage.getItem('kora-app:dados:kd-resumo:sub-robux') ?? 'null') as {
            valor: { percentualAuto: number };
          } | null
        )?.valor.percentualAuto,
    );
    // The seed delivers most orders by itself: well above 0.
    expect(percentual).toBeGreaterThan(0);
    expect(await valor()).toBe(`${percentual}%`);
    await p.clock.runFor(2000);
    const vistos = await p.evaluate(() => (window as unknown as { vistos: string[] }).vistos);
    expect(vistos.filter((v) => v !== '—')).toEqual([`${percentual}%`]);
  });

  it('store: nobody can pay, the sold-out product, a failed refund, ticket médio', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Loja Digital');
    // Paid today: 19,90 and 9,90.
    await expect.poll(() => figura(p, 'Vendido hoje').valor()).toBe(`R$${NBSP}29,80`);
    expect(await figura(p, 'Vendido hoje').pequeno()).toBe('2 vendas pagas');
    await expect.poll(() => figura(p, 'Ticket médio').valor()).toBe(`R$${NBSP}14,90`);
    await expect.poll(() => figura(p, 'Carrinhos abertos').valor()).toBe('4');
    expect(await figura(p, 'Carrinhos abertos').pequeno()).toBe('1 esperando PIX');

    const cabeca = atencao(p);
    await expect
      .poll(async () => (await cabeca.innerText()).replace(/\s+/g, ' ').trim())
      .toBe('3 Precisa de você Ninguém consegue pagar · 1 produto esgotado · 1 reembolso falhou');
    await p.getByText('1 venda voltou nos últimos 30 dias · R$ 19,90', { exact: true }).waitFor();
    // The latest five of the seeded sales.
    expect(await linhas(p, 'inicio-vendas').allInnerTexts()).toHaveLength(5);
    expect(
      await linhas(p, 'inicio-vendas').first().locator('.inicio-linha-titulo').innerText(),
    ).toBe('Conta Premium 30 dias');
    await cabeca.click();
    await p.getByText('ninguém consegue comprar, reponha em Produtos').waitFor();
    await semViolacoes(p);
  });

  it('verification-only: members, the unpublished panel, the latest verifications', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Verificador');
    await expect.poll(() => figura(p, 'Membros protegidos').valor()).toBe('122');
    await expect.poll(() => figura(p, 'Saíram').valor()).toBe('8');
    expect(await figura(p, 'Verificaram').pequeno()).toBe('nos últimos 7 dias');
    await expect
      .poll(async () => (await atencao(p).innerText()).replace(/\s+/g, ' ').trim())
      .toBe('2 Precisa de você O bot está fora do ar · O painel ainda não foi publicado');

    const membros = linhas(p, 'inicio-verificados');
    await expect.poll(() => membros.count()).toBe(5);
    const textos = await membros.allInnerTexts();
    expect(textos[0]).toMatch(/^M\nmarina\.silva\nverificou há 20 min\nprotegido$/);
    expect(textos[2]).toMatch(/\nsaiu$/);
    expect(textos[3]).toMatch(/^\?\nUsuário do Discord\n/);
    expect(await p.locator('.inicio-atalho').allInnerTexts()).toEqual([
      'Painel de verificação',
      'Membros',
      'Ajustes',
      'Perfil do bot',
    ]);
    await semViolacoes(p);
  });

  it('team member: no seal, no status read, "No ar" without a duration', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Loja da Parceira');
    await p.locator('.inicio-figura').first().waitFor();
    expect(await p.locator('[data-guia="inicio-fase"]').innerText()).toBe('No ar');
    expect(await p.locator('[data-guia="inicio-selo"]').count()).toBe(0);
    await p.clock.fastForward(30_000);
    expect(await contar(emu, 'GET', '/dashboard/assinaturas/sub-equipe/servidor/status')).toBe(0);
    await semViolacoes(p);
  });
});
