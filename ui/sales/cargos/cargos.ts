/** The roles page's rules: staff permissions and templates, the one-change re-apply, money and colour. */
import { plural } from '../../kit/formato';
import { membros, numeroFinito, texto } from '../../kit/json';

export const PERMISSOES = [
  ['ver_pedidos', 'Ver pedidos'],
  ['aprovar_pagamentos', 'Aprovar pagamentos'],
  ['fazer_entregas', 'Fazer entregas'],
  ['cancelar_pedidos', 'Cancelar e bloquear'],
  ['alterar_produtos', 'Mexer em produtos'],
  ['alterar_precos', 'Mexer em preços'],
  ['configurar_pagamento', 'Configurar pagamento'],
  ['editar_paineis', 'Editar painéis'],
  ['ver_logs', 'Ver logs'],
  ['exportar_informacoes', 'Exportar dados'],
] as const;

export type Permissao = (typeof PERMISSOES)[number][0];
const TODAS: readonly Permissao[] = PERMISSOES.map(([k]) => k);

export const MODELOS: readonly { nome: string; permissoes: readonly Permissao[] }[] = [
  { nome: 'Administrador', permissoes: TODAS },
  {
    nome: 'Gerente',
    permissoes: [
      'ver_pedidos',
      'aprovar_pagamentos',
      'fazer_entregas',
      'cancelar_pedidos',
      'alterar_produtos',
      'alterar_precos',
      'editar_paineis',
      'ver_logs',
    ],
  },
  { nome: 'Entregador', permissoes: ['ver_pedidos', 'fazer_entregas'] },
  { nome: 'Suporte', permissoes: ['ver_pedidos'] },
];

function mesmoConjunto(a: readonly string[], b: readonly string[]): boolean {
  const sa = new Set(a);
  const sb = new Set(b);
  return sa.size === sb.size && [...sa].every((x) => sb.has(x));
}

/** The template whose set equals the role's exactly, if any. */
export function modeloDe(permissoes: readonly string[]): string | null {
  return MODELOS.find((m) => mesmoConjunto(m.permissoes, permissoes))?.nome ?? null;
}

/** A template's name, else "{n} permissão" / "{n} permissões". */
export function descricaoPermissoes(permissoes: readonly string[]): string {
  return (
    modeloDe(permissoes) ?? plural(new Set(permissoes).size, '{n} permissão', '{n} permissões')
  );
}

export interface CargoEquipe {
  cargoId: string;
  cargoNome: string;
  permissoes: string[];
  cargoExiste: boolean;
  abaixoDoBot: boolean;
}

export interface Equipe {
  version: number | null;
  cargos: CargoEquipe[];
}

export function lerEquipe(v: unknown): Equipe {
  const e = membros(v);
  const lista = Array.isArray(e.cargos) ? e.cargos : [];
  return {
    version: numeroFinito(e.version),
    cargos: lista.flatMap((x) => {
      const c = membros(x);
      const id = texto(c.cargoId);
      if (!id) return [];
      return [
        {
          cargoId: id,
          cargoNome: texto(c.cargoNome) ?? '',
          permissoes: Array.isArray(c.permissoes)
            ? c.permissoes.filter((p): p is string => typeof p === 'string')
            : [],
          cargoExiste: c.cargoExiste !== false,
          abaixoDoBot: c.abaixoDoBot !== false,
        },
      ];
    }),
  };
}

/** A chip's detail: "apagado no Discord" wins over "acima do bot", else the permissions. */
export function detalheCargo(c: CargoEquipe): string {
  if (!c.cargoExiste) return 'apagado no Discord';
  if (!c.abaixoDoBot) return 'acima do bot';
  return descricaoPermissoes(c.permissoes);
}

/** One change of the staff list: add or edit a role's permissions, or remove it. */
export type MudancaEquipe =
  | { tipo: 'por'; cargoId: string; cargoNome: string; permissoes: string[] }
  | { tipo: 'tirar'; cargoId: string };

/**
 * Applies one change to a list. After a 409 the change goes onto the freshly read
 * list, so another person's change made meanwhile is kept.
 */
export function aplicarMudanca(cargos: readonly CargoEquipe[], m: MudancaEquipe): CargoEquipe[] {
  if (m.tipo === 'tirar') return cargos.filter((c) => c.cargoId !== m.cargoId);
  const existe = cargos.some((c) => c.cargoId === m.cargoId);
  if (existe)
    return cargos.map((c) => (c.cargoId === m.cargoId ? { ...c, permissoes: m.permissoes } : c));
  return [
    ...cargos,
    {
      cargoId: m.cargoId,
      cargoNome: m.cargoNome,
      permissoes: m.permissoes,
      cargoExiste: true,
      abaixoDoBot: true,
    },
  ];
}

/** The PUT body: the version read and each role's id and permissions. */
export function corpoEquipe(
  version: number | null,
  cargos: readonly CargoEquipe[],
): Record<string, unknown> {
  const corpo: Record<string, unknown> = {
    cargos: cargos.map((c) => ({ cargoId: c.cargoId, permissoes: c.permissoes })),
  };
  if (version !== null) corpo.version = version;
  return corpo;
}

