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

/** A role colour is used only as "#rrggbb" and not "#000000". */
export function corDoCargo(cor: unknown): string | null {
  return typeof cor === 'string' && /^#[0-9a-f]{6}$/i.test(cor) && cor !== '#000000' ? cor : null;
}
