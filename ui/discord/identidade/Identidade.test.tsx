import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { falha, ok, servico } from '../../testes/servicoFalso';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { limpar } from '../../core/cache';
import type { PropsPagina, RegistroAssinatura } from '../../core';
import { AdminsDiscord } from './AdminsDiscord';
import { Administracao } from './Administracao';
import { Comandos } from './Comandos';
import { Credenciais } from './Credenciais';
import { Perfil } from './Perfil';
import { ZonaDeRisco } from './ZonaDeRisco';

const BASE = '/dashboard/assinaturas/bot%2F1';
const TOKEN = `${'M'.repeat(24)}.Gx_-1a.${'z'.repeat(30)}`;

function registro(mudanca: Partial<RegistroAssinatura> = {}): RegistroAssinatura {
  return {
    assinatura: { id: 'bot/1', status: 'ativa' },
    bot: {
      nome_bot: 'Loja',
      descricao: 'Bio guardada',
      features: { sistemas: ['sis-vendas'], adicionais: ['bio'] },
    },
    guild: { token_configurado: false, guild_id: null, bot_status: 'aguardando_convite' },
    ...mudanca,
  };
}

function props(a: RegistroAssinatura, pagina = 'perfil'): PropsPagina {
  return {
    assinatura: a,
    pagina: { id: pagina, nome: 'Página', palavras: [] },
    secao: { id: 'bot', nome: 'Bot', icone: 'robo', paginas: [] },
    nomeBot: 'Loja',
    abrirPagina: () => undefined,
    recarregar: () => Promise.resolve(),
    navegar: () => undefined,
    encaixes: {},
  };
}

const RUNTIME = {
  presence: { status: 'online' },
  timezone_name: 'America/Sao_Paulo',
  theme: { brand_color: '#1298db', brand_image_url: null },
  pix: {
    enabled: true,
    tipo: 'cpf',
    key: '12*******01',
    receiver_name: 'Ana',
    receiver_city: 'Rio',
  },
  presence_texto: 'Promo',
  presence_texto_padrao: 'Vendendo com a Kora',
  bio_padrao: 'Bio padrão',
  config_version: 7,
};

beforeEach(() => {
  limpar();
  localStorage.clear();
  servico.reiniciar();
  servico.rota('GET', '/dashboard/assinaturas/:a/runtime-settings', () =>
    ok(structuredClone(RUNTIME)),
  );
  servico.rota('PATCH', '/dashboard/assinaturas/:a/personalizar', { descricao: 'x' });
});
afterEach(cleanup);

describe('bio and status', () => {
  it.each<[string, string, Record<string, unknown> | null]>([
    ['status unchanged: no runtime write', 'Promo', null],
    ['status changed: the whole record, PIX key preserved', 'Natal', { presence_texto: 'Natal' }],
    ['status cleared: null', '  ', { presence_texto: null }],
  ])('%s', async (_caso, status, esperado) => {
    servico.rota('PATCH', '/dashboard/assinaturas/:a/runtime-settings', (p) =>
      ok({ ...RUNTIME, ...(p.corpo as object), config_version: 8 }),
    );
    render(<Perfil {...props(registro())} />);
    const campoStatus = await screen.findByLabelText<HTMLInputElement>('Jogando (status)');
    await waitFor(() => expect(campoStatus.value).toBe('Promo'));
    fireEvent.input(screen.getByLabelText('Sobre mim (bio)'), { target: { value: '  Nova bio ' } });
    fireEvent.input(campoStatus, { target: { value: status } });
    fireEvent.click(screen.getByRole('button', { name: 'Salvar bio e status' }));
    await screen.findByText('Bio e status salvos.');
    expect(servico.chamadasDe('PATCH', `${BASE}/personalizar`).map((c) => c.corpo)).toEqual([
      { descricao: 'Nova bio' },
    ]);
    const escritas = servico.chamadasDe('PATCH', `${BASE}/runtime-settings`).map((c) => c.corpo);
    if (esperado === null) return expect(escritas).toEqual([]);
    expect(escritas).toEqual([
      {
        presence: RUNTIME.presence,
        timezone_name: 'America/Sao_Paulo',
        brand_color: '#1298db',
        brand_image_url: null,
        pix_enabled: true,
        pix_key_type: 'cpf',
        pix_key_action: 'preserve',
        pix_key: null,
        pix_receiver_name: 'Ana',
        pix_receiver_city: 'Rio',
        ...esperado,
        config_version: 7,
      },
    ]);
  });

  it('a failed status write says the bio was saved, never "Bio e status salvos."', async () => {
    servico.rota('PATCH', '/dashboard/assinaturas/:a/runtime-settings', () =>
      falha(409, 'VERSAO_DESATUALIZADA', 'Alguém salvou antes.'),
    );
    render(<Perfil {...props(registro())} />);
    const campoStatus = await screen.findByLabelText<HTMLInputElement>('Jogando (status)');
    await waitFor(() => expect(campoStatus.value).toBe('Promo'));
    fireEvent.input(campoStatus, { target: { value: 'Natal' } });
    fireEvent.click(screen.getByRole('button', { name: 'Salvar bio e status' }));
    await screen.findByText('A bio foi salva, mas o status não: Alguém salvou antes.');
    expect(screen.queryByText('Bio e status salvos.')).toBeNull();
    // The stale record was read again; nothing was written twice.
    expect(servico.chamadasDe('PATCH', `${BASE}/runtime-settings`)).toHaveLength(1);
  });

  it('a Discord warning after the bio is stored shows as an error', async () => {
    servico.rota('PATCH', '/dashboard/assinaturas/:a/personalizar', {
      descricao: 'x',
      aviso_discord: 'O Discord cortou um link.',
    });
    render(<Perfil {...props(registro())} />);
    const campoStatus = await screen.findByLabelText<HTMLInputElement>('Jogando (status)');
    await waitFor(() => expect(campoStatus.value).toBe('Promo'));
    fireEvent.input(screen.getByLabelText('Sobre mim (bio)'), { target: { value: 'x' } });
    fireEvent.click(screen.getByRole('button', { name: 'Salvar bio e status' }));
    await screen.findByText('O Discord cortou um link.');
    expect(screen.queryByText('Bio e status salvos.')).toBeNull();
  });
});

