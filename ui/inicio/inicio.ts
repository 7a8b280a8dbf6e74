/**
 * Rules of a bot's overview: its kind, the greeting, the plan seal, the figures,
 * the "Precisa de você" list, the latest sales and the shortcuts. Pure functions
 * of what the reads answered (undefined = not known yet).
 */
import {
  itemDoPedido,
  sistemasDe,
  tiposDoBot,
  type PedidoRobux,
  type RegistroAssinatura,
} from '../core';
import { diasParaVencer } from '../account';
import { numero, plural } from '../kit/formato';
import { membros, numeroFinito, texto } from '../kit/json';

export type TipoInicio = 'robux' | 'loja' | 'verificacao' | 'outro';

/** Robux (flag robux), store (flag market), verification-only (exactly `sis-oauth2`), else other. */
export function tipoDoInicio(a: RegistroAssinatura): TipoInicio {
  const t = tiposDoBot(a);
  if (t.robux) return 'robux';
  if (t.market) return 'loja';
  const s = sistemasDe(a);
  if (s.length === 1 && s[0] === 'sis-oauth2') return 'verificacao';
  return 'outro';
}

/** Robux, store and verification reads are polled this often while the page shows. */
export const PERIODO_INICIO_MS = 30_000;

/** "Bom dia" 5:00–11:59, "Boa tarde" 12:00–18:59, else "Boa noite"; ", {nome}" once known. */
export function saudacao(hora: number, nome?: string | null): string {
  const base =
    hora >= 5 && hora < 12 ? 'Bom dia' : hora >= 12 && hora < 19 ? 'Boa tarde' : 'Boa noite';
  return nome ? `${base}, ${nome}` : base;
}

export interface SeloPlano {
  texto: string;
  alerta: boolean;
}

/** The plan seal (owners only): pending, active with the days left, or expired. */
export function seloPlano(a: RegistroAssinatura, agora: number): SeloPlano {
  const status = a.assinatura.status;
  if (status === 'pendente') return { texto: 'Esperando pagamento — pagar PIX', alerta: true };
  if (status === 'ativa') {
    const dias = diasParaVencer(a, agora);
    return {
      texto:
        dias === null || dias < 0
          ? 'Vence em —'
          : plural(dias, 'Vence em {n} dia', 'Vence em {n} dias'),
      alerta: false,
    };
  }
  return { texto: 'Assinatura vencida — reativar', alerta: true };
}

// ---------------------------------------------------------------------------
// Figures

export type FormaFigura = 'numero' | 'dinheiro' | 'percentual';

export interface Figura {
  rotulo: string;
  /** Null while unknown ("—"). */
  valor: number | null;
  forma: FormaFigura;
  /** Null while the number it depends on is unknown. */
  pequeno: string | null;
}

const conhecido = (n: number | null, f: (n: number) => string): string | null =>
  n === null ? null : f(n);

/** The four Robux figures from the summary. */
export function figurasRobux(resumo: unknown): Figura[] {
  const r = resumo === undefined ? null : membros(resumo);
  const campo = (k: string) => (r ? numeroFinito(r[k]) : null);
  const pedidos = campo('pedidosHoje');
  const entregas = campo('entregasHoje');
  return [
    {
      rotulo: 'Vendido hoje',
      valor: campo('valorHoje'),
      forma: 'dinheiro',
      pequeno: conhecido(pedidos, (n) => plural(n, 'em {n} pedido', 'em {n} pedidos')),
    },
    {
      rotulo: 'Pedidos hoje',
      valor: pedidos,
      forma: 'numero',
      pequeno: conhecido(entregas, (n) => plural(n, '{n} já entregue', '{n} já entregues')),
    },
    { rotulo: 'Robux entregues', valor: campo('robuxHoje'), forma: 'numero', pequeno: 'hoje' },
    {
      rotulo: 'Entrega automática',
      valor: campo('percentualAuto'),
      forma: 'percentual',
      pequeno: 'sem você mexer, em 30 dias',
    },
  ];
}

export interface FigurasLojaEntrada {
  /** Reais sold today and paid sales, null while unknown. */
  total: number | null;
  vendas: number | null;
  ticketMedio: number | null;
  /** Null while the carts are unknown. */
  abertos: number | null;
  esperandoPix: number | null;
}

