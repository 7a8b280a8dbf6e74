import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import {
  abrirBot,
  abrirPagina,
  entrarComAssinaturas,
  esperarComRelogio,
  forcar,
  pedidos,
  prepararArquivo,
  outroAparelho,
} from './app';
import { semViolacoes } from './navegador';
import type { Emulador } from './processos';

const arquivo = prepararArquivo();

const ROBUX = '/dashboard/sub-robux/kd/mensagens-personalizadas';
const LOJA = '/dashboard/sub-vendas/kora-store/embeds';
const OUTRO = '/dashboard/assinaturas/sub-tickets/mensagens-livres';

async function abrirLivres(nome: string): Promise<{ emu: Emulador; p: Page }> {
  const { emu, pagina: p } = await entrarComAssinaturas(arquivo);
  await abrirBot(p, nome);
  await abrirPagina(p, 'livres');
  await p.getByRole('heading', { name: 'Mensagens livres', level: 1 }).waitFor();
  return { emu, p };
}

async function criar(p: Page, nome: string): Promise<void> {
  await p.getByRole('button', { name: '+ Nova mensagem' }).click();
  const d = p.getByRole('dialog', { name: 'Nova mensagem' });
  const criarBotao = d.getByRole('button', { name: 'Criar e editar' });
  expect(await criarBotao.isDisabled()).toBe(true);
  await d.getByRole('textbox', { name: 'Nome da mensagem' }).fill(nome);
  await criarBotao.click();
  await p.getByRole('button', { name: '← Mensagens' }).waitFor();
}

const corpoDe = <T>(r: { corpo: unknown } | undefined) => r?.corpo as T;

