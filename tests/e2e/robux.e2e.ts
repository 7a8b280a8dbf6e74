import { createHash } from 'node:crypto';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  esperarComRelogio,
  forcar,
  pedidos,
  porDocumento,
  prepararArquivo,
  requisicoes,
  ultimoCodigo,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();
const CANCELADA = 'Ação cancelada — nada foi feito.';
const KD = '/dashboard/sub-robux/kd';

async function esperarTexto(p: Page, texto: string): Promise<void> {
  await esperarComRelogio(p, p.getByText(texto, { exact: true }));
}

async function abrir(id: string, bot = 'Kora Robux Store') {
  const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
  await abrirBot(p, bot);
  await abrirPagina(p, id);
  return { emu, p };
}

/** Types the e-mailed code into the step-up dialog and confirms. */
async function confirmarCodigo(p: Page, emu: Emulador, purpose: string): Promise<void> {
  const dialogo = p.getByRole('dialog', { name: 'Confirme pelo e-mail' });
  await dialogo.getByLabel('Código de 6 números').waitFor();
  const u = await ultimoCodigo(emu, purpose);
  expect(u.purpose).toBe(purpose);
  await dialogo.getByLabel('Código de 6 números').fill(u.codigo);
  await dialogo.getByRole('button', { name: 'Confirmar' }).click();
}

