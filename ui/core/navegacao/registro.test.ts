import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { filtrarAjuda, PERGUNTAS } from './ajuda';
import { ehDono, type RegistroAssinatura } from '../assinatura';
import { entradasPaleta, filtrarPaleta, LIMITE_RESULTADOS, LIMITE_VAZIA } from './paleta';
import {
  acharPagina,
  arvoreDoBot,
  buscarConfiguracao,
  normalizarBusca,
  paginaDaRota,
  tiposDosSistemas,
  type Secao,
} from './registro';

const arvore = (...sistemas: string[]) => arvoreDoBot(tiposDosSistemas(sistemas));
const resumo = (a: Secao[]) =>
  a.map((s) => `${s.nome}: ${s.paginas.map((p) => p.nome).join(', ')}`);

describe('bot kind flags', () => {
  it.each([
    [['sis-vendas'], { robux: false, market: true, tickets: false, oauth: false }],
    [['sis-vendas', 'sis-tickets'], { robux: false, market: false, tickets: true, oauth: false }],
    [['sis-robux', 'sis-oauth2'], { robux: true, market: false, tickets: false, oauth: true }],
    [[], { robux: false, market: false, tickets: false, oauth: false }],
  ])('%j', (sistemas, tipos) => {
    expect(tiposDosSistemas(sistemas)).toEqual(tipos);
  });
});

describe('owner-only controls', () => {
  it.each([
    [true, true],
    [false, false],
    [undefined, true],
  ])('is_owner %s → owner %s', (is_owner, dono) => {
    const a: RegistroAssinatura = { assinatura: { id: 'x' } };
    if (is_owner !== undefined) a.is_owner = is_owner;
    expect(ehDono(a)).toBe(dono);
  });
});

describe('section tree', () => {
  it('store bot', () => {
    expect(resumo(arvore('sis-vendas'))).toEqual([
      'Início: Início',
      'Vendas: Pedidos, Clientes, Relatórios',
      'Compra: Produtos, Painéis, Carrinho, Mensagens',
      'Pagamento: Pagamento',
      'Extras: Recuperar vendas, Promoções, Termos, Automações, Mensagens livres',
      'Discord: Canais, Cargos',
      'Bot: Perfil, Nome e credenciais, Administração, Comandos, Versão e risco',
      'Registro: Logs',
    ]);
    const extras = arvore('sis-vendas').find((s) => s.id === 'extras');
    expect(extras?.paginas.filter((p) => p.emBreve).map((p) => p.id)).toEqual(['recuperar']);
  });

  it('Robux and ticket bot', () => {
    expect(resumo(arvore('sis-robux', 'sis-tickets'))).toEqual([
      'Início: Início',
      'Atendimento: Tickets, Números',
      'Vendas: Pedidos, Clientes, Relatórios',
      'Loja: Painel de compra, Kora Bypass, Game Pass, Preço e limites, Pausar a loja',
      'Mensagens: Mensagem do ticket',
      'Pagamento: Pagamento',
      'Extras: Recuperar vendas, Promoções, Termos, Mensagens livres',
      'Discord: Canais, Cargos, Automações',
      'Bot: Perfil, Nome e credenciais, Administração, Comandos, Versão e risco',
      'Registro: Logs',
    ]);
  });

  it('verification-only bot', () => {
    expect(resumo(arvore('sis-oauth2'))).toEqual([
      'Início: Início',
      'Verificação: Visão geral, Membros, Painel, Servidor reserva, Ajustes',
      'Bot: Perfil, Nome e credenciais, Administração, Comandos, Versão e risco',
      'Discord: Cargos, Automações',
    ]);
  });

  it('ticket-only bot', () => {
    expect(resumo(arvore('sis-tickets'))).toEqual([
      'Início: Início',
      'Atendimento: Tickets, Números',
      'Mensagens: Mensagem do ticket, Termos, Mensagens livres',
      'Pagamento: Pagamento',
      'Discord: Cargos, Automações',
      'Bot: Perfil, Nome e credenciais, Administração, Comandos, Versão e risco',
    ]);
  });

  it('keywords follow the kind of bot', () => {
    const palavras = (a: Secao[], id: string) =>
      a.flatMap((s) => s.paginas).find((p) => p.id === id)?.palavras;
    expect(palavras(arvore('sis-tickets'), 'termos')).toContain('antes de abrir o ticket');
    expect(palavras(arvore('sis-robux'), 'termos')).toContain('termos de compra');
    expect(palavras(arvore('sis-vendas'), 'pagamento')).toContain('prazo do pix');
    expect(palavras(arvore('sis-robux'), 'pagamento')).not.toContain('prazo do pix');
    expect(palavras(arvore('sis-vendas'), 'automacoes')).toContain('opcional');
    expect(palavras(arvore('sis-tickets'), 'automacoes')).not.toContain('opcional');
  });
});

