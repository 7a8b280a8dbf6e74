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

const arquivo = prepararArquivo();
const COMANDOS = '/dashboard/assinaturas/sub-tickets/tickets/comandos';

describe.skipIf(arquivo.motivo !== null)('tickets, end to end', () => {
  it('lists ticket-panel tickets, reports an unlinked Discord account, charges a PIX', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Atendimento');
    await abrirPagina(p, 'tickets');
    const lista = p.locator('[data-guia="tickets-lista"]');
    await lista.waitFor();
    await p.getByRole('tab', { name: 'Abertos 4' }).waitFor();
    await semViolacoes(p);

    await lista.getByText('ana.clara').click();
    const d = p.getByRole('dialog', { name: '#ticket-41' });
    await d.getByText('ninguém ainda').waitFor();
    await semViolacoes(p);

    await forcar(emu, {
      metodo: 'POST',
      caminho: COMANDOS,
      status: 403,
      corpo: { error: { code: 'DISCORD_NAO_VINCULADO', message: 'Conta sem Discord.' } },
    });
    await d.getByRole('button', { name: 'Assumir' }).click();
    await d
      .getByText('Sua conta da Kora precisa estar ligada ao Discord pra agir em tickets.')
      .waitFor();

    await d.getByRole('button', { name: 'Transferir' }).click();
    const id = d.getByRole('textbox', { name: 'ID do Discord de quem vai atender' });
    await id.fill('12345678901234');
    expect(await d.getByRole('button', { name: 'Transferir' }).last().isDisabled()).toBe(true);

    await d.getByRole('button', { name: 'Gerar PIX' }).first().click();
    expect(await id.count()).toBe(0);
    await d.getByRole('textbox', { name: 'R$' }).fill('10,50');
    await d.getByRole('button', { name: 'Gerar PIX' }).last().click();
    await d.getByText('Pedido enviado: o bot manda o PIX no ticket em segundos.').waitFor();
    const enviados = await pedidos(emu, 'POST', COMANDOS);
    expect(enviados.map((r) => r.corpo)).toEqual([
      { ticket_local_id: 41, acao: 'assumir' },
      { ticket_local_id: 41, acao: 'gerar_pix', parametro: '10,50' },
    ]);
  });

  it('a closed ticket shows its reason and rating; "Números" reads the chosen period', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Atendimento');
    await abrirPagina(p, 'tickets');
    await p.getByRole('tab', { name: 'Fechados 4' }).click();
    await p.getByText('diego').click();
    const d = p.getByRole('dialog', { name: '#ticket-45' });
    await d.getByText('Resolvido: pedido entregue.').first().waitFor();
    await d.getByRole('img', { name: 'Nota 5 de 5' }).waitFor();
    await semViolacoes(p);
    await p.keyboard.press('Escape');
    await d.waitFor({ state: 'hidden' });

    try {
      await abrirPagina(p, 'tickets-numeros');
    } catch {
      // The side bar may re-render under the first click while the bot's reads land.
      await abrirPagina(p, 'tickets-numeros');
    }
    await p.getByRole('heading', { name: /Tickets abertos por dia/ }).waitFor();
    await p.getByText('Quem mais atende').waitFor();
    await semViolacoes(p);
    await p.getByRole('radio', { name: '7 dias' }).click();
    await expect
      .poll(
        async () =>
          (await pedidos(emu, 'GET', (c) => c.includes('/tickets/numeros?dias=7'))).length,
      )
      .toBe(1);
  });
});
