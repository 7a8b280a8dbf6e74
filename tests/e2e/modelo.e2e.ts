import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  documentoPadrao,
  entrarComAssinaturas,
  esperarComRelogio,
  mudarAssinatura,
  pedidos,
  porDocumento,
  prepararArquivo,
} from './app';
import { semViolacoes } from './navegador';

const arquivo = prepararArquivo();
const BASE = '/dashboard/assinaturas/sub-oauth/oauth/servidor';

/** The side bar re-renders while the settings load: one more try when the first click lands on a stale entry. */
async function irPara(p: Page, id: string): Promise<void> {
  try {
    await abrirPagina(p, id);
  } catch {
    await abrirPagina(p, id);
  }
}

const nomesNaLista = (lista: Locator) =>
  lista
    .locator('li:visible')
    .evaluateAll((els) =>
      els.map((e) =>
        e.hasAttribute('data-categoria')
          ? `[${e.getAttribute('data-categoria') ?? ''}]`
          : (e.getAttribute('data-canal') ?? e.getAttribute('data-cargo') ?? ''),
      ),
    );

interface Versoes {
  versoes: { versao: string; instalada: boolean }[];
}

interface Modelo {
  cargos: { nome: string; verificado: boolean; permissoes: string }[];
  sem_categoria: { nome: string; painel: boolean }[];
  categorias: { nome: string; canais: { nome: string; tipo: string; herda: boolean }[] }[];
}