describe('section tree of every kind combination', () => {
  // Flags: r robux, m market, t tickets, o oauth. Section and page ids in order,
  // and a digest of the whole tree (names, icons, keywords, "em breve") as the
  // trees were when they were written by hand, save the ticket and log sections'
  // icons, which later got drawings of their own.
  it.each<[string, string, string]>([
    [
      '----',
      'inicio:inicio pagamento:pagamento discord:cargos,automacoes bot:perfil,credenciais,admins,comandos,versao',
      '68bdbafda66e7da1',
    ],
    [
      'r---',
      'inicio:inicio vendas:pedidos,clientes,relatorios loja:painel,bypass,gamepass,preco,pausa pagamento:pagamento extras:recuperar,promocoes,termos,livres discord:canais,cargos,automacoes bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '9ab24efa2d0b6383',
    ],
    [
      '-m--',
      'inicio:inicio vendas:carrinhos,clientes,relatorios compra:produtos,paineis-loja,carrinho,mensagens pagamento:pagamento extras:recuperar,promocoes,termos,automacoes,livres discord:canais,cargos bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '70f12ea37491080b',
    ],
    [
      'rm--',
      'inicio:inicio vendas:carrinhos,clientes,relatorios compra:produtos,paineis-loja,carrinho,mensagens pagamento:pagamento extras:recuperar,promocoes,termos,automacoes,livres discord:canais,cargos bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '70f12ea37491080b',
    ],
    [
      '--t-',
      'inicio:inicio atendimento:tickets,tickets-numeros mensagens:paineis-ticket,termos,livres pagamento:pagamento discord:cargos,automacoes bot:perfil,credenciais,admins,comandos,versao',
      'd8c2be5ba7585f54',
    ],
    [
      'r-t-',
      'inicio:inicio atendimento:tickets,tickets-numeros vendas:pedidos,clientes,relatorios loja:painel,bypass,gamepass,preco,pausa mensagens:paineis-ticket pagamento:pagamento extras:recuperar,promocoes,termos,livres discord:canais,cargos,automacoes bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '4bcc5bab86d1495f',
    ],
    [
      '-mt-',
      'inicio:inicio vendas:carrinhos,clientes,relatorios compra:produtos,paineis-loja,carrinho,mensagens pagamento:pagamento extras:recuperar,promocoes,termos,automacoes,livres discord:canais,cargos bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '70f12ea37491080b',
    ],
    [
      'rmt-',
      'inicio:inicio vendas:carrinhos,clientes,relatorios compra:produtos,paineis-loja,carrinho,mensagens pagamento:pagamento extras:recuperar,promocoes,termos,automacoes,livres discord:canais,cargos bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '70f12ea37491080b',
    ],
    [
      '---o',
      'inicio:inicio verificacao:verificacao,verificacao-membros,verificacao-painel,verificacao-servidor,verificacao-ajustes bot:perfil,credenciais,admins,comandos,versao discord:cargos,automacoes',
      '8df7cc773a217e9b',
    ],
    [
      'r--o',
      'inicio:inicio vendas:pedidos,clientes,relatorios loja:painel,bypass,gamepass,preco,pausa pagamento:pagamento extras:recuperar,promocoes,termos,livres discord:canais,cargos,automacoes verificacao:verificacao,verificacao-membros,verificacao-painel,verificacao-servidor,verificacao-ajustes bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '2e26c545bea05fd5',
    ],
    [
      '-m-o',
      'inicio:inicio vendas:carrinhos,clientes,relatorios compra:produtos,paineis-loja,carrinho,mensagens pagamento:pagamento extras:recuperar,promocoes,termos,automacoes,livres discord:canais,cargos bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '70f12ea37491080b',
    ],
    [
      'rm-o',
      'inicio:inicio vendas:carrinhos,clientes,relatorios compra:produtos,paineis-loja,carrinho,mensagens pagamento:pagamento extras:recuperar,promocoes,termos,automacoes,livres discord:canais,cargos bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '70f12ea37491080b',
    ],
    [
      '--to',
      'inicio:inicio atendimento:tickets,tickets-numeros mensagens:paineis-ticket,termos,livres pagamento:pagamento discord:cargos,automacoes verificacao:verificacao,verificacao-membros,verificacao-painel,verificacao-servidor,verificacao-ajustes bot:perfil,credenciais,admins,comandos,versao',
      'ebd8a765505d7c7c',
    ],
    [
      'r-to',
      'inicio:inicio atendimento:tickets,tickets-numeros vendas:pedidos,clientes,relatorios loja:painel,bypass,gamepass,preco,pausa mensagens:paineis-ticket pagamento:pagamento extras:recuperar,promocoes,termos,livres discord:canais,cargos,automacoes verificacao:verificacao,verificacao-membros,verificacao-painel,verificacao-servidor,verificacao-ajustes bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '45111d72671c3565',
    ],
    [
      '-mto',
      'inicio:inicio vendas:carrinhos,clientes,relatorios compra:produtos,paineis-loja,carrinho,mensagens pagamento:pagamento extras:recuperar,promocoes,termos,automacoes,livres discord:canais,cargos bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '70f12ea37491080b',
    ],
    [
      'rmto',
      'inicio:inicio vendas:carrinhos,clientes,relatorios compra:produtos,paineis-loja,carrinho,mensagens pagamento:pagamento extras:recuperar,promocoes,termos,automacoes,livres discord:canais,cargos bot:perfil,credenciais,admins,comandos,versao registro:logs',
      '70f12ea37491080b',
    ],
  ])('%s', (flags, ids, digest) => {
    const a = arvoreDoBot({
      robux: flags.includes('r'),
      market: flags.includes('m'),
      tickets: flags.includes('t'),
      oauth: flags.includes('o'),
    });
    expect(a.map((s) => `${s.id}:${s.paginas.map((pg) => pg.id).join(',')}`).join(' ')).toBe(ids);
    expect(createHash('sha256').update(JSON.stringify(a)).digest('hex').slice(0, 16)).toBe(digest);
  });
});

