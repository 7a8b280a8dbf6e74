import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  entrarComoDemo,
  irPela,
  mudarAssinatura,
  pedidos,
  prepararArquivo,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();

const personalizar = (a: string) => `/dashboard/assinaturas/${a}/personalizar`;

async function abrirConfig(p: Page): Promise<Locator> {
  await irPela(p, 'kora ia');
  await p.locator('[data-guia="ia.caixa"]').waitFor();
  await p
    .locator('.ia-lateral')
    .getByRole('button', { name: /Config da IA/ })
    .click();
  const painel = p.getByRole('dialog', { name: 'Config da IA' });
  await painel.waitFor();
  return painel;
}

const secao = (painel: Locator, nome: string) =>
  painel.getByRole('navigation').getByRole('button', { name: nome });

/** The bodies of the writes to a bot's AI fields. */
async function escritas(emu: Emulador, a: string): Promise<Record<string, unknown>[]> {
  return (await pedidos(emu, 'PATCH', personalizar(a))).map(
    (r) => r.corpo as Record<string, unknown>,
  );
}

describe.skipIf(arquivo.motivo !== null)('AI settings, end to end', () => {
  it('panel: connect a bot, its tool grid and co-admins, memory and privacy', async () => {
    // Disconnected before sign-in, so the cached bot list already says so.
    await mudarAssinatura(arquivo.conjunto().emu, 'sub-tickets', { bot: { ia_enabled: false } });
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    const painel = await abrirConfig(p);
    await painel.getByRole('heading', { name: 'Visão geral' }).waitFor();
    await semViolacoes(p);

    await secao(painel, 'Dudi conectados').click();
    const tickets = painel.locator('[data-guia="ia.bot-sub-tickets"]');
    await tickets.getByText('Tickets · não conectado').waitFor();
    await painel
      .locator('[data-guia="ia.bot-sub-vendas"]')
      .getByText('Kora Market · No Discord: desligada · 84 de 100 mensagens')
      .waitFor();
    await tickets.getByRole('button', { name: 'Conectar' }).click();
    const banner = painel.locator('[data-guia="ia.confirmar-conexao"]');
    await banner.getByText('Não liga a IA no Discord.', { exact: false }).waitFor();
    await semViolacoes(p);
    await banner.getByRole('button', { name: 'Conectar', exact: true }).click();
    await painel.getByText('Conectado na Kora IA.').waitFor();
    await tickets.getByText('conectado', { exact: true }).waitFor();
    expect(await escritas(emu, 'sub-tickets')).toEqual([{ ia_enabled: true }]);

    // A bot's page: one tool off makes the group partial; switching it lists the whole group.
    await painel.locator('[data-guia="ia.bot-sub-robux"] .ia-linha-abrir').click();
    const pagina = painel.locator('[data-guia="ia.pagina-bot"]');
    await pagina.getByText('Kora Delivery · conectado à IA do app').waitFor();
    const vendas = pagina.locator('[data-guia="ia.grupo-vendas"]');
    await vendas.getByText('3 de 3').waitFor();
    await vendas.getByRole('button', { name: 'ver tudo' }).click();
    await vendas.getByRole('switch', { name: 'Gráficos' }).click();
    await vendas.getByText('2 de 3').waitFor();
    const grupo = vendas.getByRole('switch', { name: 'Vendas', exact: true });
    await expect.poll(() => grupo.getAttribute('aria-checked')).toBe('mixed');
    await semViolacoes(p);
    await expect.poll(async () => (await escritas(emu, 'sub-robux')).length).toBe(1);
    await grupo.click();
    await vendas.getByText('0 de 3').waitFor();
    await expect.poll(async () => (await escritas(emu, 'sub-robux')).length).toBe(2);
    expect((await escritas(emu, 'sub-robux'))[1]).toEqual({
      ia_ferramentas_desativadas: ['vendas_no_periodo', 'top_clientes', 'montar_grafico'],
    });
    await expect.poll(() => grupo.getAttribute('aria-checked')).toBe('false');

    await pagina.getByRole('switch', { name: 'Coadmins podem usar a IA do app' }).click();
    await pagina
      .getByText('Quem você marcou como coadmin pergunta sobre este bot por aqui', { exact: false })
      .waitFor();
    expect((await escritas(emu, 'sub-robux'))[2]).toEqual({ ia_coadmin: true });
    await pagina.getByText('sem canal no Discord', { exact: false }).waitFor();

    await secao(painel, 'Memória').click();
    await painel.getByText('Nada anotado ainda').waitFor();
    const campo = painel.getByRole('textbox', { name: 'Nova memória' });
    const anotar = painel.getByRole('button', { name: 'Anotar' });
    await campo.fill('ab');
    expect(await anotar.isDisabled()).toBe(true);
    await campo.fill('lembra que prefiro em reais');
    await campo.press('Enter');
    await painel.getByText('lembra que prefiro em reais').waitFor();
    await expect.poll(() => campo.inputValue()).toBe('');
    await semViolacoes(p);

    await secao(painel, 'Privacidade').click();
    await painel.getByText('Nenhuma.').waitFor();
    expect(await painel.getByRole('button', { name: 'Apagar todas' }).isDisabled()).toBe(true);
    await secao(painel, 'Apps de fora').click();
    expect(await painel.getByRole('button', { name: 'Conectar E-mail' }).isDisabled()).toBe(true);
    await semViolacoes(p);
  });

  it('keys: 19 characters cannot be tested, a refused key keeps the form, a good one is kept masked', async () => {
    const { emu, pagina: p } = await entrarComoDemo(arquivo);
    const painel = await abrirConfig(p);
    await secao(painel, 'Uso e chaves').click();
    await painel.getByText('0 de 5').waitFor();
    await painel.getByRole('button', { name: '+ Chave' }).click();
    const form = painel.locator('[data-guia="ia.chave-form"]');
    await form.getByText('No grátis, o Google pode usar as conversas', { exact: false }).waitFor();
    const chave = form.getByLabel('Cole a chave do Gemini aqui');
    expect(await chave.getAttribute('type')).toBe('password');
    const testar = form.getByRole('button', { name: 'Testar e guardar' });
    await chave.fill('x'.repeat(19));
    expect(await testar.isDisabled()).toBe(true);
    await semViolacoes(p);

    const ruim = 'ruim-0123456789abcdef';
    await chave.fill(ruim);
    await testar.click();
    await form.getByRole('alert').waitFor();
    expect(await chave.inputValue()).toBe(ruim);
    expect(await painel.getByText('0 de 5').isVisible()).toBe(true);

    await form.getByRole('radio', { name: /Claude/ }).check();
    await form.getByText('É o mesmo modelo que a Kora usa (Claude Haiku 5.5).').waitFor();
    const boa = 'sk-ant-0123456789abcdefWXYZ';
    await form.getByLabel('Cole a chave do Claude aqui').fill(boa);
    await form.getByLabel('Nome (opcional)').fill('Principal');
    await form.getByRole('button', { name: 'Testar e guardar' }).click();
    await painel.getByText('Chave testada e guardada.').waitFor();
    await painel.getByText('Principal •••• WXYZ · Anthropic').waitFor();
    await painel.getByText('funcionando').waitFor();
    expect(await form.count()).toBe(0);

    const envios = await pedidos(emu, 'POST', '/dashboard/ia/chaves');
    expect(envios.map((r) => r.corpo)).toEqual([
      { chave: '<oculto>', rotulo: null, provedor: 'gemini' },
      { chave: '<oculto>', rotulo: 'Principal', provedor: 'anthropic' },
    ]);
    const guardado = await p.evaluate(() =>
      Object.keys(localStorage).map((k) => localStorage.getItem(k) ?? ''),
    );
    expect(guardado.some((v) => v.includes(boa) || v.includes(ruim))).toBe(false);

    await painel.getByRole('button', { name: 'tirar Principal •••• WXYZ · Anthropic' }).click();
    await painel.getByText('Chave tirada.').waitFor();
    await painel.getByText('0 de 5').waitFor();
  });

  it('IA na loja: on without rules opens Canais; channels, tone, texts, answers and rules', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Loja Digital');
    await abrirPagina(p, 'automacoes');
    const linha = p.locator('[data-guia="automacao-ia"]');
    await linha.getByText('desligada').waitFor();
    await semViolacoes(p);

    await linha.getByRole('switch', { name: 'IA na loja' }).click();
    const portao = p.getByRole('dialog', { name: 'Ligar a IA no Discord' });
    await portao.getByText('Dá pra ligar com as 100 mensagens grátis', { exact: false }).waitFor();
    await semViolacoes(p);
    await portao.getByRole('button', { name: 'Pular por enquanto' }).click();

    const dialogo = p.getByRole('dialog', { name: 'IA na loja' });
    await dialogo.getByText('Adicione um canal pra ela começar a responder').waitFor();
    await dialogo.getByText('Sem canais adicionados ainda').waitFor();
    expect(await escritas(emu, 'sub-vendas')).toEqual([]);
    await semViolacoes(p);

    await dialogo.getByRole('button', { name: '+ Adicionar canal' }).click();
    const adicionar = p.getByRole('dialog', { name: 'Adicionar canal da IA' });
    await adicionar.getByRole('combobox', { name: 'Canal' }).selectOption({ label: '#geral' });
    await adicionar.getByText('Toda mensagem').click();
    await adicionar.getByText('gasta bem mais mensagens', { exact: false }).waitFor();
    await semViolacoes(p);
    await adicionar.getByRole('button', { name: 'Adicionar' }).click();
    await dialogo.getByText('Pronto: a IA fala nesse canal.').waitFor();
    await dialogo.getByText('#geral · Toda mensagem').waitFor();
    expect(await escritas(emu, 'sub-vendas')).toEqual([
      {
        ia_atuacoes: [
          {
            tipo: 'responder_canal',
            canal_id: '960000000000000001',
            ativo: true,
            permissoes: { gatilho: 'todas' },
          },
        ],
      },
    ]);
    await linha.getByText('ligada', { exact: true }).waitFor();

    await dialogo.getByRole('tab', { name: 'Jeito de falar' }).click();
    const salvarJeito = dialogo.getByRole('button', { name: 'Salvar jeito de falar' });
    expect(await salvarJeito.isDisabled()).toBe(true);
    await dialogo.getByRole('radio', { name: 'Direto' }).click();
    await dialogo.getByText('Uma ou duas frases, sem rodeio.').waitFor();
    await semViolacoes(p);
    await salvarJeito.click();
    await dialogo.getByText('Jeito de falar salvo.').waitFor();
    const persona = (await escritas(emu, 'sub-vendas')).at(-1)?.ia_conteudo as {
      estilo: { tom: string };
      horario: { dias: string[] };
      textos: unknown;
    };
    expect(persona.estilo.tom).toBe('direto');
    expect(persona.horario.dias).toEqual(['seg', 'ter', 'qua', 'qui', 'sex']);
    expect(persona.textos).toEqual({ como_comprar: null, prazo_entrega: null, observacoes: null });

    await dialogo.getByRole('tab', { name: 'Respostas' }).click();
    await dialogo.getByLabel('Prazo de entrega').fill('Entrega em até 10 minutos.');
    await dialogo.getByRole('switch', { name: 'Tem horário de atendimento' }).click();
    for (const d of ['Seg', 'Ter', 'Qua', 'Qui', 'Sex'])
      await dialogo.getByRole('button', { name: d, exact: true }).click();
    const salvarTextos = dialogo.getByRole('button', { name: 'Salvar textos' });
    expect(await salvarTextos.isDisabled()).toBe(true);
    await dialogo.getByRole('button', { name: 'Sáb', exact: true }).click();
    await semViolacoes(p);
    await salvarTextos.click();
    await dialogo.getByText('Textos salvos.').waitFor();
    const textos = (await escritas(emu, 'sub-vendas')).at(-1)?.ia_conteudo as {
      estilo: { tom: string };
      horario: { ativo: boolean; dias: string[] };
      textos: { prazo_entrega: string };
    };
    expect(textos.estilo.tom).toBe('direto');
    expect(textos.horario).toMatchObject({ ativo: true, dias: ['sab'] });
    expect(textos.textos.prazo_entrega).toBe('Entrega em até 10 minutos.');

    await dialogo.getByText('Nenhuma resposta pronta ainda').waitFor();
    await dialogo.getByRole('button', { name: '+ Resposta pronta' }).click();
    await dialogo.getByRole('textbox', { name: 'Pergunta 1' }).fill('Aceita cartão?');
    const salvarFaq = dialogo.getByRole('button', { name: 'Salvar respostas' });
    expect(await salvarFaq.isDisabled()).toBe(true);
    await dialogo.getByRole('textbox', { name: 'Resposta 1' }).fill('Só PIX por enquanto.');
    await salvarFaq.click();
    await dialogo.getByText('Respostas salvas.').waitFor();
    expect(
      (await pedidos(emu, 'PUT', '/dashboard/assinaturas/sub-vendas/ia/faq'))[0]?.corpo,
    ).toEqual({
      itens: [{ pergunta: 'Aceita cartão?', resposta: 'Só PIX por enquanto.', ativo: true }],
    });

    await dialogo.getByRole('tab', { name: 'Regras' }).click();
    await dialogo.getByLabel('O que a IA precisa saber da sua loja').fill('Vendo contas premium.');
    await dialogo.getByRole('button', { name: 'Salvar', exact: true }).first().click();
    await dialogo.getByText('Salvo.').waitFor();
    expect((await escritas(emu, 'sub-vendas')).at(-1)).toEqual({
      ia_instrucoes: 'Vendo contas premium.',
    });
    const assunto = dialogo.getByRole('textbox', { name: 'Assunto proibido' });
    await assunto.fill('falar de concorrente');
    await assunto.press('Enter');
    await assunto.fill('Falar de concorrente');
    await assunto.press('Enter');
    await dialogo.getByRole('button', { name: 'Tirar falar de concorrente' }).waitFor();
    expect(await dialogo.locator('.ia-chips li').count()).toBe(1);
    await dialogo.getByText('Nunca pede senha nem código de ninguém.').waitFor();
    await semViolacoes(p);

    await dialogo.getByRole('tab', { name: 'Chaves' }).click();
    await dialogo
      .getByText('As mesmas chaves da Kora IA: valem pra todos os bots.', { exact: false })
      .waitFor();
    await semViolacoes(p);
    await dialogo.getByRole('button', { name: 'Fechar' }).click();

    await linha.getByRole('switch', { name: 'IA na loja' }).click();
    await p.getByText('IA desligada na loja. No app ela continua.').waitFor();
    await linha.getByText('desligada').waitFor();
    const ultima = (await escritas(emu, 'sub-vendas')).at(-1) as {
      ia_atuacoes: { ativo: boolean; id?: string }[];
    };
    expect(ultima.ia_atuacoes).toHaveLength(1);
    expect(ultima.ia_atuacoes[0]?.ativo).toBe(false);
    expect(typeof ultima.ia_atuacoes[0]?.id).toBe('string');
  });
});
