/**
 * AI plans, packages and usage as pure rules: the catalogue's names, order and
 * best value, the chat's plan badge, usage shares and origin bars, the key of
 * each purchase choice, what a purchase answer means, where an accepted proposal
 * leads, and the custom-plan request body.
 */
import { ErroApi, TEXTO_PADRAO } from '../../core';
import { lerPedido, type Pedido } from '../../account';

export const INCLUIDO = 'ia-incluido';
export const ESCALA = 'ia-escala';
export const ROTA_PLANO_CONTA = '/dashboard/ia/plano-conta';

const NOMES: Readonly<Record<string, string>> = {
  'ia-incluido': 'Incluída',
  'ia-basica': 'Básica',
  'ia-pro': 'Pro',
  'ia-escala': 'Personalizado',
};
const ORDEM = ['ia-incluido', 'ia-basica', 'ia-pro', 'ia-escala'];

export interface PlanoIa {
  slug: string;
  nome: string;
  /** Reais a month; null when unknown. */
  preco_mensal: number | null;
  disponivel: boolean;
  /** Messages a month; null when the plan does not say. */
  mensagens: number | null;
  sob_consulta: boolean;
}

export interface PlanoContaAtual {
  plano: string;
  limite: number;
  usadas: number;
  restantes: number;
  fim: string | null;
}

export interface PlanoConta {
  atual: PlanoContaAtual | null;
  proximo: { fim: string | null } | null;
  dozi: { assinatura_id: string; ligado: boolean }[];
}

export interface OrigemUso {
  origem: string;
  rotulo: string;
  mensagens: number | null;
  chamadas: number | null;
}

export interface OpcaoRecarga {
  mensagens: number;
  saldo_brl: number;
  taxa_brl: number;
  cobrado_brl: number;
}

export interface MensagensUso {
  plano: { nome: string; preco_mensal: number | null };
  limite: number;
  usadas: number;
  restantes_ciclo: number;
  recarga: number;
  estado: string;
}

export interface UsoBot {
  mensagens: MensagensUso | null;
  /** The legacy money quota, when `mensagens` is null. */
  cota: { usado_brl: number; limite_brl: number; percentual: number } | null;
  por_origem: OrigemUso[];
  recarga_opcoes: OpcaoRecarga[];
}

export interface Proposta {
  mensagens: number;
  preco_brl: number;
  observacao: string | null;
}

export interface PedidoPlano {
  id: string;
  status: string;
  loja: string;
  assinatura_id: string | null;
  proposta: Proposta | null;
}

export interface ProximoPasso {
  rota: string;
  pedido_id: string;
  dozi: string[];
}

// ---- readers (tolerant of missing members) ----

function obj(v: unknown): Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v)
    ? (v as Record<string, unknown>)
    : {};
}
function txt(v: unknown): string {
  return typeof v === 'string' ? v : '';
}
function num(v: unknown): number | null {
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
}
function lista(v: unknown): unknown[] {
  return Array.isArray(v) ? v : [];
}

/** The plans of `motores_ia`, in slug order with other slugs last (their own order kept). */
export function lerPlanosIa(motores: unknown): PlanoIa[] {
  const planos = lista(motores).map((m): PlanoIa => {
    const r = obj(m);
    const meta = obj(r.metadata_json);
    return {
      slug: txt(r.slug),
      nome: txt(r.nome),
      preco_mensal: num(r.preco_mensal),
      disponivel: r.disponivel !== false,
      mensagens: num(meta.mensagens_mes),
      sob_consulta: meta.sob_consulta === true,
    };
  });
  const pos = (s: string) => {
    const i = ORDEM.indexOf(s);
    return i < 0 ? ORDEM.length : i;
  };
  return planos
    .map((p, i) => ({ p, i }))
    .sort((a, b) => pos(a.p.slug) - pos(b.p.slug) || a.i - b.i)
    .map((x) => x.p);
}

export function lerPlanoConta(valor: unknown): PlanoConta {
  const o = obj(valor);
  const a = obj(o.atual);
  const atual: PlanoContaAtual | null =
    o.atual && txt(a.plano)
      ? {
          plano: txt(a.plano),
          limite: num(a.limite) ?? 0,
          usadas: num(a.usadas) ?? 0,
          restantes: num(a.restantes) ?? 0,
          fim: txt(a.fim) || null,
        }
      : null;
  const p = obj(o.proximo);
  return {
    atual,
    proximo: o.proximo ? { fim: txt(p.fim) || null } : null,
    dozi: lista(o.dozi)
      .map(obj)
      .filter((d) => txt(d.assinatura_id))
      .map((d) => ({ assinatura_id: txt(d.assinatura_id), ligado: d.ligado === true })),
  };
}