describe('page chosen by a route', () => {
  it.each([
    [['sis-vendas'], 'market:estoque', 'produtos'],
    [['sis-vendas'], 'market:carrinhos', 'carrinhos'],
    [['sis-robux'], 'etapas', 'painel'],
    [['sis-vendas'], 'etapas', 'carrinho'],
    [['sis-vendas'], 'regras', 'carrinho'],
    // A store bot has "Entrega" outside its side bar; other kinds fall back.
    [['sis-vendas'], 'entrega', 'entrega'],
    [['sis-robux', 'sis-vendas'], 'entrega', 'inicio'],
    [['sis-robux'], 'entrega', 'inicio'],
    [['sis-vendas'], 'painel', 'produtos'],
    [['sis-robux'], 'painel', 'painel'],
    [['sis-robux'], 'delivery:pedidos', 'pedidos'],
    [['sis-robux'], 'delivery:entrega', 'bypass'],
    [['sis-tickets'], 'paineis', 'paineis-ticket'],
    [['sis-tickets'], 'config', 'credenciais'],
    [['sis-robux'], 'pedido-que-nao-existe', 'inicio'],
    [['sis-oauth2'], 'pagamento', 'inicio'],
    [['sis-robux'], undefined, 'inicio'],
  ])('%j abrir=%s → %s', (sistemas, abrir, esperada) => {
    expect(paginaDaRota(arvore(...sistemas), abrir)).toBe(esperada);
  });
});

