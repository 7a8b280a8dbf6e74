/**
 * The sales-recovery record (read-only preview of a coming feature): reading it
 * with every value clamped to its range, the results and the preview texts.
 */
import { membros, numeroFinito, texto } from '../../kit/json';

export interface MotivoRecuperar {
  id: string;
  rotulo: string;
  acao: string;
}

export interface FaixaRecuperar {
  de: number;
  pct: number;
}

export interface Recuperar {
  ativo: boolean;
  motivos: MotivoRecuperar[];
  faixas: FaixaRecuperar[];
  chance: number;
  validadeMin: number;
  vezes: number;
  dias: number;
  soNovos: boolean;
  pix: { ativo: boolean; minutos: number; validadeHoras: number };
}

export const ACOES_MOTIVO: Record<string, string> = {
  oferta: 'desconto',
  prazo: 'explica o prazo',
  recomecar: 'refazer',
  nada: 'só cancela',
};

/** A number kept inside [min, max]; anything unreadable becomes `min`. */
export function limitar(v: unknown, min: number, max: number): number {
  const n = numeroFinito(v);
  if (n === null) return min;
  return Math.min(max, Math.max(min, Math.round(n)));
}

export function lerRecuperar(v: unknown, loja: boolean): Recuperar {
  const m = membros(v);
  const limite = membros(m.limite);
  const pix = membros(m.pix);
  const motivos = (Array.isArray(m.motivos) ? m.motivos : []).slice(0, 5).map((x) => {
    const r = membros(x);
    return { id: texto(r.id) ?? '', rotulo: texto(r.rotulo) ?? '', acao: texto(r.acao) ?? 'nada' };
  });
  const faixas = (Array.isArray(m.faixas) ? m.faixas : []).slice(0, 6).map((x) => {
    const f = membros(x);
    return {
      de: limitar(loja ? f.deReais : f.deRobux, 0, Number.MAX_SAFE_INTEGER),
      pct: limitar(f.pct, 1, 50),
    };
  });
  return {
    ativo: m.ativo === true,
    motivos,
    faixas,
    chance: limitar(m.chance, 0, 100),
    validadeMin: limitar(m.validadeMin, 1, 1440),
    vezes: limitar(limite.vezes, 0, 20),
    dias: limitar(limite.dias, 1, 365),
    soNovos: m.soNovos === true,
    pix: {
      ativo: pix.ativo === true,
      minutos: limitar(pix.minutos, 1, 1440),
      validadeHoras: limitar(pix.validadeHoras, 1, 168),
    },
  };
}

export interface ResultadosRecuperar {
  recuperadas: number;
  valor: number;
  motivos: { motivo: string; pct: number }[];
}

export function lerResultados(v: unknown): ResultadosRecuperar {
  const m = membros(v);
  return {
    recuperadas: Math.max(0, Math.trunc(numeroFinito(m.recuperadas) ?? 0)),
    valor: numeroFinito(m.valor) ?? 0,
    motivos: (Array.isArray(m.motivos) ? m.motivos : []).map((x) => {
      const r = membros(x);
      return { motivo: texto(r.motivo) ?? '', pct: numeroFinito(r.pct) ?? 0 };
    }),
  };
}

/** Figures show once something came back or a reason was given. */
export function mostrarNumeros(r: ResultadosRecuperar): boolean {
  return r.recuperadas > 0 || r.motivos.length > 0;
}

/** The discount of the tier with the smallest size (0 without tiers). */
export function pctMenorFaixa(faixas: readonly FaixaRecuperar[]): number {
  let menor: FaixaRecuperar | undefined;
  for (const f of faixas) if (!menor || f.de < menor.de) menor = f;
  return menor?.pct ?? 0;
}

/** "+ Faixa": size = last + 5000 Robux or + 100 reais, percent = min(50, last + 5). */
export function proximaFaixa(faixas: readonly FaixaRecuperar[], loja: boolean): FaixaRecuperar {
  const ultima = faixas[faixas.length - 1];
  return {
    de: (ultima?.de ?? 0) + (loja ? 100 : 5000),
    pct: Math.min(50, (ultima?.pct ?? 0) + 5),
  };
}

/** "R$ " and the value in pt-BR with two decimals. */
export function dinheiroSalvo(valor: number): string {
  return `R$ ${valor.toLocaleString('pt-BR', { minimumFractionDigits: 2, maximumFractionDigits: 2 })}`;
}