export function lerUso(valor: unknown): UsoBot {
  const o = obj(valor);
  const m = o.mensagens ? obj(o.mensagens) : null;
  const plano = obj(m?.plano);
  const mensagens: MensagensUso | null = m
    ? {
        plano: { nome: txt(plano.nome), preco_mensal: num(plano.preco_mensal) },
        limite: num(m.limite) ?? 0,
        usadas: num(m.usadas) ?? 0,
        restantes_ciclo: num(m.restantes_ciclo) ?? 0,
        recarga: num(m.recarga) ?? 0,
        estado: txt(m.estado),
      }
    : null;
  const limiteBrl = num(o.limite_brl);
  return {
    mensagens,
    cota:
      mensagens === null && limiteBrl !== null
        ? {
            usado_brl: num(o.usado_brl) ?? 0,
            limite_brl: limiteBrl,
            percentual: num(o.percentual) ?? 0,
          }
        : null,
    por_origem: lista(o.por_origem)
      .map(obj)
      .map((r) => ({
        origem: txt(r.origem),
        rotulo: txt(r.rotulo) || txt(r.origem),
        mensagens: num(r.mensagens),
        chamadas: num(r.chamadas),
      })),
    recarga_opcoes: lista(o.recarga_opcoes)
      .map(obj)
      .filter((r) => num(r.mensagens) !== null && num(r.saldo_brl) !== null)
      .map((r) => ({
        mensagens: num(r.mensagens) ?? 0,
        saldo_brl: num(r.saldo_brl) ?? 0,
        taxa_brl: num(r.taxa_brl) ?? 0,
        cobrado_brl: num(r.cobrado_brl) ?? num(r.saldo_brl) ?? 0,
      })),
  };
}

export function lerPedidosPlano(valor: unknown): PedidoPlano[] {
  return lista(valor)
    .map(obj)
    .filter((r) => txt(r.id))
    .map((r) => {
      const p = r.proposta ? obj(r.proposta) : null;
      return {
        id: txt(r.id),
        status: txt(r.status),
        loja: txt(r.loja),
        assinatura_id: txt(r.assinatura_id) || null,
        proposta:
          p && num(p.mensagens) !== null && num(p.preco_brl) !== null
            ? {
                mensagens: num(p.mensagens) ?? 0,
                preco_brl: num(p.preco_brl) ?? 0,
                observacao: txt(p.observacao) || null,
              }
            : null,
      };
    });
}

/** The request still waiting: "aberto" (no proposal yet) or "proposto". */
export function pedidoAberto(pedidos: readonly PedidoPlano[]): PedidoPlano | null {
  return pedidos.find((p) => p.status === 'aberto' || p.status === 'proposto') ?? null;
}

// ---- names and catalogue rules ----

/** A plan's name: the known slugs' own names, else `nome` without "Kora IA · ". */
export function nomePlano(p: Pick<PlanoIa, 'slug' | 'nome'>): string {
  return NOMES[p.slug] ?? p.nome.replace(/^Kora IA · /, '');
}

/** The badge's name of an account plan slug ("Escala" for the custom plan). */
export function nomeNoSelo(slug: string, planos: readonly PlanoIa[]): string {
  if (slug === ESCALA) return 'Escala';
  const p = planos.find((x) => x.slug === slug);
  return p ? nomePlano(p) : (NOMES[slug] ?? slug);
}

/** Custom plans: `ia-escala` and those priced on request. */
export function personalizado(p: PlanoIa): boolean {
  return p.slug === ESCALA || p.sob_consulta;
}

/** "{k}x a Incluída": k = messages ÷ the included plan's, rounded; null unless both have messages and k > 1. */
export function multiplo(p: PlanoIa, planos: readonly PlanoIa[]): number | null {
  const base = planos.find((x) => x.slug === INCLUIDO)?.mensagens ?? null;
  if (base === null || base <= 0 || p.mensagens === null || p.mensagens <= 0) return null;
  const k = Math.round(p.mensagens / base);
  return k > 1 ? k : null;
}

/** Card subtitle. */
export function subtitulo(p: PlanoIa, planos: readonly PlanoIa[]): string {
  if (p.slug === INCLUIDO) return 'Já vem em todo bot';
  if (personalizado(p)) return 'Pra loja grande';
  const k = multiplo(p, planos);
  return k === null ? 'No app e no Discord' : `${k}x a Incluída`;
}

/** Plans one can buy outright: not the included one, not custom, with a price. */
export function compraveis(planos: readonly PlanoIa[]): PlanoIa[] {
  return planos.filter(
    (p) =>
      p.slug !== INCLUIDO && !personalizado(p) && p.preco_mensal !== null && p.preco_mensal > 0,
  );
}

