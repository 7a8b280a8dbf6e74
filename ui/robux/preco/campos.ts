/**
 * The boxes of "Preço e limites": which record member each one edits, how its
 * text is read and how a stored value is shown.
 */
import { lerNumeroDigitado, type TipoNumeroDigitado } from '../../kit/formato';
import { membros } from '../../kit/json';

/** What an empty box means: null, 0 ("sem limite" / "nunca"), or not allowed. */
export type VazioCampo = 'nulo' | 'zero' | 'proibido';

export interface CampoNumero {
  campo: string;
  rotulo: string;
  tipo: TipoNumeroDigitado;
  vazio: VazioCampo;
  dica?: string;
  /** A price: when given it must be above 0, or Robux would go for nothing. */
  preco?: boolean;
}

const MESMO_DO_ROBUX = 'Vazio = o mesmo do Robux.';
const SEM_LIMITE = 'Zero ou vazio = sem limite.';

export const CAMPO_PRECO: CampoNumero = {
  campo: 'precoPorMil',
  rotulo: 'Preço de 1.000 Robux (R$)',
  tipo: 'dinheiro',
  vazio: 'proibido',
  preco: true,
};
export const CAMPO_PRECO_GAMEPASS: CampoNumero = {
  campo: 'precoGamepassPorMil',
  rotulo: 'Preço de 1.000 Robux no Game Pass (R$)',
  tipo: 'dinheiro',
  vazio: 'nulo',
  dica: MESMO_DO_ROBUX,
  preco: true,
};
export const CAMPO_MIN: CampoNumero = {
  campo: 'robuxMin',
  rotulo: 'Compra mínima (Robux)',
  tipo: 'inteiro',
  vazio: 'proibido',
};
export const CAMPO_MAX: CampoNumero = {
  campo: 'robuxMax',
  rotulo: 'Compra máxima (Robux)',
  tipo: 'inteiro',
  vazio: 'proibido',
};

/** The settings record's boxes, by section. */
export const CAMPOS_QUANTO: readonly CampoNumero[] = [
  CAMPO_MIN,
  CAMPO_MAX,
  {
    campo: 'maxCarrinhosPorCliente',
    rotulo: 'Carrinhos abertos por cliente (Robux)',
    tipo: 'inteiro',
    vazio: 'zero',
    dica: SEM_LIMITE,
  },
  {
    campo: 'maxCarrinhosGamepassPorCliente',
    rotulo: 'Carrinhos abertos por cliente (Game Pass)',
    tipo: 'inteiro',
    vazio: 'zero',
    dica: SEM_LIMITE,
  },
];
export const CAMPO_PARADO: CampoNumero = {
  campo: 'timeoutSemQrMin',
  rotulo: 'Fechar carrinho parado sem PIX (min)',
  tipo: 'inteiro',
  vazio: 'zero',
  dica: 'Zero ou vazio = nunca fecha.',
};
export const CAMPOS_SETTINGS: readonly CampoNumero[] = [
  CAMPO_PRECO,
  CAMPO_PRECO_GAMEPASS,
  ...CAMPOS_QUANTO,
  CAMPO_PARADO,
];

/** The group record's boxes (members of its `config`). */
export const CAMPO_PRECO_GRUPO: CampoNumero = {
  campo: 'precoGrupoPorMil',
  rotulo: 'Preço de 1.000 Robux pelo grupo (R$)',
  tipo: 'dinheiro',
  vazio: 'nulo',
  dica: MESMO_DO_ROBUX,
  preco: true,
};
export const CAMPOS_LIMITES_GRUPO: readonly CampoNumero[] = [
  { campo: 'maxRobuxPorPayout', rotulo: 'Por pedido (Robux)', tipo: 'inteiro', vazio: 'zero' },
  { campo: 'maxRobuxPorDia', rotulo: 'Por dia (Robux)', tipo: 'inteiro', vazio: 'zero' },
  {
    campo: 'maxRobuxPorClienteDia',
    rotulo: 'Por cliente no dia (Robux)',
    tipo: 'inteiro',
    vazio: 'zero',
  },
  { campo: 'maxPayoutsPorHora', rotulo: 'Vendas por hora', tipo: 'inteiro', vazio: 'zero' },
];
export const CAMPOS_GRUPO: readonly CampoNumero[] = [CAMPO_PRECO_GRUPO, ...CAMPOS_LIMITES_GRUPO];

