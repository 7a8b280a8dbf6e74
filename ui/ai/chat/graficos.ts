/** Value formats of an answer's charts. */
import { dinheiro, numero } from '../../kit/formato';
import type { Grafico } from './conversas';

const decimal = new Intl.NumberFormat('pt-BR', { maximumFractionDigits: 2 });

/** "reais" as currency, "robux" rounded with " Robux", anything else as a pt-BR number. */
export function formatarValor(v: number, formato: string | undefined): string {
  if (formato === 'reais') return dinheiro(v);
  if (formato === 'robux') return `${numero(Math.round(v))} Robux`;
  return Number.isInteger(v) ? numero(v) : decimal.format(v);
}

export interface Ponto {
  rotulo: string;
  valor: number;
}

/** The chart's points: one per value, labelled by `rotulos`; non-finite values skipped. */
export function pontosDoGrafico(g: Grafico): Ponto[] {
  const valores = Array.isArray(g.valores) ? (g.valores as unknown[]) : [];
  const rotulos = Array.isArray(g.rotulos) ? (g.rotulos as unknown[]) : [];
  const pontos: Ponto[] = [];
  valores.forEach((v, i) => {
    if (typeof v !== 'number' || !Number.isFinite(v)) return;
    const r = rotulos[i];
    pontos.push({
      rotulo: typeof r === 'string' || typeof r === 'number' ? String(r) : '',
      valor: v,
    });
  });
  return pontos;
}

export function tipoDoGrafico(g: Grafico): 'linha' | 'barras' {
  return g.tipo === 'barras' ? 'barras' : 'linha';
}