describe('bot token', () => {
  it('refuses a bad shape, sends a good one and forgets it', async () => {
    servico.rota('PATCH', '/dashboard/assinaturas/:a/token', {});
    render(<Credenciais {...props(registro(), 'credenciais')} />);
    const campo = screen.getByPlaceholderText<HTMLInputElement>('Cole o token aqui');
    expect(campo.type).toBe('password');
    const salvar = screen.getByRole('button', { name: 'Salvar token' });
    fireEvent.input(campo, { target: { value: TOKEN.slice(0, 49) } });
    screen.getByText('Isso não parece um token de bot do Discord.');
    expect(salvar).toHaveProperty('disabled', true);
    fireEvent.input(campo, { target: { value: ` ${TOKEN} ` } });
    expect(salvar).toHaveProperty('disabled', false);
    fireEvent.click(salvar);
    await screen.findByText('Token salvo. O bot liga com ele em instantes.');
    expect(servico.chamadasDe('PATCH', `${BASE}/token`).map((c) => c.corpo)).toEqual([
      { bot_token: TOKEN },
    ]);
    expect(campo.value).toBe('');
    expect(JSON.stringify({ ...localStorage })).not.toContain(TOKEN);
  });

  it('an error text that repeats the token is replaced', async () => {
    servico.rota('PATCH', '/dashboard/assinaturas/:a/token', () =>
      falha(400, 'TOKEN_INVALIDO', `Token ${TOKEN} recusado`),
    );
    render(<Credenciais {...props(registro(), 'credenciais')} />);
    fireEvent.input(screen.getByPlaceholderText('Cole o token aqui'), { target: { value: TOKEN } });
    fireEvent.click(screen.getByRole('button', { name: 'Salvar token' }));
    await screen.findByText('Não deu pra salvar o token. Confira e tente de novo.');
    expect(document.body.textContent).not.toContain(TOKEN);
  });
});

