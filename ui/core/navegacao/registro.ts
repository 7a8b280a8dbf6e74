/**
 * The page registry as data: the section tree of each kind of bot, labels,
 * icons, search keywords, old page names and fallbacks. Every route member that
 * names a page (notices, the service map, links between pages) passes through here.
 */
import { normalizar } from '../../kit/formato';
import { sistemasDe, type RegistroAssinatura } from '../assinatura';
import type { IconeSecao, Pagina, Secao, TiposBot } from '../tela';

export type { IconeSecao, Pagina, Secao, TiposBot } from '../tela';

export function tiposDosSistemas(sistemas: readonly string[]): TiposBot {
  return {
    robux: sistemas.includes('sis-robux'),
    market: sistemas.length === 1 && sistemas[0] === 'sis-vendas',
    tickets: sistemas.includes('sis-tickets'),
    oauth: sistemas.includes('sis-oauth2'),
  };
}

export function tiposDoBot(a: RegistroAssinatura | null | undefined): TiposBot {
  return tiposDosSistemas(sistemasDe(a));
}

/** Verification only: oauth, and neither Robux nor tickets. */
export function soVerificacao(t: TiposBot): boolean {
  return t.oauth && !t.robux && !t.tickets;
}

const p = (id: string, nome: string, palavras: readonly string[], emBreve = false): Pagina =>
  emBreve ? { id, nome, palavras, emBreve } : { id, nome, palavras };

// Keywords shared by every kind.
const PALAVRAS = {
  inicio: ['visão geral', 'vendido hoje', 'primeiros passos', 'renovar'],
  carrinhos: ['pedido', 'carrinhos', 'carrinho aberto', 'reembolsar'],
  pedidos: ['entreguei', 'reembolsar', 'pedido'],
  clientes: ['bloquear', 'blacklist', 'histórico'],
  relatorios: ['gráfico', 'mais vendidos', 'faturamento'],
  produtos: [
    'estoque',
    'preço',
    'desconto por quantidade',
    'entrega',
    'postar produto',
    'vendidos',
    'mensagem do produto',
  ],
  paineisLoja: [
    'painel',
    'painéis',
    'menu',
    'ordem',
    'esgotado',
    'repostar',
    'painel da loja',
    'comandos públicos',
    'nome no painel',
  ],
  carrinho: [
    'vendas ligadas',
    'onde abre',
    'categoria',
    'tópico',
    'prazo',
    'botão de dúvida',
    'carrinho aberto',
    'revisão',
    'cancelado',
  ],
  mensagens: [
    'textos que o cliente lê',
    'carrinho aberto',
    'revisão',
    'cancelado',
    'pagamento aprovado',
    'avaliação',
    'falha na entrega',
    'chamada do painel',
  ],
  pagamentoLoja: [
    'pix',
    'efí',
    'mercado pago',
    'pagbank',
    'pix manual',
    'bancos bloqueados',
    'pix vence',
    'prazo do pix',
    'pagamento aprovado',
  ],
  pagamento: ['pix', 'efí', 'mercado pago', 'pagbank', 'pix manual', 'bancos bloqueados'],
  recuperarLoja: [
    'ofertas',
    'cancelou',
    'desistiu',
    'oferta',
    'resgate',
    'motivo',
    'pix vencido',
    'desconto',
    'opcional',
  ],
  recuperarRobux: [
    'cancelou',
    'desistiu',
    'oferta',
    'resgate',
    'motivo',
    'pix vencido',
    'desconto',
    'opcional',
  ],
  promocoes: ['cupom', 'cupons', 'desconto', 'opcional'],
  termosCompra: ['termos de compra', 'aceite', 'regras', 'opcional'],
  termosTicket: ['termos', 'aceite', 'regras', 'antes de abrir o ticket'],
  automacoes: ['boas-vindas', 'reação automática', 'controle de pings', 'calculadora', 'ia'],
  automacoesLoja: [
    'boas-vindas',
    'reação automática',
    'controle de pings',
    'calculadora',
    'ia',
    'opcional',
  ],
  livresLoja: ['embeds', 'regras', 'avisos', 'opcional'],
  livresRobux: ['embeds', 'regras', 'avisos', 'mensagem personalizada', 'opcional'],
  livresTicket: ['embeds', 'regras', 'avisos', 'mensagem personalizada'],
  canaisLoja: ['avisos', 'logs', 'canal de vendas'],
  canaisRobux: ['avisos', 'logs', 'tópico', 'categoria'],
  cargos: ['equipe', 'moderadores', 'cargo por gasto', 'staff'],
  tickets: ['abertos', 'histórico', 'assumir', 'transferir', 'fechar ticket', 'prioridade'],
  ticketsNumeros: ['relatório', 'tempo de resposta', 'nota', 'avaliação', 'atendentes'],
  painel: [
    'botões do painel',
    'banner',
    'mensagens da compra',
    'etapas',
    'textos',
    'mensagens do fluxo',
    'pix gerado',
    'painel da loja',
  ],
  bypass: ['entrega automática', 'conta roblox', 'cookie', 'estoque', 'aprovação'],
  gamepass: ['jogos', 'passes', 'catálogo'],
  preco: ['mínimo', 'máximo', 'limite do grupo', 'carrinho parado', 'preço do milheiro'],
  pausa: ['pausa', 'fechar loja', 'pausar grupo'],
  paineisTicket: [
    'painel',
    'painéis',
    'abrir ticket',
    'opções',
    'dentro do ticket',
    'mensagem de abertura',
    'botões do ticket',
    'assumir',
    'inatividade',
    'ticket parado',
    'logs',
    'avaliação',
    'reabrir',
  ],
  verificacao: ['oauth2', 'oauth', 'verificar', 'verificações por dia'],
  verificacaoMembros: ['verificados', 'quem verificou', 'lista de membros'],
  verificacaoPainel: ['botão de verificar', 'publicar painel', 'cor do painel'],
  verificacaoServidor: [
    'servidor caiu',
    'resgatar membros',
    'puxar membros',
    'montar servidor',
    'modelo do servidor',
    'backup',
    'copiar servidor',
    'canais',
    'categorias',
  ],
  verificacaoAjustes: [
    'ligar verificação',
    'cargo de verificado',
    'cargo extra',
    'conta nova',
    'conta fake',
    'idade da conta',
    'logs',
  ],
  perfil: ['foto', 'banner', 'bio', 'status', 'adicional'],
  credenciais: [
    'nome do bot',
    'token',
    'servidor',
    'id da aplicação',
    'client secret',
    'endereço de retorno',
    'redirect',
    'oauth2',
  ],
  admins: ['quem administra', 'usuários de confiança', 'dono'],
  comandos: ['slash', 'barra', 'desligar comando', 'ligar comando', '/help', 'opcional'],
  versao: ['atualizar', 'transferir', 'excluir', 'add-ons', 'sistemas'],
  logs: ['registro', 'erros'],
} as const;