/**
 * "Melhor valor": among purchasable plans with messages, when there are at least
 * two, the lowest price per message (the earlier one on a tie).
 */
export function melhorValor(planos: readonly PlanoIa[]): string | null {
  const com = compraveis(planos).filter((p) => p.mensagens !== null && p.mensagens > 0);
  if (com.length < 2) return null;
  let melhor = com[0];
  for (const p of com.slice(1)) {
    if (
      !melhor ||
      (p.preco_mensal ?? 0) / (p.mensagens ?? 1) <
        (melhor.preco_mensal ?? 0) / (melhor.mensagens ?? 1)
    )
      melhor = p;
  }
  return melhor?.slug ?? null;
}

// ---- badge ----

export interface BotDoSelo {
  motor: string;
  estado: string | null | undefined;
}

export interface Selo {
  texto: string;
  upgrade: boolean;
  ponto: 'esgotada' | 'acabando' | null;
}

/**
 * "Plano" + the account plan's name, else the name the bots share, else "{n}
 * planos"; " · upgrade" without an account plan when every bot is on the included
 * plan; the dot "esgotada" over "acabando".
 */
export function selo(
  conta: PlanoConta | null,
  bots: readonly BotDoSelo[],
  planos: readonly PlanoIa[],
): Selo {
  const ponto = bots.some((b) => b.estado === 'esgotada')
    ? 'esgotada'
    : bots.some((b) => b.estado === 'acabando')
      ? 'acabando'
      : null;
  if (conta?.atual) return { texto: nomeNoSelo(conta.atual.plano, planos), upgrade: false, ponto };
  const motores = [...new Set(bots.map((b) => b.motor || INCLUIDO))];
  const upgrade = motores.every((m) => m === INCLUIDO);
  const texto =
    motores.length <= 1 ? nomeNoSelo(motores[0] ?? INCLUIDO, planos) : `${motores.length} planos`;
  return { texto, upgrade, ponto };
}

// ---- usage ----

/** Used share in percent: min(100, round(usadas ÷ limite × 100)); null without a positive limit. */
export function parteUsada(usadas: number, limite: number | null | undefined): number | null {
  if (!limite || limite <= 0 || !Number.isFinite(limite)) return null;
  return Math.min(100, Math.max(0, Math.round((usadas / limite) * 100)));
}

/** Remaining share for a bar (0 when unknown). */
export function parteRestante(usadas: number, limite: number | null | undefined): number {
  const u = parteUsada(usadas, limite);
  return u === null ? 0 : 100 - u;
}

export interface BarraOrigem {
  origem: string;
  rotulo: string;
  total: number;
  /** Width in percent of the biggest, at least 4. */
  largura: number;
}

/** One figure per origin: `mensagens`, else `chamadas`. */
export function figuraOrigem(o: OrigemUso): number {
  return o.mensagens ?? o.chamadas ?? 0;
}

/** Origins summed over bots, biggest first, each bar at least 4 % wide. */
export function barrasOrigem(usos: readonly (readonly OrigemUso[])[]): BarraOrigem[] {
  const soma = new Map<string, { rotulo: string; total: number }>();
  for (const lista of usos)
    for (const o of lista) {
      const atual = soma.get(o.origem);
      if (atual) atual.total += figuraOrigem(o);
      else soma.set(o.origem, { rotulo: o.rotulo, total: figuraOrigem(o) });
    }
  const linhas = [...soma.entries()]
    .map(([origem, v]) => ({ origem, ...v }))
    .sort((a, b) => b.total - a.total);
  const maior = linhas[0]?.total ?? 0;
  return linhas.map((l) => ({
    ...l,
    largura: Math.max(4, maior > 0 ? Math.round((l.total / maior) * 100) : 0),
  }));
}

// ---- purchases ----

/** The text naming one purchase choice; its key lives and dies with it. */
export type Escolha =
  | { tipo: 'conta'; plano: string }
  | { tipo: 'bot'; assinatura: string; plano: string }
  | { tipo: 'pacote'; assinatura: string; saldo: number }
  | { tipo: 'proposta'; pedido: string };

export function textoEscolha(e: Escolha): string {
  switch (e.tipo) {
    case 'conta':
      return `ia-conta|${e.plano}`;
    case 'bot':
      return `ia-bot|${e.assinatura}|${e.plano}`;
    case 'pacote':
      return `ia-pacote|${e.assinatura}|${e.saldo}`;
    case 'proposta':
      return `ia-proposta|${e.pedido}`;
  }
}

