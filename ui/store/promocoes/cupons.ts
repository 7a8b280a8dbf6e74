/**
 * Coupons of both selling bots: the dialog's checks, the store coupon record and
 * its body, the Robux discount list and its save, and the texts of a coupon row.
 */
import { data, dinheiro, dinheiroCentavos, lerData, plural } from '../../kit/formato';
import { membros, numeroFinito, texto } from '../../kit/json';

export type TipoCupom = 'percentual' | 'fixo';

export const MAX_CODIGO_LOJA = 32;
export const MAX_CODIGO_ROBUX = 40;

/** What the dialog holds. */
export interface CamposCupom {
  codigo: string;
  tipo: TipoCupom;
  valor: string;
  limite: string;
  /** yyyy-mm-dd, or empty for no expiry. */
  ate: string;
}

export const CAMPOS_INICIAIS: CamposCupom = {
  codigo: '',
  tipo: 'percentual',
  valor: '10',
  limite: '',
  ate: '',
};

/** Typed code as kept: upper case, cut at the maximum length. */
export function codigoDigitado(texto: string, max: number): string {
  return Array.from(texto.toUpperCase()).slice(0, max).join('');
}

export interface CupomConferido {
  codigo: string;
  tipo: TipoCupom;
  /** As typed (first "," read as "."). */
  valor: number;
  limite: number | null;
}

/** The dialog's checks, in order; the first failing one's sentence. */
export function conferirCupom(c: CamposCupom, max: number): CupomConferido | { erro: string } {
  const codigo = c.codigo.trim();
  if (!new RegExp(`^[A-Z0-9_-]{2,${max}}$`).test(codigo))
    return { erro: `Código: 2 a ${max} letras, números, - ou _.` };
  const bruto = c.valor.trim().replace(',', '.');
  const valor = bruto === '' ? NaN : Number(bruto);
  if (c.tipo === 'percentual') {
    if (!Number.isFinite(valor) || valor < 1 || valor > 100)
      return { erro: 'Desconto de 1 a 100%.' };
  } else if (!Number.isFinite(valor) || valor <= 0) {
    return { erro: 'Valor maior que zero.' };
  }
  const lim = c.limite.trim();
  let limite: number | null = null;
  if (lim !== '') {
    if (!/^\d+$/.test(lim) || Number(lim) < 1)
      return { erro: 'Limite de usos: um número inteiro a partir de 1.' };
    limite = Number(lim);
  }
  return { codigo, tipo: c.tipo, valor, limite };
}

// ---- store ------------------------------------------------------------------------------

export interface CupomLoja {
  id: string;
  codigo: string;
  tipo: TipoCupom;
  /** Percent, or cents for `fixo`. */
  valor: number;
  produto_id: string | null;
  primeira_compra: boolean;
  limite_usos: number | null;
  usos: number;
  valido_ate: string | null;
  ativo: boolean;
}

const inteiroOuNulo = (v: unknown): number | null => {
  const n = numeroFinito(v);
  return n === null ? null : Math.trunc(n);
};

export function lerCuponsLoja(v: unknown): { version: number; cupons: CupomLoja[] } {
  const m = membros(v);
  const lista = Array.isArray(m.cupons) ? m.cupons : [];
  return {
    version: Math.trunc(numeroFinito(m.version) ?? 0),
    cupons: lista.map((x) => {
      const c = membros(x);
      return {
        id: texto(c.id) ?? '',
        codigo: texto(c.codigo) ?? '',
        tipo: c.tipo === 'fixo' ? 'fixo' : 'percentual',
        valor: numeroFinito(c.valor) ?? 0,
        produto_id: texto(c.produto_id) ?? null,
        primeira_compra: c.primeira_compra === true,
        limite_usos: inteiroOuNulo(c.limite_usos),
        usos: Math.trunc(numeroFinito(c.usos) ?? 0),
        valido_ate: texto(c.valido_ate) ?? null,
        ativo: c.ativo !== false,
      };
    }),
  };
}