// Which kinds show a page. A store bot (market) has its own set; the others
// combine Robux, tickets and verification.
type Quando = (t: TiposBot) => boolean;
const sempre: Quando = () => true;
const loja: Quando = (t) => t.market;
const outros: Quando = (t) => !t.market;
const robux: Quando = (t) => !t.market && t.robux;
const vende: Quando = (t) => t.market || t.robux;
const tickets: Quando = (t) => !t.market && t.tickets;
const soTickets: Quando = (t) => !t.market && t.tickets && !t.robux;
const oauth: Quando = (t) => !t.market && t.oauth;
const cobra: Quando = (t) => t.market || !soVerificacao(t);

interface LinhaSecao {
  id: string;
  nome: string;
  icone: IconeSecao;
  paginas: readonly (readonly [Quando, Pagina])[];
  /** Pages of the section reached only from another screen: not in the side bar or the search. */
  ocultas?: readonly (readonly [Quando, Pagina])[];
}

/** Every section and page of every kind, in side-bar order; empty sections drop out. */
const SECOES: readonly LinhaSecao[] = [
  {
    id: 'inicio',
    nome: 'Início',
    icone: 'casa',
    paginas: [[sempre, p('inicio', 'Início', PALAVRAS.inicio)]],
  },
  {
    id: 'atendimento',
    nome: 'Atendimento',
    icone: 'ticket',
    paginas: [
      [tickets, p('tickets', 'Tickets', PALAVRAS.tickets)],
      [tickets, p('tickets-numeros', 'Números', PALAVRAS.ticketsNumeros)],
    ],
  },
  {
    id: 'vendas',
    nome: 'Vendas',
    icone: 'sacola',
    paginas: [
      [loja, p('carrinhos', 'Pedidos', PALAVRAS.carrinhos)],
      [robux, p('pedidos', 'Pedidos', PALAVRAS.pedidos)],
      [vende, p('clientes', 'Clientes', PALAVRAS.clientes)],
      [vende, p('relatorios', 'Relatórios', PALAVRAS.relatorios)],
    ],
  },
  {
    id: 'compra',
    nome: 'Compra',
    icone: 'loja',
    paginas: [
      [loja, p('produtos', 'Produtos', PALAVRAS.produtos)],
      [loja, p('paineis-loja', 'Painéis', PALAVRAS.paineisLoja)],
      [loja, p('carrinho', 'Carrinho', PALAVRAS.carrinho)],
      [loja, p('mensagens', 'Mensagens', PALAVRAS.mensagens)],
    ],
    // A store bot reaches "Entrega" from a product's delivery tab; other kinds fall back.
    ocultas: [[loja, p('entrega', 'Entrega', [])]],
  },
  {
    id: 'loja',
    nome: 'Loja',
    icone: 'loja',
    paginas: [
      [robux, p('painel', 'Painel de compra', PALAVRAS.painel)],
      [robux, p('bypass', 'Kora Bypass', PALAVRAS.bypass)],
      [robux, p('gamepass', 'Game Pass', PALAVRAS.gamepass)],
      [robux, p('preco', 'Preço e limites', PALAVRAS.preco)],
      [robux, p('pausa', 'Pausar a loja', PALAVRAS.pausa)],
    ],
  },
  {
    id: 'mensagens',
    nome: 'Mensagens',
    icone: 'mensagem',
    paginas: [
      [tickets, p('paineis-ticket', 'Mensagem do ticket', PALAVRAS.paineisTicket)],
      [soTickets, p('termos', 'Termos', PALAVRAS.termosTicket)],
      [soTickets, p('livres', 'Mensagens livres', PALAVRAS.livresTicket)],
    ],
  },
  {
    id: 'pagamento',
    nome: 'Pagamento',
    icone: 'pix',
    paginas: [
      [loja, p('pagamento', 'Pagamento', PALAVRAS.pagamentoLoja)],
      [(t) => outros(t) && cobra(t), p('pagamento', 'Pagamento', PALAVRAS.pagamento)],
    ],
  },
  {
    id: 'extras',
    nome: 'Extras',
    icone: 'estrela',
    paginas: [
      [loja, p('recuperar', 'Recuperar vendas', PALAVRAS.recuperarLoja, true)],
      [robux, p('recuperar', 'Recuperar vendas', PALAVRAS.recuperarRobux, true)],
      [vende, p('promocoes', 'Promoções', PALAVRAS.promocoes)],
      [vende, p('termos', 'Termos', PALAVRAS.termosCompra)],
      [loja, p('automacoes', 'Automações', PALAVRAS.automacoesLoja)],
      [loja, p('livres', 'Mensagens livres', PALAVRAS.livresLoja)],
      [robux, p('livres', 'Mensagens livres', PALAVRAS.livresRobux)],
    ],
  },
  {
    id: 'discord',
    nome: 'Discord',
    icone: 'hash',
    paginas: [
      [loja, p('canais', 'Canais', PALAVRAS.canaisLoja)],
      [robux, p('canais', 'Canais', PALAVRAS.canaisRobux)],
      [sempre, p('cargos', 'Cargos', PALAVRAS.cargos)],
      [outros, p('automacoes', 'Automações', PALAVRAS.automacoes)],
    ],
  },
  {
    id: 'verificacao',
    nome: 'Verificação',
    icone: 'escudo',
    paginas: [
      [oauth, p('verificacao', 'Visão geral', PALAVRAS.verificacao)],
      [oauth, p('verificacao-membros', 'Membros', PALAVRAS.verificacaoMembros)],
      [oauth, p('verificacao-painel', 'Painel', PALAVRAS.verificacaoPainel)],
      [oauth, p('verificacao-servidor', 'Servidor reserva', PALAVRAS.verificacaoServidor)],
      [oauth, p('verificacao-ajustes', 'Ajustes', PALAVRAS.verificacaoAjustes)],
    ],
  },
  {
    id: 'bot',
    nome: 'Bot',
    icone: 'robo',
    paginas: [
      [sempre, p('perfil', 'Perfil', PALAVRAS.perfil)],
      [sempre, p('credenciais', 'Nome e credenciais', PALAVRAS.credenciais)],
      [sempre, p('admins', 'Administração', PALAVRAS.admins)],
      [sempre, p('comandos', 'Comandos', PALAVRAS.comandos)],
      [sempre, p('versao', 'Versão e risco', PALAVRAS.versao)],
    ],
  },
  {
    id: 'registro',
    nome: 'Registro',
    icone: 'registro',
    paginas: [[vende, p('logs', 'Logs', PALAVRAS.logs)]],
  },
];