export function figurasLoja(e: FigurasLojaEntrada): Figura[] {
  return [
    {
      rotulo: 'Vendido hoje',
      valor: e.total,
      forma: 'dinheiro',
      pequeno: conhecido(e.vendas, (n) => plural(n, '{n} venda paga', '{n} vendas pagas')),
    },
    {
      rotulo: 'Carrinhos abertos',
      valor: e.abertos,
      forma: 'numero',
      pequeno: conhecido(e.esperandoPix, (n) => `${numero(n)} esperando PIX`),
    },
    { rotulo: 'Ticket médio', valor: e.ticketMedio, forma: 'dinheiro', pequeno: 'hoje' },
  ];
}

export function figurasVerificacao(oauth: unknown, atividade: unknown): Figura[] {
  const o = oauth === undefined ? null : membros(oauth);
  const a = atividade === undefined ? null : membros(atividade);
  return [
    {
      rotulo: 'Membros protegidos',
      valor: o ? numeroFinito(o.membros_ativos) : null,
      forma: 'numero',
      pequeno: 'voltam se o servidor cair',
    },
    {
      rotulo: 'Verificaram',
      valor: a ? numeroFinito(a.ultimos_7) : null,
      forma: 'numero',
      pequeno: 'nos últimos 7 dias',
    },
    {
      rotulo: 'Saíram',
      valor: o ? numeroFinito(o.membros_revogados) : null,
      forma: 'numero',
      pequeno: 'tiraram a autorização',
    },
  ];
}

// ---------------------------------------------------------------------------
// "Precisa de você"

export type TomAtencao = 'atencao' | 'alerta';

export interface ItemAtencao {
  chave: string;
  tom: TomAtencao;
  texto: string;
  /** Null: no detail. */
  detalhe: string | null;
  pagina: string;
}

/** What the list is built from; each read that does not apply or is unknown is left undefined/null. */
export interface EntradaAtencao {
  assinatura: RegistroAssinatura;
  /** Run phase of the bot (`faseDeExecucao`). */
  fase: string;
  dono: boolean;
  /** `ninguemConseguePagar`: null until both payment reads are known. */
  ninguemPaga?: boolean | null;
  vendasLigadas?: boolean;
  /** Robux and Game Pass orders merged. */
  pedidos?: readonly PedidoRobux[] | null;
  /** Robux health report. */
  saude?: unknown;
  /** Sold-out and running-low active products. */
  niveis?: { esgotados: number; acabando: number } | null;
  /** Store carts whose refund failed. */
  reembolsosFalhos?: number | null;
  /** Robux: both pauses on. */
  pausada?: boolean;
  /** Store: `sistema_vendas_ativo` is false. */
  vendasDesligadas?: boolean;
  /** Verification-only: the first set-up step not done, when the token step is done. */
  passoVerificacao?: { tituloFalta: string; explicacao: string; pagina: string } | null;
}

/** Below this many Robux the stock account is running low. */
export const MINIMO_ESTOQUE_ROBUX = 500;

const STATUS_ENTREGAR = ['na_fila', 'aguardando_grupo'];
const STATUS_APROVAR = ['aguarda_aprovacao'];
const STATUS_PROBLEMA = ['problema', 'resultado_desconhecido', 'falha_grupo', 'reembolso_falhou'];

function estadoDoBot(e: EntradaAtencao): ItemAtencao | null {
  const g = e.assinatura.guild ?? null;
  if (g?.token_configurado !== true) {
    return {
      chave: 'token',
      tom: 'atencao',
      texto: 'Falta colar o token do bot',
      detalhe: 'sem ele o bot não liga',
      pagina: 'credenciais',
    };
  }
  if (g.token_status === 'invalido') {
    return {
      chave: 'token',
      tom: 'alerta',
      texto: 'O Discord recusou o token',
      detalhe: 'cole o token de novo',
      pagina: 'credenciais',
    };
  }
  if (typeof g.guild_id !== 'string' || g.guild_id === '') {
    return {
      chave: 'servidor',
      tom: 'atencao',
      texto: 'O bot não está em nenhum servidor',
      detalhe: 'convide ele pro seu servidor',
      pagina: 'credenciais',
    };
  }
  if (g.bot_status === 'online') return null;
  if (e.fase === 'subindo') {
    return {
      chave: 'subindo',
      tom: 'atencao',
      texto: 'O bot está subindo',
      detalhe: 'entra no Discord em uns 2 a 4 min, sem precisar reiniciar',
      pagina: 'inicio',
    };
  }
  return {
    chave: 'offline',
    tom: 'alerta',
    texto: 'O bot está fora do ar',
    // A team member has no power control to point at.
    detalhe: e.dono ? 'use Ligar aqui na lateral' : null,
    pagina: 'inicio',
  };
}

