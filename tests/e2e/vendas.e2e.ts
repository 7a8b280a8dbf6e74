import { readFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  contar,
  entrarComAssinaturas,
  esperarComRelogio,
  pedidos,
  prepararArquivo,
  ultimoCodigo,
} from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();

async function esperarTexto(p: Page, texto: string): Promise<void> {
  await esperarComRelogio(p, p.getByText(texto, { exact: true }));
}

async function abrirPedidos(p: Page, bot: string, pagina: 'pedidos' | 'carrinhos'): Promise<void> {
  await abrirBot(p, bot);
  await abrirPagina(p, pagina);
  await p.locator('.vendas-tabela').waitFor();
}

async function abrirPedido(p: Page, numero: string): Promise<void> {
  await p.locator('input.vendas-busca').fill(`#${numero}`);
  await p
    .locator(`tr[data-pedido="${numero}"]`)
    .getByRole('button', { name: `#${numero}` })
    .click();
}

describe.skipIf(arquivo.motivo !== null)('orders, customers, reports and logs, end to end', () => {
  it('a Robux refund goes through the e-mailed code, once, under one idempotency key', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirPedidos(p, 'Kora Robux Store', 'pedidos');
    await semViolacoes(p);

    await abrirPedido(p, '1041');
    const pedido = p.getByRole('dialog', { name: 'Pedido #1041' });
    await pedido.getByRole('button', { name: 'Reembolsar' }).click();
    const reembolso = p.getByRole('dialog', { name: 'Reembolsar #1041' });
    await reembolso.getByLabel('Motivo (opcional, fica no histórico)').fill('pediu pra cancelar');
    await semViolacoes(p);
    await reembolso.getByRole('button', { name: 'Reembolsar' }).click();

    const codigo = p.getByRole('dialog', { name: 'Confirme pelo e-mail' });
    await esperarComRelogio(p, codigo);
    const enviado = await ultimoCodigo(emu, 'pedido:reembolsar');
    expect(enviado.purpose).toBe('pedido:reembolsar');
    await codigo.getByLabel('Código de 6 números').fill(enviado.codigo);
    await codigo.getByRole('button', { name: 'Confirmar' }).click();
    await esperarComRelogio(p, pedido.getByText('Pedido #1041 reembolsado.', { exact: true }));

    const posts = await pedidos(emu, 'POST', '/dashboard/sub-robux/kd/comandos');
    expect(posts.map((r) => r.status)).toEqual([428, 200]);
    const chaves = posts.map((r) => r.cabecalhos['Idempotency-Key']);
    expect(chaves[0]).toMatch(/^[0-9a-f-]{36}$/);
    expect(chaves[1]).toBe(chaves[0]);
    expect(posts[1]?.corpo).toEqual({
      acao: 'reembolsar_pedido',
      numero: '1041',
      motivo: 'pediu pra cancelar',
    });
    // The dialog follows the list: the order now reads refunded and offers nothing.
    await pedido.getByText('reembolsado', { exact: true }).waitFor();
    await pedido.getByText('Nada pra fazer nesse pedido agora.').waitFor();
  });

  it('with the bot offline "PIX caiu" reports not answered, sends one command, then frees the button', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirPedidos(p, 'Kora Robux Store', 'pedidos');
    await emu.controle('POST', '/controle/bot', { assinatura: 'sub-robux', modo: 'offline' });
    await abrirPedido(p, '1043');
    const pedido = p.getByRole('dialog', { name: 'Pedido #1043' });
    const pix = pedido.getByRole('button', { name: 'PIX caiu' });
    await pix.click();
    await expect.poll(() => pix.isDisabled()).toBe(true);
    await esperarComRelogio(
      p,
      pedido.getByText(
        'O bot não respondeu ainda — ele está online? A ação segue na fila e acontece quando ele voltar.',
      ),
    );
    expect(await pix.isEnabled()).toBe(true);
    expect(await contar(emu, 'POST', '/dashboard/sub-robux/kd/comandos')).toBe(1);
  });

  it('150 matching orders: 100 rows, the notice, and a 151-line spreadsheet', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await emu.controle('POST', '/controle/venda', {
      assinatura: 'sub-robux',
      tipo: 'robux',
      robux: 777,
      valor: 19.9,
      quantidade: 150,
    });
    await abrirPedidos(p, 'Kora Robux Store', 'pedidos');
    await p.locator('input.vendas-busca').fill('777 robux');
    await p.getByText('Mostrando os 100 mais novos — use a pesquisa.').waitFor();
    expect(await p.locator('.vendas-tabela tbody tr').count()).toBe(100);

    const [baixado] = await Promise.all([
      p.waitForEvent('download'),
      p.getByRole('button', { name: 'Baixar planilha' }).click(),
    ]);
    expect(baixado.suggestedFilename()).toBe('pedidos.csv');
    const texto = readFileSync(await baixado.path(), 'utf8');
    expect(texto.startsWith('\uFEFF"número";"tipo";')).toBe(true);
    const linhas = texto.split('\n');
    expect(linhas).toHaveLength(151);
    expect(linhas[1]).toContain('"777 Robux";"19,9";"entregue"');
  });

  it('a team member sees a paid cart without "Reembolsar"', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirPedidos(p, 'Loja da Parceira', 'carrinhos');
    await semViolacoes(p);
    await abrirPedido(p, '302');
    const carrinho = p.getByRole('dialog', { name: 'Carrinho #302' });
    await carrinho.getByRole('button', { name: 'Bloquear cliente' }).waitFor();
    expect(await carrinho.getByRole('button', { name: 'Reembolsar' }).count()).toBe(0);
  });

  it('a buyer blocked from a cart shows on the customers page already read', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Loja Digital');
    await abrirPagina(p, 'clientes');
    await p.getByText('Ninguém bloqueado.').waitFor();

    await abrirPagina(p, 'carrinhos');
    await p.locator('.vendas-tabela').waitFor();
    await abrirPedido(p, '302');
    const carrinho = p.getByRole('dialog', { name: 'Carrinho #302' });
    await carrinho.getByRole('button', { name: 'Bloquear cliente' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Bloquear comprador3' });
    await semViolacoes(p);
    await dialogo.getByRole('button', { name: 'Bloquear' }).click();
    await carrinho.getByText('comprador3 bloqueado. Desbloqueia em Clientes.').waitFor();
    await carrinho.getByRole('button', { name: 'Fechar' }).first().click();

    await abrirPagina(p, 'clientes');
    await p.getByRole('button', { name: 'Desbloquear' }).waitFor();
    expect(await p.getByText('Ninguém bloqueado.').count()).toBe(0);
  });

  it('customers: block by id for 7 days, see the end date, unblock', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Kora Robux Store');
    await abrirPagina(p, 'clientes');
    await p.getByText('Ninguém bloqueado.').waitFor();
    await semViolacoes(p);

    await p.getByRole('button', { name: 'Bloquear por ID' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Bloquear cliente' });
    const bloquear = dialogo.getByRole('button', { name: 'Bloquear' });
    await dialogo.getByLabel('ID do Discord (17 a 20 números)').fill('1234567890123456');
    expect(await bloquear.isDisabled()).toBe(true);
    await dialogo.getByLabel('ID do Discord (17 a 20 números)').fill('310000000000000777');
    await dialogo.getByRole('radio', { name: '7 dias' }).click();
    await semViolacoes(p);
    await bloquear.click();
    await esperarTexto(p, 'Bloqueado por 7 dias.');
    const [post] = await pedidos(emu, 'POST', '/dashboard/sub-robux/kd/comandos');
    expect(post?.corpo).toEqual({
      acao: 'bloquear_cliente',
      clienteId: '310000000000000777',
      diasBloqueio: 7,
    });
    await p.getByText(/^sem motivo · até \d\d\/\d\d\/\d{4}$/).waitFor();

    await p.getByRole('button', { name: 'Desbloquear' }).click();
    await esperarTexto(p, 'Cliente desbloqueado.');
    await p.getByText('Ninguém bloqueado.').waitFor();
  });

  it('customers: a bare mention is shown by the Roblox name; Enter searches the service', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Kora Robux Store');
    await abrirPagina(p, 'clientes');
    await p.getByText('ID 310000000000000555', { exact: false }).first().waitFor();
    const busca = p.locator('input.vendas-busca');
    await busca.fill('ninguem-assim');
    await p
      .getByText('Ninguém da lista com “ninguem-assim”. Aperte Enter pra procurar em todos.')
      .waitFor();
    await busca.press('Enter');
    await p.getByText('Ninguém com esse nome ou ID comprou aqui.').waitFor();
    expect(await contar(emu, 'GET', '/dashboard/sub-robux/kd/clientes?q=ninguem-assim')).toBe(1);
  });

  it('reports: figures, a chart, and "Barras" survives a reload', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Kora Robux Store');
    await abrirPagina(p, 'relatorios');
    await p.getByRole('group', { name: 'Robux entregues no período' }).waitFor();
    await p.getByText('Mais vendidos').waitFor();
    await semViolacoes(p);
    await p.getByRole('radio', { name: 'Barras' }).click();
    await p.locator('.grafico-barra').first().waitFor();

    await p.reload();
    await abrirBot(p, 'Kora Robux Store');
    await abrirPagina(p, 'relatorios');
    await expect
      .poll(() => p.getByRole('radio', { name: 'Barras' }).getAttribute('aria-checked'))
      .toBe('true');
    await p.locator('.grafico-barra').first().waitFor();
  });

  it('store reports show the daily bars; logs unfold to before/after values', async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Loja Digital');
    await abrirPagina(p, 'relatorios');
    await p.getByRole('img', { name: 'Vendas dos últimos 30 dias' }).waitFor();
    await semViolacoes(p);

    await abrirBot(p, 'Kora Robux Store');
    await abrirPagina(p, 'logs');
    const entrada = p.getByRole('button', { name: /Pedidos · reembolso/ });
    await entrada.waitFor();
    await semViolacoes(p);
    await entrada.click();
    await p.getByText('Reembolso pedido pelo painel (pedido #1048)').first().waitFor();
    await p.locator('.vendas-riscado', { hasText: 'entregue_auto' }).waitFor();
    await p.getByRole('radio', { name: 'Só problemas' }).click();
    await p.getByRole('button', { name: /Entrega · falhou/ }).waitFor();
    expect(await p.getByRole('button', { name: /Pedidos · reembolso/ }).count()).toBe(0);
  });
  it('Robux spend tiers: add one from the role adder, choose accumulate, remove it', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Kora Robux Store');
    await abrirPagina(p, 'cargos');
    const secao = p.locator('section', {
      has: p.getByRole('heading', { name: 'Cargo por gasto' }),
    });
    await secao.getByText('a partir de R$ 100,00').waitFor();
    // Staff chips carry the server role's colour; a role deleted on Discord has none.
    const equipe = p.getByRole('list', { name: 'Cargos da equipe' });
    await expect
      .poll(() => equipe.locator('li', { hasText: '@Cliente' }).getAttribute('style'))
      .toContain('#1298db');
    expect(await equipe.locator('li', { hasText: '@Moderação antiga' }).getAttribute('class')).toBe(
      'vendas-chip',
    );
    // One tier: no accumulate choice.
    expect(await secao.getByRole('radiogroup').count()).toBe(0);

    await secao
      .getByRole('combobox', { name: 'Adicionar faixa de gasto' })
      .selectOption('950000000000000003');
    const dialogo = p.getByRole('dialog', { name: 'Configure o cargo' });
    await dialogo.getByLabel('Gastou a partir de (R$)').fill('1.234,50');
    await dialogo.getByLabel('Nome da faixa').fill('Ouro');
    await semViolacoes(p);
    await dialogo.getByRole('button', { name: 'Adicionar faixa' }).click();
    await esperarTexto(p, 'Faixa adicionada.');
    await secao.getByText('a partir de R$ 1.234,50').waitFor();
    const [put] = await pedidos(emu, 'PUT', '/dashboard/sub-robux/kd/promocoes/cargos');
    expect(put?.corpo).toMatchObject({
      removerCargoAnterior: true,
      avisarNoPrivado: true,
      regras: [
        { id: 'r1', valor: 100 },
        {
          nome: 'Ouro',
          valor: 1234.5,
          cargoId: '950000000000000003',
          cargoNome: 'Equipe',
          beneficio: '',
        },
      ],
    });

    await secao.getByRole('radio', { name: 'Só o cargo mais alto' }).click();
    await secao.getByRole('radio', { name: 'Acumula os cargos' }).click();
    await esperarTexto(p, 'Agora os cargos acumulam.');
    expect(await contar(emu, 'PUT', '/dashboard/sub-robux/kd/promocoes/cargos')).toBe(2);
    await semViolacoes(p);

    await secao.getByRole('button', { name: 'Tirar a faixa de @Equipe' }).click();
    await esperarTexto(p, 'Faixa tirada. Quem já ganhou continua com o cargo.');
    expect(await secao.getByText('a partir de R$ 1.234,50').count()).toBe(0);
    expect(await secao.getByRole('radiogroup').count()).toBe(0);
  });

  it('store spend tiers: add with cents from the role adder, remove with the version', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Loja Digital');
    await abrirPagina(p, 'cargos');
    const secao = p.locator('section', {
      has: p.getByRole('heading', { name: 'Cargo por gasto' }),
    });
    await secao.getByText('a partir de R$ 50,00').waitFor();
    await secao.getByRole('button', { name: 'Tirar a faixa de @Cliente' }).waitFor();

    await secao
      .getByRole('combobox', { name: 'Adicionar faixa de gasto' })
      .selectOption('950000000000000003');
    const dialogo = p.getByRole('dialog', { name: 'Configure o cargo' });
    await dialogo.getByLabel('Gastou a partir de (R$)').fill('19,99');
    await semViolacoes(p);
    await dialogo.getByRole('button', { name: 'Adicionar faixa' }).click();
    await esperarTexto(p, 'Faixa adicionada.');
    const [post] = await pedidos(emu, 'POST', '/dashboard/sub-vendas/kora-store/cargos-gasto');
    expect(post?.corpo).toEqual({
      version: 1,
      nome: 'Faixa',
      valor_minimo_centavos: 1999,
      cargo_id: '950000000000000003',
      ativo: true,
    });
    await secao.getByText('a partir de R$ 19,99').waitFor();

    await secao.getByRole('button', { name: 'Tirar a faixa de @Equipe' }).click();
    await esperarTexto(p, 'Faixa tirada. Quem já ganhou continua com o cargo.');
    const apagados = await pedidos(emu, 'DELETE', (c) =>
      c.startsWith('/dashboard/sub-vendas/kora-store/cargos-gasto/'),
    );
    expect(apagados.map((r) => r.caminho)).toEqual([
      expect.stringMatching(
        /^\/dashboard\/sub-vendas\/kora-store\/cargos-gasto\/faixa-[^/?]+\?version=2$/,
      ),
    ]);
    expect(await secao.getByText('a partir de R$ 19,99').count()).toBe(0);
    await semViolacoes(p);
  });
});