// A verification-only bot leads with what it is for.
const PRIMEIRO_VERIFICACAO = ['inicio', 'verificacao', 'bot', 'discord'];

/** The section tree of a kind of bot, in side-bar order (fresh records on every call). */
export function arvoreDoBot(t: TiposBot): Secao[] {
  const cheias: Secao[] = [];
  for (const { id, nome, icone, paginas, ocultas } of SECOES) {
    const dela = paginas.filter(([quando]) => quando(t)).map(([, pg]) => ({ ...pg }));
    const escondidas = (ocultas ?? []).filter(([quando]) => quando(t)).map(([, pg]) => ({ ...pg }));
    if (dela.length === 0) continue;
    cheias.push(
      escondidas.length > 0
        ? { id, nome, icone, paginas: dela, ocultas: escondidas }
        : { id, nome, icone, paginas: dela },
    );
  }
  if (t.market || !soVerificacao(t)) return cheias;
  return [
    ...PRIMEIRO_VERIFICACAO.flatMap((id) => cheias.filter((s) => s.id === id)),
    ...cheias.filter((s) => !PRIMEIRO_VERIFICACAO.includes(s.id)),
  ];
}

/** Old page names accepted in a route's `abrir`. */
export const NOMES_ANTIGOS: Readonly<Record<string, string>> = {
  visao: 'inicio',
  'delivery:visao': 'inicio',
  'market:visao': 'inicio',
  config: 'credenciais',
  servidores: 'credenciais',
  'delivery:pedidos': 'pedidos',
  moderadores: 'cargos',
  'market:carrinhos': 'carrinhos',
  automacao: 'automacoes',
  'delivery:clientes': 'clientes',
  'market:clientes': 'clientes',
  paineis: 'paineis-ticket',
  'delivery:entrega': 'bypass',
  'delivery:catalogo': 'gamepass',
  'delivery:painel': 'painel',
  'delivery:embeds': 'livres',
  'market:embeds': 'livres',
  'delivery:promocoes': 'promocoes',
  'market:cupons': 'promocoes',
  'delivery:ajustes': 'preco',
  'market:ajustes': 'carrinho',
  'delivery:pagamento': 'pagamento',
  'market:pagamento': 'pagamento',
  'delivery:canais': 'canais',
  'market:canais': 'canais',
  'delivery:equipe': 'cargos',
  'market:equipe': 'cargos',
  'delivery:logs': 'logs',
  'market:logs': 'logs',
  'market:produtos': 'produtos',
  'market:estoque': 'produtos',
  'market:paineis': 'paineis-loja',
};