describe.skipIf(arquivo.motivo !== null)('free messages, end to end', () => {
  it('Robux bot: a new message is edited again by its own id, even when a same-named one lands meanwhile; publish and delete', async () => {
    const { emu, p } = await abrirLivres('Kora Robux Store');
    await p.getByText('Nenhuma mensagem ainda').waitFor();
    await p
      .getByText(
        'Regras da loja, boas-vindas, aviso de manutenção… crie e publique em qualquer canal.',
      )
      .waitFor();
    await semViolacoes(p);

    // Hold our re-read after the save while another device saves a message of the same name.
    const { version } = await outroAparelho<{ version: number }>(emu, 'GET', ROBUX);
    await forcar(emu, { metodo: 'GET', caminho: ROBUX, atraso_ms: 2500 });
    const criacao = criar(p, 'Regras');
    await expect
      .poll(async () => (await pedidos(emu, 'PUT', ROBUX)).length, { timeout: 15_000 })
      .toBe(1);
    await outroAparelho(emu, 'PUT', ROBUX, {
      version: version + 1,
      mensagem: { id: '', nome: 'Regras', tipo: 'normal', conteudo: 'do outro aparelho' },
    });
    await criacao;
    const primeira = corpoDe<{ mensagem: Record<string, unknown> }>(
      (await pedidos(emu, 'PUT', ROBUX))[0],
    );
    expect(primeira.mensagem).toMatchObject({
      id: '',
      nome: 'Regras',
      tipo: 'componentsv2',
      cor: '#4cc9f0',
      mencionarEveryone: false,
      mensagemId: null,
    });

    // Card title with an emoji-less title and a body.
    await p.getByRole('textbox', { name: 'Título' }).fill('Regras do servidor');
    await p.getByRole('textbox', { name: 'Descrição' }).fill('Sem spam.');
    await p.locator('[data-guia="previa-discord"]').getByText('Sem spam.').waitFor();
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    await p.getByText('Rascunho salvo.').waitFor();
    const lista = await outroAparelho<{ mensagens: { id: string; conteudo: string }[] }>(
      emu,
      'GET',
      ROBUX,
    );
    expect(lista.mensagens.map((m) => m.conteudo)).toEqual([
      '## Regras do servidor\nSem spam.',
      'do outro aparelho',
    ]);
    const segunda = corpoDe<{ mensagem: { id: string } }>(
      (await pedidos(emu, 'PUT', ROBUX)).at(-1),
    );
    expect(segunda.mensagem.id).toBe(lista.mensagens[0]?.id);
    await semViolacoes(p);

    // Publish: disabled until a channel is chosen, then "Atualizar no Discord".
    const publicar = p.getByRole('button', { name: 'Publicar' });
    expect(await publicar.isDisabled()).toBe(true);
    await p
      .getByRole('combobox', { name: 'Canal onde publicar' })
      .selectOption({ label: '#geral' });
    await publicar.click();
    await p.getByText('Publicada no Discord.').waitFor();
    await p.getByRole('button', { name: 'Atualizar no Discord' }).waitFor();
    await p.getByText(/Salvar sozinho não muda a mensagem que já está no Discord/).waitFor();

    await p.getByRole('button', { name: 'Apagar' }).click();
    await p.getByRole('button', { name: 'Não' }).waitFor();
    await p.getByRole('button', { name: 'Apagar mesmo' }).click();
    await p.getByText('Apagada da biblioteca.').waitFor();
    await p
      .getByRole('button', { name: /^do outro aparelho|^Regras/ })
      .first()
      .waitFor();
    expect(await p.locator('.linha-livre').count()).toBe(1);
  });

  it('store bot: the special-role embed is never listed nor written; a 409 keeps the edit; publish with the bot offline is queued, not confirmed', async () => {
    const { emu, p } = await abrirLivres('Loja Digital');
    await p.locator('.linha-livre', { hasText: 'Regras da loja' }).waitFor();
    expect(await p.getByText('Termos do carrinho').count()).toBe(0);

    await criar(p, 'Aviso');
    const [novo] = await pedidos(emu, 'POST', LOJA);
    expect(corpoDe<Record<string, unknown>>(novo)).toMatchObject({
      nome: 'Aviso',
      tipo: 'componentsv2',
    });
    const lista = await outroAparelho<{ embeds: { id: string; nome: string }[] }>(emu, 'GET', LOJA);
    const id = lista.embeds.find((e) => e.nome === 'Aviso')?.id ?? '';

    // A stale version: the service's words, the edit kept, the next save goes through.
    await p.getByRole('radio', { name: 'Só texto' }).click();
    await p.getByRole('textbox', { name: 'Texto' }).fill('Loja fechada amanhã.');
    await forcar(emu, {
      metodo: 'PUT',
      caminho: `${LOJA}/${id}`,
      status: 409,
      corpo: {
        error: {
          code: 'VERSAO_DESATUALIZADA',
          message: 'Alguém salvou antes de você. Recarregue e tente de novo.',
          details: {},
        },
      },
    });
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    await p.getByText('Alguém salvou antes de você. Recarregue e tente de novo.').waitFor();
    expect(await p.getByRole('textbox', { name: 'Texto' }).inputValue()).toBe(
      'Loja fechada amanhã.',
    );
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    await p.getByText('Rascunho salvo.').waitFor();

    // The bot is offline: the command stays queued.
    await emu.controle('POST', '/controle/bot', { assinatura: 'sub-vendas', modo: 'offline' });
    await p
      .getByRole('combobox', { name: 'Canal onde publicar' })
      .selectOption({ label: '#geral' });
    await p.getByRole('button', { name: 'Publicar' }).click();
    await esperarComRelogio(
      p,
      p.getByText(
        'Pedido enviado, mas o bot ainda não confirmou. A mensagem sai assim que ele puder.',
      ),
    );
    expect(await p.getByText('Publicada no Discord.').count()).toBe(0);
    const [pub] = await pedidos(emu, 'POST', `${LOJA}/${id}/publicar`);
    expect(corpoDe<Record<string, unknown>>(pub)).toEqual({
      version: expect.any(Number) as number,
      canalId: '960000000000000001',
    });

    const tocouTermos = (await pedidos(emu, 'PUT', (c) => c.startsWith(LOJA))).some((r) =>
      r.caminho.includes('emb-termos'),
    );
    expect(tocouTermos).toBe(false);
    await semViolacoes(p);
  });

  it('ticket bot: plain text with a link button, validation in order, then published', async () => {
    const { emu, p } = await abrirLivres('Atendimento');
    await criar(p, 'Como abrir ticket');
    await p.getByRole('radio', { name: 'Só texto' }).click();
    await p.getByRole('heading', { name: /3 Botões/ }).waitFor();
    await p.getByRole('heading', { name: /4 Onde publicar/ }).waitFor();
    await p.getByRole('textbox', { name: 'Texto' }).fill('Clique abaixo.');
    await p.getByRole('button', { name: '+ Botão' }).click();
    await p
      .getByRole('combobox', { name: 'O que o botão faz' })
      .selectOption({ label: 'Abrir link' });
    await p.getByRole('textbox', { name: 'Endereço do link' }).fill('https://');
    await p.getByRole('button', { name: 'Salvar', exact: true }).click();
    await p.getByText('O botão “Abrir” abre um link: cole o endereço https://.').waitFor();
    await p.getByRole('textbox', { name: 'Endereço do link' }).fill('https://kora.example/ticket');
    await p
      .getByRole('combobox', { name: 'Canal onde publicar' })
      .selectOption({ label: '#geral' });
    await semViolacoes(p);
    await p.getByRole('button', { name: 'Publicar' }).click();
    await p.getByText('Publicada no Discord.').waitFor();
    const ultima = (await pedidos(emu, 'PUT', OUTRO)).at(-1);
    expect(corpoDe<{ mensagem: Record<string, unknown> }>(ultima).mensagem).toMatchObject({
      tipo: 'normal',
      conteudo: 'Clique abaixo.',
      botoes: [
        {
          rotulo: 'Abrir',
          emoji: '',
          estilo: 'secondary',
          acao: 'link',
          destino: 'https://kora.example/ticket',
        },
      ],
    });
    await p.getByRole('button', { name: '← Mensagens' }).click();
    await p
      .locator('.linha-livre', { hasText: 'Como abrir ticket' })
      .getByText(/em #geral · publicada/)
      .waitFor();
  });
});