describe('configuration search', () => {
  it('normalises accents, case and hyphens', () => {
    expect(normalizarBusca('  Boas-Vindas ÁREA ')).toBe('boas vindas area');
  });

  it('"pix" on a store bot finds Pagamento and Recuperar vendas', () => {
    const r = buscarConfiguracao(arvore('sis-vendas'), 'pix');
    expect(r.map((x) => [x.pagina.id, x.achado])).toEqual([
      ['pagamento', 'pix'],
      ['recuperar', 'pix vencido'],
    ]);
  });

  it('label first, then section, then keywords; empty query finds nothing', () => {
    const a = arvore('sis-vendas');
    expect(buscarConfiguracao(a, 'ORDEM')[0]?.achado).toBe('ordem');
    expect(buscarConfiguracao(a, 'extras').map((x) => x.achado)).toEqual([
      'Extras',
      'Extras',
      'Extras',
      'Extras',
      'Extras',
    ]);
    expect(buscarConfiguracao(a, 'reacao automatica')[0]?.pagina.id).toBe('automacoes');
    expect(buscarConfiguracao(a, '   ')).toEqual([]);
    expect(buscarConfiguracao(a, 'xyzw')).toEqual([]);
  });
});

function assinatura(id: string, nome: string, sistemas: string[]): RegistroAssinatura {
  return { assinatura: { id }, bot: { nome_bot: nome, features: { sistemas } } };
}

describe('command palette', () => {
  const entradas = entradasPaleta([
    assinatura('s1', 'Loja Digital', ['sis-vendas']),
    assinatura('s2', '', ['sis-robux']),
  ]);

  it('fixed entries first, then every page of every bot', () => {
    expect(entradas.slice(0, 7).map((e) => `${e.rotulo} (${e.lugar})`)).toEqual([
      'Início (apps)',
      'Meus bots (Kora Dudi)',
      'Comprar bot novo (Kora Dudi)',
      'Kora IA (app)',
      'Pagamentos e faturas (Minha conta)',
      'Tema e aparência (Minha conta)',
      'Segurança e sessões (Minha conta)',
    ]);
    expect(entradas[7]).toEqual({
      rotulo: 'Loja Digital',
      lugar: 'bot',
      rota: { tela: 'bot', id: 's1', voltar: 'dozi', abrir: 'inicio' },
    });
    expect(entradas[8]?.lugar).toBe('Loja Digital · Vendas');
    expect(entradas.some((e) => e.rotulo === 'Bot sem nome' && e.lugar === 'bot')).toBe(true);
  });

  it.each([
    ['fat pag', ['Pagamentos e faturas']],
    ['PAG fat', ['Pagamentos e faturas']],
    ['segurança', ['Segurança e sessões']],
    ['loja digital vendas', ['Pedidos', 'Clientes', 'Relatórios', 'Recuperar vendas']],
    ['zzz', []],
  ])('"%s"', (consulta, rotulos) => {
    expect(filtrarPaleta(entradas, consulta).map((e) => e.rotulo)).toEqual(rotulos);
  });

  it('the "fat pag" entry opens the payments tab', () => {
    expect(filtrarPaleta(entradas, 'fat pag')[0]?.rota).toEqual({
      tela: 'conta',
      aba: 'pagamentos',
    });
  });

  it('caps: 12 with an empty query, 30 matches otherwise', () => {
    expect(filtrarPaleta(entradas, '')).toHaveLength(LIMITE_VAZIA);
    const muitas = entradasPaleta(
      Array.from({ length: 5 }, (_, i) => assinatura(`x${i}`, `Bot ${i}`, ['sis-robux'])),
    );
    expect(filtrarPaleta(muitas, 'bot')).toHaveLength(LIMITE_RESULTADOS);
  });
});

describe('help', () => {
  it('fourteen questions; search ignores accents and case', () => {
    expect(PERGUNTAS).toHaveLength(14);
    expect(filtrarAjuda('').length).toBe(14);
    expect(filtrarAjuda('REEMBOLSO').map((p) => p.pergunta)).toEqual(['Como reembolso um pedido?']);
    expect(filtrarAjuda('codigo do seu e-mail').map((p) => p.pergunta)).toEqual([
      'Como reembolso um pedido?',
    ]);
    expect(filtrarAjuda('nada disso existe')).toEqual([]);
  });
});

describe('pages outside the side bar', () => {
  it('"Entrega" of a store bot opens but is neither listed nor found by the search', () => {
    const a = arvore('sis-vendas');
    expect(acharPagina(a, 'entrega')?.secao.id).toBe('compra');
    expect(a.flatMap((s) => s.paginas.map((p) => p.id))).not.toContain('entrega');
    expect(buscarConfiguracao(a, 'Entrega').map((r) => r.pagina.id)).not.toContain('entrega');
  });
});