const ALTERNATIVAS: Readonly<Record<string, readonly string[]>> = {
  regras: ['carrinho'],
  etapas: ['carrinho', 'painel'],
  entrega: ['paineis-loja'],
  // A store bot has no buy panel of its own: its panel route shows the products.
  painel: ['produtos'],
};

/** Finds a page and its section in a tree. */
export function acharPagina(
  arvore: readonly Secao[],
  id: string,
): { secao: Secao; pagina: Pagina } | null {
  for (const secao of arvore) {
    const pagina =
      secao.paginas.find((pg) => pg.id === id) ?? secao.ocultas?.find((pg) => pg.id === id);
    if (pagina) return { secao, pagina };
  }
  return null;
}

/** The page a route's `abrir` opens on this tree: old names mapped, fallbacks, else `inicio`. */
export function paginaDaRota(arvore: readonly Secao[], abrir: string | undefined): string {
  const pedida = abrir ? (NOMES_ANTIGOS[abrir] ?? abrir) : 'inicio';
  if (acharPagina(arvore, pedida)) return pedida;
  for (const alt of ALTERNATIVAS[pedida] ?? []) if (acharPagina(arvore, alt)) return alt;
  return 'inicio';
}

/** Normalised form for the configuration search: accents dropped, "-" as a blank. */
export function normalizarBusca(texto: string): string {
  return normalizar(texto.replaceAll('-', ' '));
}

export interface ResultadoBusca {
  secao: Secao;
  pagina: Pagina;
  /** The label or keyword that matched, as written. */
  achado: string;
}

/** Configuration search over one bot's tree: one result per page, in tree order. */
export function buscarConfiguracao(arvore: readonly Secao[], consulta: string): ResultadoBusca[] {
  const q = normalizarBusca(consulta);
  if (q === '') return [];
  const resultados: ResultadoBusca[] = [];
  for (const secao of arvore) {
    for (const pagina of secao.paginas) {
      const achado = [pagina.nome, secao.nome, ...pagina.palavras].find((t) =>
        normalizarBusca(t).includes(q),
      );
      if (achado !== undefined) resultados.push({ secao, pagina, achado });
    }
  }
  return resultados;
}