/**
 * "Gastou a partir de (R$)": characters other than digits, "." and "," dropped;
 * "." groups thousands and "," is the decimal point. Null unless above 0.
 */
export function lerReais(texto: string): number | null {
  const limpo = texto.replace(/[^\d.,]/g, '').replaceAll('.', '');
  const [inteira = '', decimal = ''] = limpo.split(',');
  if (inteira === '' && decimal === '') return null;
  const n = Number(`${inteira || '0'}.${decimal.replaceAll(',', '') || '0'}`);
  return Number.isFinite(n) && n > 0 ? n : null;
}

/** Store tiers are integer cents. */
export function centavosDe(reais: number): number {
  return Math.round(reais * 100);
}

/** Robux spend tiers: at most this many. */
export const MAX_FAIXAS = 25;
/** "Nome da faixa": at most this many characters. */
export const MAX_NOME_FAIXA = 60;

export interface FaixaRobux {
  id: string;
  nome: string;
  valor: number;
  cargoId: string;
  cargoNome: string;
  beneficio: string;
}

export interface CargosGastoRobux {
  faixas: FaixaRobux[];
  /** True when missing: a customer keeps only the highest role reached. */
  removerCargoAnterior: boolean;
}

function lerFaixaRobux(x: unknown): FaixaRobux | null {
  const f = membros(x);
  const id = texto(f.id);
  const valor = numeroFinito(f.valor);
  if (!id || valor === null) return null;
  return {
    id,
    nome: texto(f.nome) ?? '',
    valor,
    cargoId: texto(f.cargoId) ?? '',
    cargoNome: texto(f.cargoNome) ?? '',
    beneficio: texto(f.beneficio) ?? '',
  };
}

/** The Robux record's tiers, sorted by value ascending, and the accumulate choice. */
export function lerCargosGastoRobux(v: unknown): CargosGastoRobux {
  const r = membros(v);
  const lista = Array.isArray(r.regras) ? r.regras : [];
  return {
    faixas: lista
      .map(lerFaixaRobux)
      .filter((f): f is FaixaRobux => f !== null)
      .sort((a, b) => a.valor - b.valor),
    removerCargoAnterior: r.removerCargoAnterior !== false,
  };
}

/** One change of the Robux spend-role record. */
export type MudancaFaixa =
  | { tipo: 'por'; faixa: FaixaRobux }
  | { tipo: 'tirar'; id: string }
  | { tipo: 'remover-anterior'; valor: boolean };

/**
 * The whole record merged with one change: other members (the version read
 * included) go back unchanged. After a 409 the same change is merged into the
 * freshly read record.
 */
export function aplicarMudancaFaixa(registro: unknown, m: MudancaFaixa): Record<string, unknown> {
  const r = { ...membros(registro) };
  if (m.tipo === 'remover-anterior') return { ...r, removerCargoAnterior: m.valor };
  const regras: readonly unknown[] = Array.isArray(r.regras) ? r.regras : [];
  const mesmoId = (x: unknown) => texto(membros(x).id) === (m.tipo === 'por' ? m.faixa.id : m.id);
  if (m.tipo === 'tirar') return { ...r, regras: regras.filter((x) => !mesmoId(x)) };
  const existe = regras.some(mesmoId);
  return {
    ...r,
    regras: existe
      ? regras.map((x): unknown => (mesmoId(x) ? { ...membros(x), ...m.faixa } : x))
      : [...regras, m.faixa],
  };
}

/** A tier's name: the typed one (trimmed, ≤ 60), else the fallback. */
export function nomeDaFaixa(digitado: string, padrao: string): string {
  const t = digitado.trim().slice(0, MAX_NOME_FAIXA);
  return t === '' ? padrao : t;
}

export interface FaixaLoja {
  id: string;
  nome: string;
  valorCentavos: number;
  cargoId: string;
  ativo: boolean;
}

export interface CargosGastoLoja {
  version: number | null;
  faixas: FaixaLoja[];
}

/** The store's tiers, sorted by value ascending, and the list's version. */
export function lerCargosGastoLoja(v: unknown): CargosGastoLoja {
  const r = membros(v);
  const lista = Array.isArray(r.cargos_gasto) ? r.cargos_gasto : [];
  return {
    version: numeroFinito(r.version),
    faixas: lista
      .flatMap((x) => {
        const f = membros(x);
        const id = texto(f.id);
        const centavos = numeroFinito(f.valor_minimo_centavos);
        if (!id || centavos === null) return [];
        return [
          {
            id,
            nome: texto(f.nome) ?? '',
            valorCentavos: centavos,
            cargoId: texto(f.cargo_id) ?? '',
            ativo: f.ativo !== false,
          },
        ];
      })
      .sort((a, b) => a.valorCentavos - b.valorCentavos),
  };
}

/** POST body of a new store tier: the name or "Faixa", reais × 100 rounded. */
export function corpoFaixaLoja(
  version: number | null,
  nome: string,
  reais: number,
  cargoId: string,
): Record<string, unknown> {
  const corpo: Record<string, unknown> = {
    nome: nomeDaFaixa(nome, 'Faixa'),
    valor_minimo_centavos: centavosDe(reais),
    cargo_id: cargoId,
    ativo: true,
  };
  if (version !== null) corpo.version = version;
  return corpo;
}