describe('server check', () => {
  it('two servers: the choice list, then a check with the chosen id', async () => {
    servico.rota('POST', '/dashboard/assinaturas/:a/servidor/sincronizar', (p) =>
      p.corpo && (p.corpo as { guild_id?: string }).guild_id
        ? ok({})
        : falha(409, 'ESCOLHA_GUILD_OBRIGATORIA', 'Escolha.', {
            details: {
              guilds: [
                { id: '900000000000000201', name: 'Loja A' },
                { id: '900000000000000202', name: null },
              ],
            },
          }),
    );
    render(
      <Credenciais
        {...props(registro({ guild: { token_configurado: true, guild_id: null } }), 'credenciais')}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Já adicionei — verificar agora' }));
    await screen.findByText('O bot está em mais de um servidor — qual é o da loja?');
    expect(screen.queryByText('Servidor conferido com o Discord.')).toBeNull();
    expect(screen.queryByText('Escolha.')).toBeNull();
    fireEvent.click(
      screen.getByRole('button', { name: 'Usar este: Servidor sem nome (900000000000000202)' }),
    );
    await screen.findByText('Servidor conferido com o Discord.');
    expect(
      servico.chamadasDe('POST', `${BASE}/servidor/sincronizar`).map((c) => c.corpo ?? null),
    ).toEqual([null, { guild_id: '900000000000000202' }]);
  });
});

describe('slash commands', () => {
  it('a switch puts the whole list and the others wait', async () => {
    let desativados = ['ping'];
    servico.rota('GET', '/dashboard/assinaturas/:a/comandos', () =>
      ok({
        grupos: [{ grupo: 'Geral', comandos: [{ nome: 'ajuda' }, { nome: 'ping', admin: true }] }],
        desativados,
      }),
    );
    const soltar = servico.segurar('PUT', '/dashboard/assinaturas/:a/comandos', (p) => {
      desativados = (p.corpo as { desativados: string[] }).desativados;
      return ok({});
    });
    render(<Comandos {...props(registro(), 'comandos')} />);
    await screen.findByText('1 de 2 ligados');
    screen.getByText('só a equipe usa · desligado');
    fireEvent.click(screen.getByRole('switch', { name: 'Comando /ajuda ligado' }));
    await waitFor(() =>
      expect(screen.getByRole('switch', { name: 'Comando /ping ligado' })).toHaveProperty(
        'disabled',
        true,
      ),
    );
    soltar();
    await screen.findByText('/ajuda desligado. O bot aplica em até 1 minuto.');
    await screen.findByText('0 de 2 ligados');
    expect(servico.chamadasDe('PUT', `${BASE}/comandos`).map((c) => c.corpo)).toEqual([
      { desativados: ['ping', 'ajuda'] },
    ]);
  });
});

describe('a team member', () => {
  it('sees no token, images, people, server or danger controls', async () => {
    const pessoas = {
      persons: [{ id: 'p1', discord_id: '350000000000000001', username: 'bia', avatar_url: null }],
    };
    servico.rota('GET', '/dashboard/assinaturas/:a/confianca', pessoas);
    servico.rota('GET', '/dashboard/assinaturas/:a/moderadores', pessoas);
    const membro = registro({
      is_owner: false,
      guild: { token_configurado: true, guild_id: '900000000000000001', bot_status: 'online' },
    });
    const { container } = render(
      <>
        <Credenciais {...props(membro, 'credenciais')} />
        <Perfil {...props(membro)} />
        <Administracao {...props(membro, 'admins')} />
        <AdminsDiscord {...props(membro, 'cargos')} />
        <ZonaDeRisco {...props(membro, 'versao')} />
      </>,
    );
    await screen.findByText('bia', { selector: 'strong' });
    await screen.findByText('bia', { selector: 'span' });
    expect(container.querySelector('input[type="password"], input[type="file"]')).toBeNull();
    for (const nome of [
      'Trocar',
      'Desvincular',
      'Sincronizar com o Discord',
      'Remover bia',
      'Adicionar',
      '+ Adicionar pessoa',
      'Tirar bia dos administradores',
      'Transferir',
      'Excluir',
      'Salvar bio e status',
    ])
      expect(screen.queryByRole('button', { name: nome })).toBeNull();
    expect(screen.queryByText('Zona de risco')).toBeNull();
  });
});

describe('danger zone', () => {
  it('transfer: editing the id cancels the confirmation; success goes to the bot list', async () => {
    servico.rota('POST', '/dashboard/assinaturas/:a/transferir', {});
    const navegar = vi.fn();
    render(<ZonaDeRisco {...props(registro(), 'versao')} navegar={navegar} />);
    fireEvent.click(screen.getByRole('button', { name: 'Transferir' }));
    const campo = screen.getByLabelText<HTMLInputElement>('ID do Discord do novo dono');
    fireEvent.input(campo, { target: { value: '3100000000000000' } });
    expect(screen.getByRole('button', { name: 'Transferir' })).toHaveProperty('disabled', true);
    fireEvent.input(campo, { target: { value: '310000000000000002' } });
    fireEvent.click(screen.getByRole('button', { name: 'Transferir' }));
    fireEvent.input(campo, { target: { value: '3100000000000000029' } });
    expect(screen.queryByRole('button', { name: 'Confirmar transferência' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Transferir' }));
    fireEvent.click(screen.getByRole('button', { name: 'Confirmar transferência' }));
    await waitFor(() => expect(navegar).toHaveBeenCalledWith({ tela: 'dozi' }));
    expect(servico.chamadasDe('POST', `${BASE}/transferir`).map((c) => c.corpo)).toEqual([
      { discord_id_novo_dono: '3100000000000000029' },
    ]);
  });

  it('delete: a failure stays on the page with the message', async () => {
    servico.rota('POST', '/dashboard/assinaturas/:a/excluir', () =>
      falha(500, 'ERRO', 'Não deu pra excluir agora.'),
    );
    const navegar = vi.fn();
    render(<ZonaDeRisco {...props(registro(), 'versao')} navegar={navegar} />);
    fireEvent.click(screen.getByRole('button', { name: 'Excluir' }));
    fireEvent.click(screen.getByRole('button', { name: 'Excluir de vez' }));
    await screen.findByText('Não deu pra excluir agora.');
    expect(navegar).not.toHaveBeenCalled();
  });
});