describe.skipIf(arquivo.motivo !== null)('server template, end to end', () => {
  it('copy, edit in the Discord-like view by pointer and keyboard, save', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Verificador');
    await irPara(p, 'verificacao-servidor');
    await p.getByText('Ainda não tem modelo').waitFor();
    await semViolacoes(p);

    await p.getByRole('button', { name: 'Copiar de Comunidade Verificada' }).click();
    await p
      .getByText(
        'Copiado de Comunidade Verificada. Confira e clique em Salvar. 1 canal(is) de fórum ou mídia ficaram de fora.',
      )
      .waitFor();
    await p.getByText('Mudanças no modelo não salvas').waitFor();
    const lista = p.locator('[data-guia="modelo-canais"]');
    expect(await nomesNaLista(lista)).toEqual([
      'verificação',
      '[BOAS-VINDAS]',
      'regras',
      'avisos',
      '[GERAL]',
      'papo',
      'Sala de voz',
    ]);
    await semViolacoes(p);

    // A new channel through the two-step dialog, in the GERAL category.
    await p.getByRole('button', { name: 'Criar canal em GERAL' }).click();
    const dialogo = p.getByRole('dialog', { name: 'Criar canal' });
    const nome = dialogo.getByRole('textbox', { name: 'Nome do canal' });
    await nome.fill('   ');
    expect(await dialogo.getByRole('button', { name: 'Próximo' }).isDisabled()).toBe(true);
    await nome.fill('Loja  Aberta');
    await dialogo.getByText('No Discord fica: loja-aberta').waitFor();
    await semViolacoes(p);
    await dialogo.getByRole('button', { name: 'Próximo' }).click();
    const sincronia = dialogo.getByRole('switch', { name: 'Sincronizar com GERAL' });
    expect(await sincronia.getAttribute('aria-checked')).toBe('true');
    await sincronia.click();
    await dialogo.getByRole('switch', { name: 'Só leitura' }).click();
    await semViolacoes(p);
    await dialogo.getByRole('button', { name: 'Criar canal' }).click();
    await lista.locator('[data-canal="loja-aberta"]').waitFor();

    // Keyboard: the new channel moves up above "papo"; the GERAL block moves above BOAS-VINDAS.
    await lista.getByRole('button', { name: 'Mover o canal loja-aberta' }).focus();
    await p.keyboard.press('ArrowUp');
    await p.keyboard.press('ArrowUp');
    await lista.getByRole('button', { name: 'Mover a categoria GERAL' }).focus();
    await p.keyboard.press('ArrowUp');
    expect(await nomesNaLista(lista)).toEqual([
      'verificação',
      '[GERAL]',
      'loja-aberta',
      'papo',
      'Sala de voz',
      '[BOAS-VINDAS]',
      'regras',
      'avisos',
    ]);

    // Pointer: drag "avisos" above every category header, out of categories.
    const alca = lista.getByRole('button', { name: 'Mover o canal avisos' });
    const alvo = lista.locator('[data-canal="verificação"]');
    const de = (await alca.boundingBox())!;
    const para = (await alvo.boundingBox())!;
    await p.mouse.move(de.x + de.width / 2, de.y + de.height / 2);
    await p.mouse.down();
    await p.mouse.move(de.x + de.width / 2, de.y - 20, { steps: 4 });
    await p.mouse.move(para.x + 10, para.y + 2, { steps: 12 });
    await p.mouse.up();
    await p.clock.runFor(400);
    await expect
      .poll(() => nomesNaLista(lista))
      .toEqual([
        'avisos',
        'verificação',
        '[GERAL]',
        'loja-aberta',
        'papo',
        'Sala de voz',
        '[BOAS-VINDAS]',
        'regras',
      ]);

    // Roles: add one, rename it, make it the verified role, reorder it to the top.
    await p.getByRole('tab', { name: /Cargos/ }).click();
    await p.getByRole('button', { name: 'Novo cargo' }).click();
    await p.getByRole('textbox', { name: 'Nome do cargo' }).fill('Cliente');
    await p.getByRole('switch', { name: 'Cargo de verificado' }).click();
    await p.getByRole('switch', { name: 'Castigar membros' }).click();
    await semViolacoes(p);
    const cargos = p.locator('[data-guia="modelo-cargos"]');
    await cargos.getByRole('button', { name: 'Mover o cargo Cliente' }).focus();
    for (let i = 0; i < 3; i += 1) await p.keyboard.press('ArrowUp');
    expect(await nomesNaLista(cargos)).toEqual(['Cliente', 'Dono', 'Moderação', 'Membro']);

    // "Ver como" someone without a role hides the category made private to "Cliente".
    await p.getByRole('tab', { name: /Servidor/ }).click();
    await p.getByRole('button', { name: 'Editar a categoria GERAL' }).click();
    const categoria = p.getByRole('dialog', { name: 'Editar categoria' });
    await categoria.getByRole('button', { name: 'Próximo' }).click();
    await categoria.getByRole('switch', { name: 'Categoria privada' }).click();
    await categoria.getByRole('checkbox', { name: 'Cliente' }).check();
    expect(await categoria.getByRole('checkbox', { name: 'Dono' }).isDisabled()).toBe(true);
    await semViolacoes(p);
    await categoria.getByRole('button', { name: 'Salvar' }).click();
    await p
      .getByRole('combobox', { name: 'Ver como' })
      .selectOption({ label: 'Quem acabou de entrar (sem cargo)' });
    // loja-aberta was unsynchronised with its own open settings: it stays visible
    // only through its category, which this viewer cannot see.
    await expect
      .poll(() => nomesNaLista(lista))
      .toEqual(['avisos', 'verificação', '[BOAS-VINDAS]', 'regras']);
    await p.getByRole('combobox', { name: 'Ver como' }).selectOption({ label: 'Dono (vê tudo)' });
    await expect.poll(() => nomesNaLista(lista)).toContain('[GERAL]');

    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    await p.getByText('Modelo salvo.').waitFor();
    expect(await p.getByText('Mudanças no modelo não salvas').count()).toBe(0);
    const [put] = await pedidos(emu, 'PUT', BASE);
    const enviado = put?.corpo as Modelo;
    expect(enviado.cargos.map((c) => [c.nome, c.verificado])).toEqual([
      ['Cliente', true],
      ['Dono', false],
      ['Moderação', false],
      ['Membro', false],
    ]);
    expect(enviado.cargos[0]?.permissoes).toBe((1n << 40n).toString());
    expect(enviado.categorias[0]?.canais[0]).toMatchObject({
      nome: 'loja-aberta',
      tipo: 'texto',
      herda: false,
    });
  });

  it('"Começar do zero", save, then build through a rate limit and a failing item, and post the panel', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await porDocumento(emu, 'sub-oauth', 'oauth-servidor-limite', { vezes: 1, espera: 3 });
    await abrirBot(p, 'Verificador');
    await irPara(p, 'verificacao-servidor');
    await p.getByRole('button', { name: 'Começar do zero' }).click();
    await p.getByText('Mudanças no modelo não salvas').waitFor();
    expect(await nomesNaLista(p.locator('[data-guia="modelo-canais"]'))).toEqual([
      'verifique-se',
      '[INFORMAÇÕES]',
      'regras',
      'anúncios',
      '[COMUNIDADE]',
      'chat-geral',
      'Geral',
    ]);
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    await p.getByText('Modelo salvo.').waitFor();

    await p.getByRole('button', { name: 'Montar servidor' }).click();
    const confirmar = p.getByRole('dialog', { name: 'Montar o servidor' });
    await confirmar
      .getByText(
        'Vai criar em Comunidade Verificada o que falta do modelo. Nada que já existe lá é apagado ou mudado. Se não for esse o servidor novo, troque antes em Bot › Nome e credenciais.',
      )
      .waitFor();
    await semViolacoes(p);
    await confirmar.getByRole('button', { name: 'Montar agora' }).click();
    // The rate-limited first answer holds the build for 3 s of page time.
    await p
      .getByText(/^Criando o que falta, aos poucos pro Discord não travar\. Faltam \d+\.$/)
      .waitFor();
    const resultado = p.locator('[data-guia="modelo-resultado"]');
    await esperarComRelogio(p, resultado);
    expect(await resultado.textContent()).toBe(
      'Pronto: 8 coisas criadas em Comunidade Verificada. O painel de verificação foi publicado. Não deu pra criar: Staff (o bot não tem permissão ou o cargo dele está abaixo).',
    );
    await semViolacoes(p);

    const montagens = await pedidos(emu, 'POST', `${BASE}/montar`);
    const pulos = montagens.map((r) => (r.corpo as { pular: string[] }).pular.length);
    expect(pulos[0]).toBe(0);
    expect(pulos[1]).toBe(0);
    // Once Staff failed, every later call skips it.
    expect(pulos.slice(3).every((n) => n === 1)).toBe(true);
    const [publicar] = await pedidos(
      emu,
      'POST',
      '/dashboard/assinaturas/sub-oauth/oauth/painel/publicar',
    );
    expect((publicar?.corpo as { channel_id: string }).channel_id).toMatch(/^96\d{16}$/);

    // Building again finds everything there but the role the bot cannot make.
    await p.getByRole('button', { name: 'Montar servidor' }).click();
    await p
      .getByRole('dialog', { name: 'Montar o servidor' })
      .getByRole('button', { name: 'Montar agora' })
      .click();
    await expect
      .poll(() => resultado.textContent())
      .toBe(
        'Pronto: 0 coisas criadas em Comunidade Verificada. O painel de verificação foi publicado. Não deu pra criar: Staff (o bot não tem permissão ou o cargo dele está abaixo).',
      );
  });

  it('the version page: history with the newest open, systems and add-ons, the owner updates', async () => {
    // Changed before sign-in, so the cached bot list already carries the add-on.
    await mudarAssinatura(arquivo.conjunto().emu, 'sub-robux', {
      bot: { features: { sistemas: ['sis-robux'], adicionais: ['bio'] } },
    });
    const { pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Kora Robux Store');
    await irPara(p, 'versao');
    await p
      .getByText('Seu bot está na 3.1.0. A 3.2.0 já saiu — atualize no pé da lateral.')
      .waitFor();
    const nova = p.locator('[data-guia="versao-3.2.0"]');
    await nova.getByText('nova').waitFor();
    expect(await nova.locator('.dobra-cabeca').getAttribute('aria-expanded')).toBe('true');
    const velha = p.locator('[data-guia="versao-3.1.0"]');
    await velha.getByText('no seu bot').waitFor();
    expect(await velha.locator('.dobra-cabeca').getAttribute('aria-expanded')).toBe('false');
    const sistemas = p.locator('[data-guia="versao-sistemas"]');
    await sistemas.getByText('Kora Delivery').waitFor();
    await sistemas.getByText('Bio personalizada').waitFor();
    expect(await sistemas.locator('.pilula').allTextContents()).toEqual(['sistema', 'add-on']);
    await semViolacoes(p);

    await p.locator('[data-guia="chip-versao"]').click();
    await p.getByRole('button', { name: 'Atualizar pra 3.2.0' }).click();
    await p
      .getByText('Atualização enviada. O bot reinicia com o código novo em instantes.')
      .waitFor();
    await p.keyboard.press('Escape');
    await p.getByText('Seu bot está na versão mais nova (3.2.0).').waitFor();
  });

  it("a team member's view: versions without the update", async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    const padrao = await documentoPadrao<Versoes>(emu, 'versoes');
    await porDocumento(emu, 'sub-equipe', 'versoes', {
      ...padrao,
      instalada: '3.1.0',
      atualizado: false,
      versoes: padrao.versoes.map((v) => ({ ...v, instalada: v.versao === '3.1.0' })),
    });
    await abrirBot(p, 'Loja da Parceira');
    await irPara(p, 'versao');
    await p
      .getByText('Seu bot está na 3.1.0. A 3.2.0 já saiu — atualize no pé da lateral.')
      .waitFor();
    await p.locator('[data-guia="versao-sistemas"]').getByText('Kora Market').waitFor();
    await semViolacoes(p);
    await p.locator('[data-guia="chip-versao"]').click();
    const dialogo = p.getByRole('dialog', { name: 'Versões do bot' });
    await dialogo.getByText('Só o dono do bot pode atualizar.').waitFor();
    expect(await dialogo.getByRole('button', { name: /^Atualizar/ }).count()).toBe(0);
    await semViolacoes(p);
  });
});