/** End of the chosen day in UTC−3, whatever the computer's zone. */
export function validadeLoja(ate: string): string | null {
  return /^\d{4}-\d{2}-\d{2}$/.test(ate) ? `${ate}T23:59:59-03:00` : null;
}

/** The members a store coupon write sends (besides `version`). */
export function camposLoja(
  c: CupomConferido,
  produto: string | null,
  primeiraCompra: boolean,
  ate: string,
): Omit<CupomLoja, 'id' | 'usos' | 'ativo'> {
  return {
    produto_id: produto,
    codigo: c.codigo,
    tipo: c.tipo,
    valor: c.tipo === 'percentual' ? Math.round(c.valor) : Math.round(c.valor * 100),
    limite_usos: c.limite,
    primeira_compra: primeiraCompra,
    valido_ate: validadeLoja(ate),
  };
}

/** The day a store coupon ends, read in UTC−3 (where its end of day was set). */
function diaNoBrasil(iso: string): string {
  const d = lerData(iso);
  if (!d) return '';
  const b = new Date(d.getTime() - 3 * 3600_000);
  const dd = String(b.getUTCDate()).padStart(2, '0');
  const mm = String(b.getUTCMonth() + 1).padStart(2, '0');
  return `${dd}/${mm}/${b.getUTCFullYear()}`;
}

// ---- Robux ------------------------------------------------------------------------------

export interface DescontoRobux {
  id: string;
  nome: string;
  codigo: string;
  automatico: boolean;
  tipo: string;
  valor: number;
  bogoLevar: number;
  jogos: string[];
  condicao: string;
  maxUsos: number | null;
  usos: number;
  expiraEm: string | null;
  ativo: boolean;
  /** Members this screen does not know, sent back as read. */
  resto: Record<string, unknown>;
}

const CONHECIDOS = [
  'id',
  'nome',
  'codigo',
  'automatico',
  'tipo',
  'valor',
  'bogoLevar',
  'jogos',
  'condicao',
  'maxUsos',
  'usos',
  'expiraEm',
  'ativo',
];

export function lerDescontosRobux(v: unknown): { version: number; descontos: DescontoRobux[] } {
  const m = membros(v);
  const lista = Array.isArray(m.descontos) ? m.descontos : [];
  return {
    version: Math.trunc(numeroFinito(m.version) ?? 0),
    descontos: lista.map((x) => {
      const d = membros(x);
      const resto = Object.fromEntries(Object.entries(d).filter(([k]) => !CONHECIDOS.includes(k)));
      return {
        id: texto(d.id) ?? '',
        nome: texto(d.nome) ?? '',
        codigo: texto(d.codigo) ?? '',
        automatico: d.automatico === true,
        tipo: texto(d.tipo) ?? 'percentual',
        valor: numeroFinito(d.valor) ?? 0,
        bogoLevar: Math.trunc(numeroFinito(d.bogoLevar) ?? 0),
        jogos: Array.isArray(d.jogos)
          ? d.jogos.filter((j): j is string => typeof j === 'string')
          : [],
        condicao: texto(d.condicao) ?? '',
        maxUsos: inteiroOuNulo(d.maxUsos),
        usos: Math.trunc(numeroFinito(d.usos) ?? 0),
        expiraEm: texto(d.expiraEm) ?? null,
        ativo: d.ativo !== false,
        resto,
      };
    }),
  };
}

/** An entry as the service takes it back. */
export function corpoDesconto(d: DescontoRobux): Record<string, unknown> {
  const { resto, ...campos } = d;
  return { ...resto, ...campos };
}

/** End of the chosen local day, as an ISO timestamp. */
export function validadeRobux(ate: string): string | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(ate);
  if (!m) return null;
  return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 23, 59, 59).toISOString();
}

/**
 * The list a Robux coupon save sends: every entry with another code, then the new
 * coupon at the end. An entry with the same code is replaced but keeps its `id`
 * and `usos` (a fresh entry would reset the count of uses).
 */