export type Leitura = { ok: true; valor: number | null } | { ok: false; erro: string };

/** Reads one box; a failure names the box's label. */
export function lerCampo(c: CampoNumero, textoDigitado: string): Leitura {
  const erro = { ok: false as const, erro: `Confira: ${c.rotulo}.` };
  const n = lerNumeroDigitado(textoDigitado, c.tipo);
  if (n === undefined) return erro;
  if (n === null) {
    if (c.vazio === 'proibido') return erro;
    return { ok: true, valor: c.vazio === 'nulo' ? null : 0 };
  }
  if (c.preco && n <= 0) return erro;
  return { ok: true, valor: n };
}

/** What a box shows for a stored value: null, and 0 where it means no limit, show empty. */
export function textoDoCampo(c: CampoNumero, valor: unknown): string {
  if (typeof valor !== 'number' || !Number.isFinite(valor)) return '';
  if (valor === 0 && c.vazio === 'zero') return '';
  return String(valor);
}

/** The placeholder of a box that may stay empty. */
export function placeholderDoCampo(c: CampoNumero): string | undefined {
  return c.vazio === 'proibido' ? undefined : 'sem limite';
}

/** The boxes' texts for a record. */
export function textosDoRegistro(
  campos: readonly CampoNumero[],
  registro: unknown,
): Record<string, string> {
  const r = membros(registro);
  return Object.fromEntries(campos.map((c) => [c.campo, textoDoCampo(c, r[c.campo])]));
}

/** Reads every box (in order); the first failure stops. */
export function lerCampos(
  campos: readonly CampoNumero[],
  textos: Readonly<Record<string, string>>,
): { ok: true; valores: Record<string, number | null> } | { ok: false; erro: string } {
  const valores: Record<string, number | null> = {};
  for (const c of campos) {
    const l = lerCampo(c, textos[c.campo] ?? '');
    if (!l.ok) return l;
    valores[c.campo] = l.valor;
  }
  return { ok: true, valores };
}

export const TEXTO_MAX_MENOR = 'A compra máxima precisa ser maior que a mínima.';

/** The settings boxes read, with the min/max rule (equal passes). */
export function lerSettings(
  textos: Readonly<Record<string, string>>,
): { ok: true; valores: Record<string, number | null> } | { ok: false; erro: string } {
  const l = lerCampos(CAMPOS_SETTINGS, textos);
  if (!l.ok) return l;
  const min = l.valores.robuxMin ?? 0;
  const max = l.valores.robuxMax ?? 0;
  if (max < min) return { ok: false, erro: TEXTO_MAX_MENOR };
  return l;
}

/** The stored value a box compares with: a missing one counts as the box's empty value. */
function guardado(c: CampoNumero, config: Record<string, unknown>): number | null {
  const v = config[c.campo];
  if (typeof v === 'number' && Number.isFinite(v)) return v;
  return c.vazio === 'zero' ? 0 : null;
}

/** The group members whose read value differs from the stored `config`; empty when untouched. */
export function mudancasGrupo(
  valores: Readonly<Record<string, number | null>>,
  config: unknown,
): Record<string, number | null> {
  const c = membros(config);
  const fora: Record<string, number | null> = {};
  for (const campo of CAMPOS_GRUPO) {
    const v = valores[campo.campo] ?? (campo.vazio === 'zero' ? 0 : null);
    if (v !== guardado(campo, c)) fora[campo.campo] = v;
  }
  return fora;
}

export const TEXTO_PRAZO_INVALIDO = 'Use de 5 a 60 minutos (ou deixe vazio pro padrão de 30).';

/** "PIX vence depois de": empty is 0 (the default of 30); else a whole 0 or 5 to 60. Null when refused. */
export function lerPrazoPix(textoDigitado: string): number | null {
  const t = textoDigitado.trim();
  if (t === '') return 0;
  if (!/^\d+$/.test(t)) return null;
  const n = Number(t);
  return n === 0 || (n >= 5 && n <= 60) ? n : null;
}

/** The deadline box's text: 0 (the default) shows empty. */
export function textoDoPrazo(valor: unknown): string {
  return typeof valor === 'number' && valor !== 0 ? String(valor) : '';
}
