/**
 * Rules of the purchase steps: reading the stored texts, which section a field
 * belongs to, how a button caption picks its colour and icon, and the object a
 * step save sends.
 */
import { membros, numeroFinito } from '../../kit/json';
import { PASSOS, type CampoPasso, type Passo } from './passos';

export interface TextosCompra {
  version: number;
  mensagens: Record<string, unknown>;
}

export function lerTextosCompra(v: unknown): TextosCompra {
  const m = membros(v);
  return { version: Math.trunc(numeroFinito(m.version) ?? 0), mensagens: membros(m.mensagens) };
}

/** The stored texts of one step (only string members count). */
export function guardadosDoPasso(t: TextosCompra | null, p: Passo): Record<string, string> {
  if (!t) return {};
  const [a, b] = p.rota.split('/');
  let obj: unknown = t.mensagens[a ?? ''];
  if (b !== undefined) obj = membros(obj)[b];
  const saida: Record<string, string> = {};
  for (const [k, v] of Object.entries(membros(obj))) if (typeof v === 'string') saida[k] = v;
  return saida;
}

/** A step counts as edited when at least one of its fields is stored. */
export function passoEditado(guardados: Record<string, string>, p: Passo): boolean {
  return p.campos.some((c) => c.chave in guardados);
}

export type TipoCampo = 'botao' | 'etiqueta' | 'menu' | 'titulo' | 'rotulo' | 'texto';

export function tipoDoCampo(c: CampoPasso): TipoCampo {
  const r = c.rotulo.toLowerCase();
  if (/^botao.*label$/i.test(c.chave) || r.startsWith('botão') || r === 'texto do botão')
    return 'botao';
  if (r.startsWith('etiqueta') || r === 'texto da etiqueta') return 'etiqueta';
  if (
    c.chave.toLowerCase().includes('placeholder') ||
    r.startsWith('texto do menu') ||
    r.startsWith('texto dentro do menu')
  )
    return 'menu';
  if (c.chave === 'titulo' || c.chave === 'tituloTexto' || r.startsWith('título')) return 'titulo';
  if (r.startsWith('rótulo')) return 'rotulo';
  return 'texto';
}

const PALAVRAS_ESPECIAIS = [
  'quando',
  'vazio',
  'travado',
  'expira',
  'falha',
  'sem equipe',
  'existe equipe',
  'sugest',
  'manual',
  'automático',
  'ping',
  'chamado',
  'marca o comprador',
];

/** A text that only shows in a special case (empty cart, expiry…): in steps with more than 3 fields. */
export function ehCasoEspecial(c: CampoPasso, p: Passo): boolean {
  if (p.campos.length <= 3 || tipoDoCampo(c) !== 'texto') return false;
  const r = c.rotulo.toLowerCase();
  return PALAVRAS_ESPECIAIS.some((w) => r.includes(w));
}

export const NOMES_SECOES = [
  'Título e texto',
  'Rótulos dos valores',
  'Botões e menu',
  'Frases de casos especiais',
] as const;

export interface SecaoCampos {
  nome: (typeof NOMES_SECOES)[number];
  campos: CampoPasso[];
}

/** The editor's sections, in order, only the non-empty ones. */
export function secoesDoPasso(p: Passo): SecaoCampos[] {
  const grupos: CampoPasso[][] = [[], [], [], []];
  for (const c of p.campos) {
    const t = tipoDoCampo(c);
    const i =
      t === 'botao' || t === 'etiqueta' || t === 'menu'
        ? 2
        : t === 'rotulo'
          ? 1
          : ehCasoEspecial(c, p)
            ? 3
            : 0;
    grupos[i]?.push(c);
  }
  return NOMES_SECOES.map((nome, i) => ({ nome, campos: grupos[i] ?? [] })).filter(
    (s) => s.campos.length > 0,
  );
}

/** A default without emoji: custom/brand tokens and pictographs removed. */
export function semEmoji(t: string): string {
  return t
    .replace(/<a?:[\w~]{1,32}:(?:\d{15,25}|marca)>/g, '')
    .replace(/[\p{Extended_Pictographic}\u{FE0F}\u{200D}]/gu, '')
    .replace(/\s+/g, ' ')
    .trim();
}

/** The field's label as the editor shows it: generic button labels name the default caption. */
export function rotuloDoCampo(c: CampoPasso): string {
  const r = c.rotulo.toLowerCase();
  const base = semEmoji(c.padrao);
  if ((r === 'texto do botão' || r === 'botão') && base !== '') return `Botão “${base}”`;
  return c.rotulo;
}

export interface EstiloLegenda {
  estilo: 'danger' | 'success' | 'secondary';
  /** Brand icon short name, or null. */
  icone: string | null;
}

const tem = (t: string, ws: readonly string[]) => ws.some((w) => t.includes(w));
const VERMELHO = ['cancel', 'fechar', 'esvaziar', 'recus'];
const VERDE = [
  'inici',
  'confirm',
  'pagar',
  'pagamento',
  'aceit',
  'continuar',
  'já criei',
  'entregue',
  'copia',
];

/** A button's colour and brand icon follow the words of its caption. */
export function estiloDaLegenda(legenda: string): EstiloLegenda {
  const t = legenda.toLowerCase();
  const estilo = tem(t, VERMELHO) ? 'danger' : tem(t, VERDE) ? 'success' : 'secondary';
  let icone: string | null = null;
  if (tem(t, ['editar', 'trocar', 'alterar'])) icone = 'config';
  else if (tem(t, VERMELHO)) icone = 'cancelar';
  else if (tem(t, ['copia', 'pagar', 'pix'])) icone = 'pix';
  else if (tem(t, ['como criar', 'ajuda', 'dúvida'])) icone = 'ajuda';
  else if (tem(t, ['cupom'])) icone = 'cupom';
  else if (tem(t, ['inici', 'confirm', 'aceit', 'continuar', 'já criei', 'entregue']))
    icone = 'check';
  return { estilo, icone };
}

/**
 * The step's object after an edit: every edited field replaces its value, an
 * edited field left blank is removed (never sent as ""), untouched ones stay.
 */
export function objetoAposEdicao(
  guardados: Record<string, string>,
  inicial: Record<string, string>,
  valores: Record<string, string>,
): Record<string, string> {
  const saida = { ...guardados };
  for (const [k, v] of Object.entries(valores)) {
    if (v === (inicial[k] ?? '')) continue;
    if (v.trim() === '') delete saida[k];
    else saida[k] = v;
  }
  return saida;
}

/** Same members with the same texts. */
export function mesmosTextos(a: Record<string, string>, b: Record<string, string>): boolean {
  const ka = Object.keys(a);
  return ka.length === Object.keys(b).length && ka.every((k) => a[k] === b[k]);
}

/** How many steps of a part have stored texts. */
export function contagemDaParte(
  parte: { passos: readonly string[] },
  t: TextosCompra | null,
): number {
  return parte.passos.filter((id) => {
    const p = PASSOS.find((x) => x.id === id);
    return p !== undefined && passoEditado(guardadosDoPasso(t, p), p);
  }).length;
}