function contarStatus(pedidos: readonly PedidoRobux[], status: readonly string[]): number {
  return pedidos.filter((p) => typeof p.status === 'string' && status.includes(p.status)).length;
}

/** The attention list, in its fixed order. */
export function precisaDeVoce(e: EntradaAtencao): ItemAtencao[] {
  const lista: ItemAtencao[] = [];
  const estado = estadoDoBot(e);
  if (estado) lista.push(estado);

  if (e.ninguemPaga === true && e.vendasLigadas === true) {
    lista.push({
      chave: 'receber',
      tom: 'alerta',
      texto: 'Ninguém consegue pagar',
      detalhe: 'ligue um banco ou o PIX manual',
      pagina: 'pagamento',
    });
  }

  if (e.pedidos) {
    const entregar = contarStatus(e.pedidos, STATUS_ENTREGAR);
    if (entregar > 0) {
      lista.push({
        chave: 'entregar',
        tom: 'atencao',
        texto: plural(entregar, '{n} pedido aguardando entrega', '{n} pedidos aguardando entrega'),
        detalhe: 'abra o pedido e clique em Entreguei',
        pagina: 'pedidos',
      });
    }
    const aprovar = contarStatus(e.pedidos, STATUS_APROVAR);
    if (aprovar > 0) {
      lista.push({
        chave: 'aprovar',
        tom: 'atencao',
        texto: plural(
          aprovar,
          '{n} pedido esperando sua aprovação',
          '{n} pedidos esperando sua aprovação',
        ),
        detalhe: 'passou da trava de valor alto',
        pagina: 'pedidos',
      });
    }
    const problema = contarStatus(e.pedidos, STATUS_PROBLEMA);
    if (problema > 0) {
      lista.push({
        chave: 'problema',
        tom: 'alerta',
        texto: plural(problema, '{n} pedido com problema', '{n} pedidos com problema'),
        detalhe: 'confira e tente de novo ou reembolse',
        pagina: 'pedidos',
      });
    }
  }

  const saude = e.saude === undefined || e.saude === null ? null : membros(e.saude);
  if (saude && saude.cookieCheckadoHa !== undefined && saude.cookieCheckadoHa !== null) {
    const saldo = numeroFinito(saude.saldoEstoque);
    if (saude.cookieValido !== true) {
      lista.push({
        chave: 'conta',
        tom: 'alerta',
        texto: 'A conta Roblox desconectou',
        detalhe: 'reconecte no Kora Bypass',
        pagina: 'bypass',
      });
    } else if (saldo !== null && saldo < MINIMO_ESTOQUE_ROBUX) {
      lista.push({
        chave: 'estoque',
        tom: 'atencao',
        texto: `Conta Roblox com ${numero(saldo)} Robux`,
        detalhe: 'estoque baixo, dá pra pouca venda',
        pagina: 'bypass',
      });
    }
  }

  if (e.niveis) {
    if (e.niveis.esgotados > 0) {
      lista.push({
        chave: 'esgotados',
        tom: 'alerta',
        texto: plural(e.niveis.esgotados, '{n} produto esgotado', '{n} produtos esgotados'),
        detalhe: 'ninguém consegue comprar, reponha em Produtos',
        pagina: 'produtos',
      });
    } else if (e.niveis.acabando > 0) {
      lista.push({
        chave: 'acabando',
        tom: 'atencao',
        texto: plural(e.niveis.acabando, '{n} produto acabando', '{n} produtos acabando'),
        detalhe: '5 unidades ou menos no estoque',
        pagina: 'produtos',
      });
    }
  }

  if (e.reembolsosFalhos && e.reembolsosFalhos > 0) {
    lista.push({
      chave: 'reembolso',
      tom: 'alerta',
      texto: plural(e.reembolsosFalhos, '{n} reembolso falhou', '{n} reembolsos falharam'),
      detalhe: 'devolva na mão e confirme no carrinho',
      pagina: 'carrinhos',
    });
  }

  if (e.pausada) {
    lista.push({
      chave: 'pausa',
      tom: 'atencao',
      texto: 'A loja está pausada',
      detalhe: 'ninguém compra até você reabrir',
      pagina: 'pausa',
    });
  }

  if (e.vendasDesligadas) {
    lista.push({
      chave: 'vendas',
      tom: 'atencao',
      texto: 'As vendas estão desligadas',
      detalhe: 'ninguém abre carrinho até você ligar',
      pagina: 'carrinho',
    });
  }

  if (e.passoVerificacao) {
    lista.push({
      chave: 'verificacao',
      tom: 'atencao',
      texto: e.passoVerificacao.tituloFalta,
      detalhe: e.passoVerificacao.explicacao,
      pagina: e.passoVerificacao.pagina,
    });
  }
  return lista;
}

