/** The ticket numbers record as the Números page reads it. */
import { membros, numeroFinito, texto } from '../../kit';

export interface Numeros {
  abertos: number;
  abertosAgora: number;
  assumirMin: number | null;
  fecharMin: number | null;
  notaMedia: number | null;
  avaliados: number;
  notas: Record<'1' | '2' | '3' | '4' | '5', number>;
  dias: { dia: string; abertos: number }[];
  atendentes: { nome: string; valor: number }[];
  porPainel: { nome: string; valor: number }[];
}

const lista = (v: unknown, campo: string) =>
  (Array.isArray(v) ? v : []).map((x) => {
    const m = membros(x);
    return { nome: texto(m.nome) ?? '', valor: numeroFinito(m[campo]) ?? 0 };
  });

export function lerNumeros(v: unknown): Numeros {
  const o = membros(v);
  const n = membros(o.notas);
  const nota = (k: string) => numeroFinito(n[k]) ?? 0;
  return {
    abertos: numeroFinito(o.abertos) ?? 0,
    abertosAgora: numeroFinito(o.abertos_agora) ?? 0,
    assumirMin: numeroFinito(o.assumir_min),
    fecharMin: numeroFinito(o.fechar_min),
    notaMedia: numeroFinito(o.nota_media),
    avaliados: numeroFinito(o.avaliados) ?? 0,
    notas: { '1': nota('1'), '2': nota('2'), '3': nota('3'), '4': nota('4'), '5': nota('5') },
    dias: (Array.isArray(o.dias) ? o.dias : []).map((x) => {
      const m = membros(x);
      return { dia: texto(m.dia) ?? '', abertos: numeroFinito(m.abertos) ?? 0 };
    }),
    atendentes: lista(o.atendentes, 'assumidos'),
    porPainel: lista(o.por_painel, 'abertos'),
  };
}

/** Width in percent of a bar against the largest (at least 1). */
export const largura = (valor: number, maior: number): number => (valor / Math.max(1, maior)) * 100;

/** "4,3 ★"; "—" without ratings. */
export const notaMediaTexto = (n: number | null): string =>
  n === null ? '—' : `${new Intl.NumberFormat('pt-BR', { maximumFractionDigits: 1 }).format(n)} ★`;