export type Desfecho = { tipo: 'pago' } | { tipo: 'pix'; pedido: Pedido };

/**
 * A purchase answer: `pago` is done; one with a PIX code goes to the PIX step;
 * anything else is an error (the caller keeps its key for the retry).
 */
export function desfechoCompra(valor: unknown): Desfecho {
  const o = obj(valor);
  if (o.status === 'pago') return { tipo: 'pago' };
  if (!txt(o.pix_qr_code)) throw new ErroApi(TEXTO_PADRAO, 0, 'SEM_RESPOSTA');
  return { tipo: 'pix', pedido: lerPedido(valor) };
}

export function lerProximoPasso(valor: unknown): ProximoPasso {
  const p = obj(obj(valor).proximo_passo);
  if (!txt(p.rota)) throw new ErroApi(TEXTO_PADRAO, 0, 'SEM_RESPOSTA');
  return {
    rota: txt(p.rota),
    pedido_id: txt(p.pedido_id),
    dozi: lista(p.dozi).filter((b): b is string => typeof b === 'string'),
  };
}

export interface CompraPasso {
  caminho: string;
  corpo: Record<string, unknown>;
}

/** The purchase an accepted proposal leads to: the account plan, else the bot's plan. */
export function compraDoPasso(passo: ProximoPasso, assinatura: string): CompraPasso {
  if (passo.rota === ROTA_PLANO_CONTA) {
    return {
      caminho: ROTA_PLANO_CONTA,
      corpo: { plano: ESCALA, pedido_id: passo.pedido_id, bots: passo.dozi },
    };
  }
  return {
    caminho: `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/motor-ia/trocar`,
    corpo: { motor_slug: ESCALA },
  };
}

// ---- custom-plan request ----

export interface FaixaOpcao {
  rotulo: string;
  valor: number | null;
}

export const FAIXAS = {
  membros: [
    { rotulo: 'Até 500', valor: 500 },
    { rotulo: '500 a 2 mil', valor: 2000 },
    { rotulo: '2 mil a 10 mil', valor: 10000 },
    { rotulo: 'Mais de 10 mil', valor: 20000 },
  ],
  online: [
    { rotulo: 'Até 50', valor: 50 },
    { rotulo: '50 a 300', valor: 300 },
    { rotulo: '300 a 1 mil', valor: 1000 },
    { rotulo: 'Mais de 1 mil', valor: 2000 },
  ],
  mensagens: [
    { rotulo: '10 mil', valor: 10000 },
    { rotulo: '30 mil', valor: 30000 },
    { rotulo: '100 mil', valor: 100000 },
    { rotulo: 'Mais de 100 mil', valor: 200000 },
    { rotulo: 'Não sei', valor: null },
  ],
} satisfies Record<string, FaixaOpcao[]>;

/** The "Outro" field keeps digits only, at most 9. */
export function soDigitos(texto: string): string {
  return texto.replace(/\D+/g, '').slice(0, 9);
}

/** A range answer: unanswered null, a chosen range its value, "Outro" its digits (empty → null). */
export type Resposta =
  { tipo: 'nenhuma' } | { tipo: 'faixa'; valor: number | null } | { tipo: 'outro'; texto: string };

export function valorResposta(r: Resposta): number | null {
  if (r.tipo === 'faixa') return r.valor;
  if (r.tipo === 'outro') {
    const d = soDigitos(r.texto);
    return d === '' ? null : Number(d);
  }
  return null;
}

export interface FormPedido {
  loja: string;
  servidor: string;
  link: string;
  membros: Resposta;
  online: Resposta;
  mensagens: Resposta;
  observacao: string;
}

export const LIMITES_PEDIDO = { loja: 120, servidor: 200, link: 300, observacao: 1000 } as const;

export function podePedir(f: FormPedido): boolean {
  return f.loja.trim().length >= 2 && f.servidor.trim().length >= 2;
}

function ouNulo(t: string): string | null {
  const v = t.trim();
  return v === '' ? null : v;
}

export function corpoPedido(f: FormPedido, bots: readonly string[]) {
  return {
    bots: [...bots],
    loja: f.loja.trim(),
    servidor: f.servidor.trim(),
    servidor_link: ouNulo(f.link),
    membros: valorResposta(f.membros),
    online_dia: valorResposta(f.online),
    mensagens_desejadas: valorResposta(f.mensagens),
    observacao: ouNulo(f.observacao),
  };
}

/** The shared-messages warning, for more than one bot on the account plan. */
export function avisoCompartilhado(n: number): string | null {
  return n > 1
    ? `Os ${n} bots no plano gastam das mesmas mensagens, junto com a IA do app: com mais bots, elas acabam mais rápido.`
    : null;
}