/** The folded head: every entry's text joined by " · ". */
export function resumoAtencao(itens: readonly ItemAtencao[]): string {
  return itens.map((i) => i.texto).join(' · ');
}

// ---------------------------------------------------------------------------
// Latest sales and verifications

/** At most this many rows in "Últimas vendas" and "Últimos que se verificaram". */
export const MAXIMO_ULTIMAS = 5;

/** Robux order statuses that count as a sale. */
export const STATUS_VENDA_ROBUX: readonly string[] = [
  'pago',
  'entregue',
  'na_fila',
  'aguardando_grupo',
  'entregue_auto',
  'entregue_manual',
  'aguarda_aprovacao',
  'criando_gamepass',
];

export interface VendaRobux {
  chave: string;
  avatarUrl: string | null;
  item: string;
  cliente: string;
  quando: string | null;
  valor: number | null;
  status: string;
}

/** The newest Robux sales (orders already merged newest first). */
export function ultimasVendasRobux(pedidos: readonly PedidoRobux[]): VendaRobux[] {
  return pedidos
    .filter((p) => typeof p.status === 'string' && STATUS_VENDA_ROBUX.includes(p.status))
    .slice(0, MAXIMO_ULTIMAS)
    .map((p, i) => {
      const r = p as PedidoRobux & { avatarUrl?: unknown };
      const discord = texto(p.clienteDiscord)?.trim();
      const roblox = texto(p.nickRoblox)?.trim();
      return {
        chave: `${p.tipo ?? ''}-${texto(p.numero) ?? String(i)}`,
        avatarUrl: texto(r.avatarUrl) || null,
        item: itemDoPedido(p),
        cliente: discord || roblox || '—',
        quando: texto(p.quando) ?? null,
        valor: numeroFinito(p.valor),
        status: p.status as string,
      };
    });
}

/** First letter of a name, upper-cased; "?" without one. */
export function inicialDe(nome: string | null | undefined): string {
  const c = Array.from((nome ?? '').trim())[0];
  return c ? c.toUpperCase() : '?';
}

// ---------------------------------------------------------------------------
// Shortcuts

export interface Atalho {
  rotulo: string;
  pagina: string;
}

export function atalhosDe(tipo: TipoInicio, tickets: boolean): Atalho[] {
  switch (tipo) {
    case 'robux':
      return [
        { rotulo: 'Pedidos', pagina: 'pedidos' },
        { rotulo: 'Preço e limites', pagina: 'preco' },
        { rotulo: 'Painel de compra', pagina: 'painel' },
        { rotulo: 'Pagamento', pagina: 'pagamento' },
      ];
    case 'loja':
      return [
        { rotulo: 'Pedidos', pagina: 'carrinhos' },
        { rotulo: 'Produtos', pagina: 'produtos' },
        { rotulo: 'Carrinho', pagina: 'carrinho' },
        { rotulo: 'Pagamento', pagina: 'pagamento' },
      ];
    case 'verificacao':
      return [
        { rotulo: 'Painel de verificação', pagina: 'verificacao-painel' },
        { rotulo: 'Membros', pagina: 'verificacao-membros' },
        { rotulo: 'Ajustes', pagina: 'verificacao-ajustes' },
        { rotulo: 'Perfil do bot', pagina: 'perfil' },
      ];
    default:
      return [
        ...(tickets ? [{ rotulo: 'Painéis de ticket', pagina: 'paineis-ticket' }] : []),
        { rotulo: 'Automações', pagina: 'automacoes' },
        { rotulo: 'Perfil do bot', pagina: 'perfil' },
        { rotulo: 'Cargos', pagina: 'cargos' },
      ];
  }
}

/** "{n} venda voltou · …" when the recovery brought sales back; null otherwise. */
export function textoRecuperadas(resultados: unknown): string | null {
  const r = membros(resultados);
  const n = numeroFinito(r.recuperadas);
  if (n === null || n <= 0) return null;
  const valor = numeroFinito(r.valor) ?? 0;
  const reais = valor.toLocaleString('pt-BR', {
    minimumFractionDigits: 2,
    maximumFractionDigits: 2,
  });
  return `${plural(n, '{n} venda voltou', '{n} vendas voltaram')} nos últimos 30 dias · R$ ${reais}`;
}
