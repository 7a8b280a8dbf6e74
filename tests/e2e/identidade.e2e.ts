import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  mudarAssinatura,
  pedidos,
  porDocumento,
  prepararArquivo,
  requisicoes,
  ultimoCodigo,
} from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();
const BASE = '/dashboard/assinaturas/sub-vendas';
const TOKEN = `${'M'.repeat(24)}.Gx_-1a.${'z'.repeat(30)}`;
const PNG = Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), Buffer.alloc(64)]);

async function naLoja(): Promise<{
  emu: Awaited<ReturnType<typeof entrarComAssinaturas>>['emu'];
  p: Page;
}> {
  const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
  await abrirBot(p, 'Loja Digital');
  return { emu, p };
}

describe.skipIf(arquivo.motivo !== null)('bot identity and administration, end to end', () => {
  it('credentials: rename, token, unlink and a two-server check', async () => {
    const { emu, p } = await naLoja();
    await abrirPagina(p, 'credenciais');
    await p.getByText('Token configurado — ele nunca é mostrado de volta.').waitFor();
    await semViolacoes(p);

    await p.getByLabel('Nome do bot').fill('  Loja Nova ');
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    await p.getByText('Nome salvo.').waitFor();

    await p.getByRole('button', { name: 'Trocar' }).click();
    const campo = p.getByPlaceholder('Cole o token aqui');
    expect(await campo.getAttribute('type')).toBe('password');
    await campo.fill(TOKEN.slice(0, 49));
    await p.getByText('Isso não parece um token de bot do Discord.').waitFor();
    expect(await p.getByRole('button', { name: 'Salvar token' }).isDisabled()).toBe(true);
    await campo.fill(TOKEN);
    await p.getByRole('button', { name: 'Salvar token' }).click();
    await p.getByText('Token salvo. O bot liga com ele em instantes.').waitFor();
    const [token] = await pedidos(emu, 'PATCH', `${BASE}/token`);
    expect(token?.corpo).toEqual({ bot_token: '<oculto>' });
    expect(await p.evaluate(() => JSON.stringify({ ...localStorage }))).not.toContain(TOKEN);
    expect(await p.content()).not.toContain(TOKEN);

    await p.getByRole('button', { name: 'Desvincular' }).click();
    const confirmar = p.getByRole('dialog', { name: 'Desvincular o servidor?' });
    await confirmar.waitFor();
    await semViolacoes(p);
    await confirmar.getByRole('button', { name: 'Tirar o bot de lá' }).click();
    await p.getByText('O bot saiu do servidor.').waitFor();
    await p.getByText('Nenhum servidor vinculado').waitFor();

    await porDocumento(emu, 'sub-vendas', 'identidade-servidores', {
      guilds: [
        { id: '900000000000000201', name: 'Loja A' },
        { id: '900000000000000202', name: null },
      ],
    });
    await p.getByRole('button', { name: 'Já adicionei — verificar agora' }).click();
    await p.getByText('O bot está em mais de um servidor — qual é o da loja?').waitFor();
    await semViolacoes(p);
    await p
      .getByRole('button', { name: 'Usar este: Servidor sem nome (900000000000000202)' })
      .click();
    await p.getByText('Servidor conferido com o Discord.').waitFor();
    await p.getByText('900000000000000202', { exact: true }).waitFor();
    const checagens = await pedidos(emu, 'POST', `${BASE}/servidor/sincronizar`);
    expect(checagens.map((r) => r.status)).toEqual([409, 200]);
    expect(checagens[1]?.corpo).toEqual({ guild_id: '900000000000000202' });
  });

  it('profile: images checked before sending, Discord warnings, bio and status with the add-on', async () => {
    const { emu } = arquivo.conjunto();
    await mudarAssinatura(emu, 'sub-vendas', { bot: { features: { adicionais: ['bio'] } } });
    await porDocumento(emu, 'sub-vendas', 'identidade-avisos', {
      banner: 'O Discord recortou o banner.',
    });
    const { p } = await naLoja();
    await abrirPagina(p, 'perfil');
    const previa = p.locator('.identidade-previa');
    await previa.getByText('Vendendo com a Kora', { exact: true }).waitFor();
    await previa.getByText('Bot de Loja Digital', { exact: true }).waitFor();
    await semViolacoes(p);

    const arquivoFoto = p
      .locator('label', { hasText: 'Trocar foto' })
      .locator('input[type="file"]');
    await arquivoFoto.setInputFiles({
      name: 'grande.png',
      mimeType: 'image/png',
      buffer: Buffer.alloc(2 * 1024 * 1024 + 1),
    });
    await p.getByText('Imagem acima de 2 MB — diminua e tente de novo.').waitFor();
    await arquivoFoto.setInputFiles({ name: 'foto.png', mimeType: 'image/png', buffer: PNG });
    await p.getByText('Foto trocada. No Discord muda em instantes.').waitFor();
    expect((await pedidos(emu, 'POST', `${BASE}/avatar/base64`)).map((r) => r.status)).toEqual([
      200,
    ]);

    await p
      .locator('label', { hasText: 'Trocar banner' })
      .locator('input[type="file"]')
      .setInputFiles({ name: 'banner.png', mimeType: 'image/png', buffer: PNG });
    await p.getByText('O Discord recortou o banner.').waitFor();
    await expect.poll(() => p.locator('.identidade-banner img').count()).toBe(1);

    await p.getByLabel('Sobre mim (bio)').fill('**Loja** 24h');
    await p.getByLabel('Jogando (status)').fill('Promoção de Natal');
    await p.getByRole('button', { name: 'Salvar bio e status' }).click();
    await p.getByText('Bio e status salvos.').waitFor();
    const [escrita] = await pedidos(emu, 'PATCH', `${BASE}/runtime-settings`);
    expect(escrita?.corpo).toMatchObject({
      presence_texto: 'Promoção de Natal',
      pix_key_action: 'preserve',
      pix_key: null,
    });
    // The bio shows as Discord markdown in the preview.
    await previa.locator('.md strong', { hasText: 'Loja' }).waitFor();
    await previa.getByText('Promoção de Natal', { exact: true }).waitFor();
  });

  it('people: trusted users on "Administração", Discord admins on "Cargos"', async () => {
    const { emu, p } = await naLoja();
    await abrirPagina(p, 'admins');
    await p.getByText('Ainda não entrou na Kora').waitFor();
    await semViolacoes(p);
    await p.getByLabel('ID do Discord da pessoa').fill('35000000000000000a3');
    expect(await p.getByLabel('ID do Discord da pessoa').inputValue()).toBe('350000000000000003');
    await p.getByRole('button', { name: 'Adicionar', exact: true }).click();
    await p.getByText('Adicionado.').waitFor();
    await p.getByRole('button', { name: 'Remover loja_parceira' }).click();
    await p.getByRole('button', { name: 'Remover', exact: true }).click();
    await p.getByText('Removido.').waitFor();
    await expect.poll(() => p.getByText('loja_parceira').count()).toBe(0);

    await abrirPagina(p, 'cargos');
    const secao = p.locator('[data-guia="secao-admins-discord"]');
    await secao.getByText('bia_vendas').waitFor();
    await secao.getByRole('button', { name: '+ Adicionar pessoa' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Adicionar pessoa' });
    const id = dialogo.getByLabel('ID do Discord da pessoa');
    await id.fill('350000000000000001');
    await dialogo.getByText('Essa pessoa já está na lista.').waitFor();
    await id.fill('359999999999999999');
    await dialogo
      .getByText('Não deu pra ver o perfil agora — dá pra adicionar assim mesmo.')
      .waitFor();
    await id.fill('350000000000000002');
    await dialogo.getByText('achei').waitFor();
    await dialogo.getByText('caio_suporte').waitFor();
    await semViolacoes(p);
    await dialogo.getByRole('button', { name: 'Adicionar', exact: true }).click();
    await secao.getByText('caio_suporte').waitFor();
    await secao.getByRole('button', { name: 'Tirar caio_suporte dos administradores' }).click();
    await secao.getByText('caio_suporte não administra mais o bot.').waitFor();
    expect((await pedidos(emu, 'POST', `${BASE}/moderadores`)).map((r) => r.corpo)).toEqual([
      { discord_id: '350000000000000002' },
    ]);
  });

  it('commands: a switch updates the pill and sends the whole list', async () => {
    const { emu, p } = await naLoja();
    await abrirPagina(p, 'comandos');
    await p.getByText('5 de 5 ligados').waitFor();
    await semViolacoes(p);
    await p.getByRole('switch', { name: 'Comando /loja ligado' }).click();
    await p.getByText('/loja desligado. O bot aplica em até 1 minuto.').waitFor();
    await p.getByText('4 de 5 ligados').waitFor();
    await p.getByRole('switch', { name: 'Comando /ping ligado' }).click();
    await p.getByText('3 de 5 ligados').waitFor();
    await p.getByRole('switch', { name: 'Comando /loja ligado' }).click();
    await p.getByText('/loja ligado.').waitFor();
    await p.getByText('4 de 5 ligados').waitFor();
    const puts = await pedidos(emu, 'PUT', `${BASE}/comandos`);
    expect(puts.map((r) => r.corpo)).toEqual([
      { desativados: ['loja'] },
      { desativados: ['loja', 'ping'] },
      { desativados: ['ping'] },
    ]);
  });

  it("a team member's view has no token, images, people, server or danger controls", async () => {
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Loja da Parceira');
    await abrirPagina(p, 'credenciais');
    await p.getByText('Parceira Store').waitFor();
    expect(await p.locator('input[type="password"]').count()).toBe(0);
    expect(await p.getByRole('button', { name: /Trocar|Desvincular|Sincronizar/ }).count()).toBe(0);
    await abrirPagina(p, 'perfil');
    await p.getByText('Sobre mim', { exact: true }).waitFor();
    expect(await p.locator('input[type="file"]').count()).toBe(0);
    expect(await p.getByRole('button', { name: 'Comprar adicional' }).count()).toBe(0);
    await abrirPagina(p, 'admins');
    await p.getByText('Ninguém ainda').waitFor();
    expect(await p.getByLabel('ID do Discord da pessoa').count()).toBe(0);
    await semViolacoes(p);
    await abrirPagina(p, 'cargos');
    await p.getByText('Sem pessoas adicionadas ainda').waitFor();
    expect(await p.getByRole('button', { name: '+ Adicionar pessoa' }).count()).toBe(0);
    expect(await p.getByText('Zona de risco').count()).toBe(0);
  });

  it('transfer through the e-mailed code lands on the bot list', async () => {
    const { emu, p } = await naLoja();
    await abrirPagina(p, 'versao');
    const zona = p.locator('[data-guia="secao-zona-risco"]');
    await zona.getByRole('button', { name: 'Transferir' }).click();
    await zona.getByLabel('ID do Discord do novo dono').fill('310000000000000002');
    await zona.getByRole('button', { name: 'Transferir' }).click();
    await zona.getByRole('button', { name: 'Confirmar transferência' }).waitFor();
    // Editing the id asks for the confirmation again.
    await zona.getByLabel('ID do Discord do novo dono').fill('31000000000000000');
    await zona.getByLabel('ID do Discord do novo dono').fill('310000000000000002');
    await zona.getByRole('button', { name: 'Transferir' }).click();
    await zona.getByRole('button', { name: 'Confirmar transferência' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Confirme pelo e-mail' });
    const u = await ultimoCodigo(emu, 'assinatura:transferir');
    await dialogo.getByLabel('Código de 6 números').fill(u.codigo);
    await dialogo.getByRole('button', { name: 'Confirmar' }).click();
    await p.getByRole('heading', { level: 1, name: 'Qual bot?' }).waitFor();
    expect(await p.getByText('Loja Digital').count()).toBe(0);
    const log = await requisicoes(emu);
    expect(
      log.filter((r) => r.caminho === `${BASE}/transferir`).map((r) => [r.status, r.corpo]),
    ).toEqual([
      [428, { discord_id_novo_dono: '310000000000000002' }],
      [200, { discord_id_novo_dono: '310000000000000002' }],
    ]);
  });
});
