/** The bot kinds on offer, what the catalogue reads say about them, and the sign-up's name rule. */

export interface TipoBot {
  sistema: string;
  /** Plan slug of `/catalogo/planos`. */
  plano: string;
  nome: string;
  /** Colour token of the kind. */
  cor: string;
}

/** Kinds offered, in the catalogue's order. */
export const TIPOS_BOT: readonly TipoBot[] = [
  { sistema: 'sis-robux', plano: 'robux', nome: 'Bot de Robux', cor: 'var(--cor-robux)' },
  { sistema: 'sis-tickets', plano: 'tickets', nome: 'Bot de Ticket', cor: 'var(--cor-dozi)' },
  { sistema: 'sis-vendas', plano: 'carrinho', nome: 'Bot de Carrinho', cor: 'var(--cor-market)' },
  {
    sistema: 'sis-oauth2',
    plano: 'oauth',
    nome: 'Bot de Verificação',
    cor: 'var(--cor-verificacao)',
  },
];

/** Every plan includes this AI plan. */
export const MOTOR_IA_INCLUIDO = 'ia-incluido';
export const NOME_MAXIMO = 100;
export const NOME_PADRAO = 'Meu bot';

export interface SistemaCatalogo {
  slug: string;
  /** Product name ("" when the catalogue leaves it out). */
  nome: string;
  preco_mensal: number | null;
  descricao: string;
  /** False: announced only. */
  disponivel: boolean;
}

export interface Adicional {
  slug: string;
  nome: string;
  descricao: string;
  preco_mensal: number | null;
}

export interface Features {
  sistemas_principais: SistemaCatalogo[];
  adicionais: Adicional[];
  /** AI plans, as the service sends them (the AI plans screen reads them). */
  motores_ia: unknown[];
}

export interface Plano {
  slug: string;
  subtitulo: string;
  beneficios: string[];
}

function obj(v: unknown): Record<string, unknown> {
  return typeof v === 'object' && v !== null ? (v as Record<string, unknown>) : {};
}
function txt(v: unknown): string {
  return typeof v === 'string' ? v : '';
}
function preco(v: unknown): number | null {
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
}
function lista(v: unknown): unknown[] {
  return Array.isArray(v) ? v : [];
}

/** GET /catalogo/features, tolerant of missing members. */
export function lerFeatures(valor: unknown): Features {
  const o = obj(valor);
  return {
    sistemas_principais: lista(o.sistemas_principais).map((s) => {
      const r = obj(s);
      return {
        slug: txt(r.slug),
        nome: txt(r.nome),
        preco_mensal: preco(r.preco_mensal),
        descricao: txt(r.descricao),
        disponivel: r.disponivel !== false,
      };
    }),
    adicionais: lista(o.adicionais).map((s) => {
      const r = obj(s);
      return {
        slug: txt(r.slug),
        nome: txt(r.nome),
        descricao: txt(r.descricao),
        preco_mensal: preco(r.preco_mensal),
      };
    }),
    motores_ia: lista(o.motores_ia),
  };
}

/** GET /catalogo/planos. */
export function lerPlanos(valor: unknown): Plano[] {
  return lista(valor).map((p) => {
    const r = obj(p);
    return {
      slug: txt(r.slug),
      subtitulo: txt(r.subtitulo),
      beneficios: lista(r.beneficios).filter((b): b is string => typeof b === 'string'),
    };
  });
}

export interface Oferta {
  tipo: TipoBot;
  sistema: SistemaCatalogo;
  plano: Plano | null;
}

/** The kinds the service sells, in the kinds table's order, each with its system and plan. */
export function ofertas(features: Features, planos: readonly Plano[]): Oferta[] {
  const saida: Oferta[] = [];
  for (const tipo of TIPOS_BOT) {
    const sistema = features.sistemas_principais.find((s) => s.slug === tipo.sistema);
    if (!sistema) continue;
    saida.push({ tipo, sistema, plano: planos.find((p) => p.slug === tipo.plano) ?? null });
  }
  return saida;
}

/** The name sent on sign-up: the trimmed name when it has at least 2 characters, else "Meu bot". */
export function nomeParaEnviar(nome: string): string {
  const t = nome.trim();
  return Array.from(t).length >= 2 ? t : NOME_PADRAO;
}