export function listaComCupom(
  lista: readonly DescontoRobux[],
  c: CupomConferido,
  jogos: readonly string[],
  ate: string,
): DescontoRobux[] {
  const antigo = lista.find((d) => !d.automatico && d.codigo === c.codigo);
  const novo: DescontoRobux = {
    id: antigo?.id ?? '',
    nome: '',
    codigo: c.codigo,
    automatico: false,
    tipo: c.tipo,
    valor: c.valor,
    bogoLevar: 0,
    jogos: [...jogos],
    condicao: '',
    maxUsos: c.limite,
    usos: antigo?.usos ?? 0,
    expiraEm: validadeRobux(ate),
    ativo: true,
    resto: {},
  };
  return [...lista.filter((d) => d.automatico || d.codigo !== c.codigo), novo];
}

/** Below the Robux list: how many automatic discounts keep running (null when none). */
export function linhaAutomaticos(n: number): string | null {
  if (n <= 0) return null;
  return `${plural(n, '{n} desconto automático', '{n} descontos automáticos')} (por condição, sem código) seguem valendo; eles são editados no site.`;
}

// ---- rows -------------------------------------------------------------------------------

export function textoDescontoLoja(c: Pick<CupomLoja, 'tipo' | 'valor'>): string {
  return c.tipo === 'percentual' ? `${c.valor}% off` : `${dinheiroCentavos(c.valor)} off`;
}

export function textoDescontoRobux(d: Pick<DescontoRobux, 'tipo' | 'valor' | 'bogoLevar'>): string {
  if (d.tipo === 'bogo') return `leve ${d.bogoLevar} pagando ${d.valor}`;
  return d.tipo === 'fixo' ? `${dinheiro(d.valor)} off` : `${d.valor}% off`;
}

/** Store scope: the product (or "produto removido") or "loja toda", plus "só primeira compra". */
export function escopoLoja(
  c: Pick<CupomLoja, 'produto_id' | 'primeira_compra'>,
  nomeProduto: (id: string) => string | undefined,
): string {
  const onde =
    c.produto_id === null ? 'loja toda' : (nomeProduto(c.produto_id) ?? 'produto removido');
  return c.primeira_compra ? `${onde} · só primeira compra` : onde;
}

/** Robux scope: none for all games, "só {jogo}", "só {n} jogos". */
export function escopoRobux(jogos: readonly string[]): string | null {
  if (jogos.length === 0) return null;
  if (jogos.length === 1) return `só ${jogos[0] ?? ''}`;
  return `só ${jogos.length} jogos`;
}

/** First line of a row: code aside, the discount and (after " · ") the scope. */
export function linhaDesconto(desconto: string, escopo: string | null): string {
  return escopo ? `${desconto} · ${escopo}` : desconto;
}

/** Second line: uses, the limit, and the last day. */
export function linhaUsos(
  usos: number,
  limite: number | null,
  validade: string | null,
  loja: boolean,
): string {
  const dia = validade ? (loja ? diaNoBrasil(validade) : data(validade)) : '';
  return `${plural(usos, '{n} uso', '{n} usos')}${limite !== null ? ` de ${limite}` : ''}${
    dia ? ` · até ${dia}` : ' · sem validade'
  }`;
}

/**
 * The game names of the Robux bot's catalogue, for the coupon chips. The catalogue
 * read is the Game Pass page's (one key for both); only `jogos[].jogo` matters here.
 */
export function nomesDosJogos(v: unknown): string[] {
  const jogos = typeof v === 'object' && v !== null && 'jogos' in v ? v.jogos : null;
  return Array.isArray(jogos)
    ? jogos.flatMap((j: unknown) =>
        typeof j === 'object' && j !== null && 'jogo' in j && typeof j.jogo === 'string'
          ? [j.jogo]
          : [],
      )
    : [];
}