describe.skipIf(arquivo.motivo !== null)('Robux selling set-up, end to end', () => {
  it('prices and limits: typed pt-BR, a cancelled group code, a 409', async () => {
    const { emu, p } = await abrir('preco');
    const preco = p.getByLabel('Preço de 1.000 Robux (R$)');
    await expect.poll(() => preco.inputValue()).toBe('34.9');
    await semViolacoes(p);
    await preco.fill('35,5');
    await p.getByLabel('Compra mínima (Robux)').fill('1.000');
    await p.getByLabel('Carrinhos abertos por cliente (Robux)').fill('');
    await p.getByLabel('Por dia (Robux)').fill('500');
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();

    const dialogo = p.getByRole('dialog', { name: 'Confirme pelo e-mail' });
    await dialogo.getByRole('button', { name: 'Cancelar' }).click();
    await esperarTexto(p, `Preço e limites salvos, mas os limites do grupo não: ${CANCELADA}`);
    const [patch] = await pedidos(emu, 'PATCH', `${KD}/settings`);
    expect(patch?.corpo).toMatchObject({
      precoPorMil: 35.5,
      robuxMin: 1000,
      maxCarrinhosPorCliente: 0,
    });
    // The typed group limit stays for another try; the cleared box shows "sem limite".
    expect(await p.getByLabel('Por dia (Robux)').inputValue()).toBe('500');
    expect(
      await p.getByLabel('Carrinhos abertos por cliente (Robux)').getAttribute('placeholder'),
    ).toBe('sem limite');
    const [grupo] = await pedidos(emu, 'PATCH', `${KD}/grupo`);
    expect(grupo?.status).toBe(428);

    // Someone else saves first: the boxes refill with what is stored.
    await porDocumento(emu, 'sub-robux', 'kd-settings', {
      ...(patch?.corpo as object),
      version: undefined,
      precoPorMil: 41,
    });
    await p.getByLabel('Por dia (Robux)').fill('100000');
    await preco.fill('36');
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    await esperarTexto(
      p,
      'Alguém salvou antes de você. Os valores novos já estão na tela — confira e salve de novo.',
    );
    await expect.poll(() => preco.inputValue()).toBe('41');
  });

  it('un-pausing a bot nobody can pay asks first, then saves anyway', async () => {
    const { emu } = arquivo.conjunto();
    await porDocumento(emu, 'sub-robux', 'kd-pagamento', {
      bancoAtivo: null,
      bancos: [{ id: 'efi', nome: 'Efí', configurado: false, temCertificado: false, campos: [] }],
    });
    const { p } = await abrir('pausa');
    const interruptor = p.getByRole('switch', { name: 'Pausar Robux' });
    await interruptor.waitFor();
    // Pausing never asks.
    await interruptor.click();
    await p.getByLabel('Aviso pro cliente enquanto estiver pausado').fill('voltamos às 18h');
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    await esperarTexto(p, 'Pronto. O bot aplica em alguns segundos.');

    await interruptor.click();
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    const dialogo = p.getByRole('dialog', { name: 'Ninguém vai conseguir pagar' });
    await dialogo
      .getByText(
        'Este bot ainda não tem banco ligado nem PIX manual. O cliente abre o carrinho, mas trava na hora de pagar.',
      )
      .waitFor();
    await semViolacoes(p);
    expect((await pedidos(emu, 'PATCH', `${KD}/settings`)).length).toBe(1);
    await dialogo.getByRole('button', { name: 'Reabrir a loja assim mesmo' }).click();
    await esperarTexto(p, 'Pronto. O bot aplica em alguns segundos.');
    const gravados = await pedidos(emu, 'PATCH', `${KD}/settings`);
    expect(gravados.at(-1)?.corpo).toMatchObject({
      pausaRobux: false,
      pausaMotivo: 'voltamos às 18h',
    });
  });

  it('Efí through the code, a failed test kept in the row, then no bank receives', async () => {
    const { emu, p } = await abrir('pagamento');
    await p.locator('[data-guia="banco-efi"]').click();
    const efi = p.getByRole('dialog', { name: 'Efí' });
    await efi.getByLabel('Client ID').fill('id-da-loja');
    await efi.getByLabel('Client secret').fill('segredo-da-loja');
    expect(await efi.getByLabel('Client secret').getAttribute('type')).toBe('password');
    await efi.locator('input[type="file"]').setInputFiles({
      name: 'producao.p12',
      mimeType: 'application/x-pkcs12',
      buffer: Buffer.from('certificado de teste'),
    });
    await efi.getByRole('button', { name: 'producao.p12' }).waitFor();
    await semViolacoes(p);
    await efi.getByRole('button', { name: 'Salvar' }).click();
    await confirmarCodigo(p, emu, 'pagamento:destino');
    await esperarTexto(p, 'Efí salvo. Clique em Testar pra conferir com o banco.');
    const salvos = await pedidos(emu, 'PUT', `${KD}/pagamento/efi`);
    expect(salvos.map((r) => r.status)).toEqual([428, 200]);
    // The log shows that secrets went, never what.
    expect(salvos[1]?.corpo).toMatchObject({
      credenciais: '<oculto>',
      certificadoBase64: '<oculto>',
    });

    await forcar(emu, {
      metodo: 'POST',
      caminho: `${KD}/pagamento/efi/testar`,
      status: 200,
      corpo: { data: { ok: false, mensagem: 'Certificado recusado' } },
    });
    await p.locator('[data-guia="banco-efi"]').click();
    await efi.getByRole('button', { name: 'Testar' }).click();
    await efi.getByText('Efí: Certificado recusado', { exact: true }).waitFor();
    // Nothing typed earlier is back in the boxes.
    expect(await efi.getByLabel('Client ID').inputValue()).toBe('');
    await efi.getByRole('button', { name: 'Cancelar' }).click();
    await p
      .locator('[data-guia="banco-efi"]')
      .getByText('credencial salva · teste falhou: Certificado recusado')
      .waitFor();

    await p.locator('[data-guia="banco-mercadopago"]').click();
    const mp = p.getByRole('dialog', { name: 'Mercado Pago' });
    await mp.getByRole('button', { name: 'Parar de receber por aqui' }).click();
    await confirmarCodigo(p, emu, 'pagamento:destino');
    await esperarTexto(p, 'Nenhum banco ativo: as vendas por banco ficam bloqueadas.');
    const ativo = await pedidos(emu, 'PUT', `${KD}/pagamento/ativo`);
    expect(ativo.at(-1)?.corpo).toMatchObject({ bancoId: null });
  });

  it('a team member sees the banks but cannot open them', async () => {
    const { emu, p } = await abrir('pagamento', 'Loja da Parceira');
    await p.getByText('Só o dono do bot mexe em banco — é pra onde o dinheiro vai.').waitFor();
    await p.locator('[data-guia="banco-efi"]').waitFor();
    expect(await p.locator('[data-guia="bancos"] button').count()).toBe(0);
    await semViolacoes(p);
    expect(await pedidos(emu, 'PUT', (c) => c.includes('/pagamento'))).toEqual([]);
  });

  it('connecting the stock account: 49 characters are not enough, the cookie leaves no trace', async () => {
    const { emu, p } = await abrir('bypass');
    await p.getByText('Kora Bypass operando').waitFor();
    await p.getByRole('button', { name: 'Trocar conta' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Conectar conta Roblox' });
    const caixa = dialogo.getByLabel('Cookie .ROBLOSECURITY');
    expect(await caixa.getAttribute('type')).toBe('password');
    await caixa.fill(`  ${'x'.repeat(49)}  `);
    expect(await dialogo.getByRole('button', { name: 'Conectar' }).isDisabled()).toBe(true);
    await semViolacoes(p);

    const cookie = `_|WARNING:-marcador-${'m'.repeat(60)}`;
    await caixa.fill(` ${cookie} `);
    await dialogo.getByRole('button', { name: 'Conectar' }).click();
    await p.getByRole('dialog', { name: 'Confirme pelo e-mail' }).waitFor();
    const u = await ultimoCodigo(emu);
    expect(u.purpose).toBe('roblox:trocar_cookie');
    expect(u.contextHash).toBe(createHash('sha256').update(`cookie:${cookie}`).digest('hex'));
    await confirmarCodigo(p, emu, 'roblox:trocar_cookie');
    await esperarTexto(p, 'Conta conectada. O bot já confere o saldo.');

    const tudo = JSON.stringify(await requisicoes(emu));
    expect(tudo).not.toContain('marcador');
    const guardado = await p.evaluate(() => JSON.stringify({ ...localStorage }));
    expect(guardado).not.toContain('marcador');
  });

  it('asking an offline bot for its groups ends with the runner text', async () => {
    const { emu } = arquivo.conjunto();
    await emu.controle('POST', '/controle/bot', { assinatura: 'sub-robux', modo: 'offline' });
    const { p } = await abrir('bypass');
    const buscar = p.getByRole('button', { name: 'Buscar grupos da conta' });
    // The silent request of the opening ends first, saying nothing.
    await esperarComRelogio(p, buscar.and(p.locator(':enabled')));
    await buscar.click();
    await p.getByRole('button', { name: 'Buscando…' }).waitFor();
    await esperarTexto(
      p,
      'O bot não respondeu ainda — ele está online? A ação segue na fila e acontece quando ele voltar.',
    );
  });

  it('Game Pass: a pass price, a game off the showcase, a game deleted', async () => {
    const { emu, p } = await abrir('gamepass');
    await p.getByRole('button', { name: /Simulador de Pesca/ }).click();
    await p.getByLabel('Preço (R$)').nth(1).fill('12,5');
    await p.getByRole('button', { name: 'Salvar jogo', exact: true }).click();
    await esperarTexto(p, 'Simulador de Pesca salvo.');
    const [put] = await pedidos(emu, 'PUT', `${KD}/loja/jogos/jogo-pesca`);
    expect(put?.corpo).toMatchObject({
      nome: 'Simulador de Pesca',
      passes: [{ nome: 'Passe VIP' }, { nome: 'Vara Dourada', precoBrl: 12.5 }],
    });
    await semViolacoes(p);

    await p.getByRole('switch', { name: 'Corrida Turbo à venda' }).click();
    await esperarTexto(p, 'Corrida Turbo saiu da vitrine.');

    await p.getByRole('button', { name: /Castelo Assombrado/ }).click();
    await p.getByRole('button', { name: 'Excluir jogo' }).click();
    await p.getByRole('button', { name: 'Excluir de vez' }).click();
    await esperarTexto(p, 'Castelo Assombrado saiu do catálogo.');
    const [apagado] = await pedidos(emu, 'DELETE', (c) =>
      c.startsWith(`${KD}/loja/jogos/jogo-castelo`),
    );
    expect(apagado?.caminho).toMatch(/\?version=\d+$/);
    expect(apagado?.status).toBe(200);

    await p.getByRole('button', { name: '+ Adicionar jogo' }).click();
    const novo = p.getByRole('dialog', { name: 'Adicionar jogo' });
    await novo.getByLabel('Nome do jogo').fill('corrida turbo');
    await novo.getByText('Já tem um jogo com esse nome.').waitFor();
    await semViolacoes(p);
  });
});
