import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  pedidos,
  porDocumento,
  prepararArquivo,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();

const linha = (p: Page, kind: string) => p.locator(`[data-guia="automacao-${kind}"]`);
const interruptor = (p: Page, kind: string) => linha(p, kind).getByRole('switch');
const dialogo = (p: Page, nome: string) => p.getByRole('dialog', { name: nome });

async function abrirAutomacoes(nome: string): Promise<{ emu: Emulador; p: Page }> {
  const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
  await abrirBot(p, nome);
  await abrirPagina(p, 'automacoes');
  await p.getByRole('heading', { name: 'Automações', level: 1 }).waitFor();
  await linha(p, 'welcome').waitFor();
  return { emu, p };
}

const escritas = (emu: Emulador, a: string) =>
  pedidos(emu, 'PUT', `/dashboard/assinaturas/${a}/automacoes`);

describe.skipIf(arquivo.motivo !== null)('automations, end to end', () => {
  it('Robux bot: rows by systems, mention control refused without rules, then each automation configured and switched', async () => {
    const { emu, p } = await abrirAutomacoes('Kora Robux Store');
    for (const kind of ['welcome', 'auto_react', 'controle_pings', 'calculadora'])
      await linha(p, kind).getByText('desligada').waitFor();
    await semViolacoes(p);

    // On without a rule: the dialog opens with the reason and nothing is written.
    await interruptor(p, 'controle_pings').click();
    const pings = dialogo(p, 'Controle de pings');
    await pings.getByText('Adicione pelo menos um cargo.').waitFor();
    await pings.getByText('Nenhum cargo ainda. Adicione abaixo.').waitFor();
    expect(await escritas(emu, 'sub-robux')).toHaveLength(0);
    await semViolacoes(p);

    await pings
      .getByRole('combobox', { name: 'Adicionar cargo' })
      .selectOption({ label: '@Cliente' });
    const vezes = pings.getByRole('spinbutton', { name: 'Vezes de @Cliente' });
    await vezes.fill('150');
    expect(await vezes.inputValue()).toBe('100');
    await vezes.fill('1');
    // A bot without settings silences for 10 minutes by default.
    await pings
      .getByText(
        'Resumo: @Cliente pode marcar todo mundo 1 vez a cada 24 horas. Na 2ª vez, o bot apaga e silencia por 10 minutos.',
      )
      .waitFor();
    await pings.getByText('Só apagar a mensagem').click();
    await pings
      .getByText(
        'Resumo: @Cliente pode marcar todo mundo 1 vez a cada 24 horas. Na 2ª vez, o bot apaga.',
      )
      .waitFor();
    expect(await pings.getByRole('combobox', { name: 'Silenciar por' }).count()).toBe(0);
    await pings.getByText('Apagar e silenciar').click();
    expect(await pings.getByRole('combobox', { name: 'Silenciar por' }).inputValue()).toBe('10');
    await pings
      .getByText(
        'Pra silenciar, o cargo do bot precisa da permissão “Moderar membros” no Discord (o convite padrão não inclui).',
      )
      .waitFor();
    await pings.getByRole('button', { name: 'Salvar e ligar' }).click();
    await p.getByText('Automação ligada e salva.').waitFor();
    await linha(p, 'controle_pings').getByText('ligada', { exact: true }).waitFor();
    const [pingsSalvo] = await escritas(emu, 'sub-robux');
    expect(pingsSalvo?.corpo).toEqual({
      kind: 'controle_pings',
      enabled: true,
      config: {
        regras: [{ cargo_id: '950000000000000002', limite: 1, janela_horas: 24 }],
        silenciar_min: 10,
        canal_log_id: null,
      },
    });

    // A bot that never had a welcome opens on the card; saved as a card it shows "ligada".
    await linha(p, 'welcome').getByText('Mensagem de boas-vindas').click();
    const boas = dialogo(p, 'Mensagem de boas-vindas');
    expect(
      await boas.getByRole('radio', { name: 'Cartão (V2)' }).getAttribute('aria-checked'),
    ).toBe('true');
    await boas
      .getByText(
        'O cartão (V2) precisa do bot na versão nova: atualize em "Bot versão", no fim da lateral.',
      )
      .waitFor();
    await boas.getByRole('combobox', { name: 'Canal' }).selectOption({ label: '#geral' });
    await boas.getByRole('textbox', { name: 'Texto principal' }).fill('## Oi {user}!');
    await boas.locator('[data-guia="previa-discord"]').getByText('Oi {user}!').waitFor();
    await semViolacoes(p);
    await boas.getByRole('button', { name: 'Salvar e ligar' }).click();
    await linha(p, 'welcome').getByText('ligada', { exact: true }).waitFor();
    const boasSalvo = (await escritas(emu, 'sub-robux')).at(-1)?.corpo as { config: unknown };
    expect(boasSalvo.config).toEqual({
      channel_id: '960000000000000001',
      formato: 'componentsv2',
      message: '## Oi {user}!',
      embed: {},
      cor: '#4CC9F0',
      blocos: [],
    });

    // Calculator: invalid on (no channel) opens its dialog, defaults shown.
    await interruptor(p, 'calculadora').click();
    const calc = dialogo(p, 'Calculadora de Robux');
    await calc.getByText('Escolha o canal da calculadora.').waitFor();
    expect(await calc.getByRole('spinbutton', { name: 'Mínimo de Robux' }).inputValue()).toBe(
      '100',
    );
    expect(await calc.getByRole('spinbutton', { name: 'Máximo de Robux' }).inputValue()).toBe(
      '100000',
    );
    await calc.getByRole('combobox', { name: 'Canal' }).selectOption({ label: '#vendas' });
    await calc.getByRole('spinbutton', { name: 'Máximo de Robux' }).fill('100');
    await calc.getByRole('button', { name: 'Salvar e ligar' }).click();
    await calc.getByText('O máximo precisa ser maior que o mínimo.').waitFor();
    await calc.getByRole('spinbutton', { name: 'Máximo de Robux' }).fill('5000');
    await calc.getByRole('button', { name: 'Salvar e ligar' }).click();
    await linha(p, 'calculadora').getByText('ligada', { exact: true }).waitFor();

    // Reaction: channel and emoji from the picker, with its hint changing.
    await interruptor(p, 'auto_react').click();
    const reacao = dialogo(p, 'Reação automática');
    await reacao.getByText('Escolha o canal da reação.').waitFor();
    await reacao.getByText('Clique e escolha um emoji comum ou um do seu servidor.').waitFor();
    await reacao.getByRole('combobox', { name: 'Canal' }).selectOption({ label: '#geral' });
    await reacao.getByRole('button', { name: 'Escolher emoji' }).click();
    await p.getByRole('dialog', { name: 'Emoji' }).locator('.emoji-opcao').first().click();
    await reacao.getByText('Clique no emoji pra trocar.').waitFor();
    await reacao.getByRole('button', { name: 'Salvar e ligar' }).click();
    await linha(p, 'auto_react').getByText('ligada', { exact: true }).waitFor();

    // Off keeps the settings and writes enabled false, unvalidated.
    await interruptor(p, 'welcome').click();
    await p.getByText('Automação desligada.').waitFor();
    await linha(p, 'welcome').getByText('desligada').waitFor();
    const desligada = (await escritas(emu, 'sub-robux')).at(-1)?.corpo as {
      enabled: boolean;
      config: { message: string };
    };
    expect(desligada.enabled).toBe(false);
    expect(desligada.config.message).toBe('## Oi {user}!');

    // Dialog of a switched-on automation saves "Salvar mudanças".
    await linha(p, 'calculadora').getByText('Calculadora de Robux').click();
    await dialogo(p, 'Calculadora de Robux')
      .getByRole('button', { name: 'Salvar mudanças' })
      .waitFor();
  });

  it('ticket bot: legacy plain-text welcome opens as plain text; no calculator; the channel note and the empty text', async () => {
    const { emu } = arquivo.conjunto();
    // Only a voice channel, and the service's note above the field.
    await porDocumento(emu, 'sub-tickets', 'canais', {
      canais: [{ id: '960000000000000007', nome: 'Sala de voz', tipo: 'voz' }],
      aviso: 'O bot está sem permissão de ver canais.',
    });
    const { p } = await abrirAutomacoes('Atendimento');
    await linha(p, 'controle_pings').waitFor();
    expect(await linha(p, 'calculadora').count()).toBe(0);
    await linha(p, 'welcome').getByText('ligada', { exact: true }).waitFor();

    await linha(p, 'welcome').getByText('Mensagem de boas-vindas').click();
    const boas = dialogo(p, 'Mensagem de boas-vindas');
    expect(await boas.getByRole('radio', { name: 'Só texto' }).getAttribute('aria-checked')).toBe(
      'true',
    );
    expect(await boas.getByRole('textbox', { name: 'Mensagem' }).inputValue()).toBe(
      'Oi {user}, bem-vindo ao {server}!',
    );
    await boas.getByRole('button', { name: 'Salvar mudanças' }).waitFor();
    await p.keyboard.press('Escape');

    await linha(p, 'auto_react').getByText('Reação automática').click();
    const reacao = dialogo(p, 'Reação automática');
    await reacao.getByText('O bot está sem permissão de ver canais.').waitFor();
    await reacao.getByText('O bot ainda não viu canais de texto nesse servidor.').waitFor();
    await semViolacoes(p);
  });
  it('store bot: blocked banks below the payment page; the same set in another order keeps "Salvar" off', async () => {
    const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
    await abrirBot(p, 'Loja Digital');
    await abrirPagina(p, 'pagamento');
    const linhaBancos = p.locator('[data-guia="bancos-bloqueados"]');
    await linhaBancos.getByText('PicPay').waitFor();
    await semViolacoes(p);

    const abrir = async () => {
      await linhaBancos.getByRole('button', { name: 'Escolher bancos' }).click();
      return dialogo(p, 'Bancos bloqueados');
    };
    const caminho = '/dashboard/assinaturas/sub-vendas/bancos-bloqueados';
    let d = await abrir();
    const salvar = d.getByRole('button', { name: 'Salvar' });
    expect(await salvar.isDisabled()).toBe(true);
    await d.getByRole('checkbox', { name: 'Nu Pagamentos' }).check();
    await d.getByText('2 bloqueados').waitFor();
    await semViolacoes(p);
    await salvar.click();
    await d.getByText('Bancos bloqueados salvos. O bot passa a usar em até 1 minuto.').waitFor();
    expect((await pedidos(emu, 'PUT', caminho)).map((r) => r.corpo)).toEqual([
      { bloqueados: ['22896431', '18236120'] },
    ]);
    await p.keyboard.press('Escape');
    await linhaBancos.getByText('PicPay, Nu Pagamentos').waitFor();

    // Untick and tick again: the same two banks in the other order are no change.
    d = await abrir();
    await d.getByRole('checkbox', { name: 'PicPay' }).uncheck();
    expect(await d.getByRole('button', { name: 'Salvar' }).isDisabled()).toBe(false);
    await d.getByRole('checkbox', { name: 'PicPay' }).check();
    expect(await d.getByRole('button', { name: 'Salvar' }).isDisabled()).toBe(true);
    expect(await pedidos(emu, 'PUT', caminho)).toHaveLength(1);
  });
});
