import { useState } from 'preact/hooks';
import {
  ALTURA,
  ALTURA_DIARIA,
  BASE,
  GUIAS,
  LARGURA,
  LARGURA_DIARIA,
  barras,
  barrasDiarias,
  caminhoArea,
  caminhoLinha,
  indiceSob,
  indicesRotulos,
  pontos,
  posicaoDica,
  semDados,
  type Dia,
} from './grafico';
import { movimentoReduzido } from './movimento';
import './grafico.css';

export type ModoGrafico = 'linha' | 'barras';

export interface PropsGrafico {
  valores: readonly number[];
  /** One label per value (axis, tip and the text table). */
  rotulos: readonly string[];
  modo: ModoGrafico;
  /** How a value reads in the tip and the table, e.g. "120 Robux". */
  formatar: (v: number) => string;
  /** Accessible name of the chart. */
  rotulo: string;
  /** Shown instead of the chart when no value is above 0. */
  vazio: string;
  /** Highlighted bar; the last one when not given. */
  destaque?: number;
}

/** Centre of value i's slot (bars) or its point (line), in chart units. */
function xDe(i: number, n: number, modo: ModoGrafico): number {
  if (modo === 'barras') return (i + 0.5) * (LARGURA / n);
  return n === 1 ? LARGURA / 2 : (i * LARGURA) / (n - 1);
}

/**
 * The period chart: a monotone line with its area, or bars, over a 600 × 180 area.
 * The picture is hidden from assistive technology; a table of the same values
 * stands in for it. Arrow keys move the marked point like the pointer does.
 */
export function Grafico({
  valores,
  rotulos,
  modo,
  formatar,
  rotulo,
  vazio,
  destaque,
}: PropsGrafico) {
  const [marcado, setMarcado] = useState<number | null>(null);
  const n = valores.length;
  if (semDados(valores)) return <p class="grafico-vazio">{vazio}</p>;

  const reduzido = movimentoReduzido.value;
  const ps = pontos(valores);
  const bs = modo === 'barras' ? barras(valores) : [];
  const realce = destaque ?? n - 1;
  const rotulosVisiveis = indicesRotulos(n);

  const apontar = (e: PointerEvent) => {
    const caixa = (e.currentTarget as HTMLElement).getBoundingClientRect();
    if (caixa.width <= 0) return;
    setMarcado(indiceSob(((e.clientX - caixa.left) / caixa.width) * LARGURA, n, modo));
  };
  const teclar = (e: KeyboardEvent) => {
    const atual = marcado ?? realce;
    let prox: number | null = null;
    if (e.key === 'ArrowLeft') prox = Math.max(0, atual - 1);
    else if (e.key === 'ArrowRight') prox = Math.min(n - 1, atual + 1);
    else if (e.key === 'Home') prox = 0;
    else if (e.key === 'End') prox = n - 1;
    else if (e.key === 'Escape') setMarcado(null);
    if (prox === null) return;
    e.preventDefault();
    setMarcado(prox);
  };

  const ponto = marcado === null ? null : ps[marcado];
  const xMarcado = marcado === null ? 0 : xDe(marcado, n, modo);

  return (
    <figure class="grafico" data-modo={modo}>
      <div
        class="grafico-area"
        tabIndex={0}
        role="group"
        aria-label={rotulo}
        onPointerMove={apontar}
        onPointerLeave={() => setMarcado(null)}
        onKeyDown={teclar}
        onBlur={() => setMarcado(null)}
      >
        <svg
          viewBox={`0 0 ${LARGURA} ${ALTURA}`}
          preserveAspectRatio="none"
          aria-hidden="true"
          focusable="false"
        >
          {GUIAS.map((y) => (
            <line key={y} class="grafico-guia" x1={0} x2={LARGURA} y1={y} y2={y} />
          ))}
          {modo === 'linha' ? (
            <g class={reduzido ? 'grafico-linha' : 'grafico-linha revelar'}>
              <path class="grafico-preenchido" d={caminhoArea(ps)} />
              <path class="grafico-traco" d={caminhoLinha(ps)} />
              {ponto && <circle class="grafico-ponto" cx={ponto.x} cy={ponto.y} r={4} />}
            </g>
          ) : (
            <g class="grafico-barras">
              {bs.map((b, i) => (
                <rect
                  key={i}
                  class={
                    i === marcado
                      ? 'grafico-barra marcada'
                      : i === realce
                        ? 'grafico-barra realce'
                        : 'grafico-barra'
                  }
                  x={b.x}
                  y={b.y}
                  width={b.largura}
                  height={b.altura}
                  rx={Math.min(3, b.largura / 4)}
                />
              ))}
              <line class="grafico-base" x1={0} x2={LARGURA} y1={BASE} y2={BASE} />
            </g>
          )}
        </svg>
        {marcado !== null && (
          <div
            class="grafico-dica"
            style={{ left: `${posicaoDica(xMarcado)}%` }}
            aria-hidden="true"
          >
            <strong>{formatar(valores[marcado] ?? 0)}</strong>
            <span>{rotulos[marcado] ?? ''}</span>
          </div>
        )}
      </div>
      <div class="grafico-eixo" aria-hidden="true">
        {rotulosVisiveis.map((i) => (
          <span key={i} style={{ left: `${(xDe(i, n, modo) / LARGURA) * 100}%` }}>
            {rotulos[i] ?? ''}
          </span>
        ))}
      </div>
      <table class="so-leitor">
        <caption>{rotulo}</caption>
        <tbody>
          {valores.map((v, i) => (
            <tr key={i}>
              <th scope="row">{rotulos[i] ?? ''}</th>
              <td>{formatar(v)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </figure>
  );
}

export interface PropsBarrasDiarias {
  /** The days, oldest first (see `ultimosDias`). */
  dias: readonly Dia[];
  /** Tooltip of one day, e.g. "05/03/2026: R$ 12,00 · 2 vendas". */
  dica: (dia: Dia) => string;
  /** Accessible name, e.g. "Vendas dos últimos 30 dias". */
  rotulo: string;
}

/** Small daily bars over 100 × 40 units, today's bar highlighted; each bar has its tooltip. */
export function BarrasDiarias({ dias, dica, rotulo }: PropsBarrasDiarias) {
  const bs = barrasDiarias(dias.map((d) => d.total));
  const hoje = dias.length - 1;
  return (
    <figure class="barras-diarias">
      <svg
        viewBox={`0 0 ${LARGURA_DIARIA} ${ALTURA_DIARIA}`}
        preserveAspectRatio="none"
        role="img"
        aria-label={rotulo}
      >
        {bs.map((b, i) => {
          const d = dias[i] as Dia;
          return (
            <rect
              key={i}
              class={i === hoje ? 'barra-diaria realce' : 'barra-diaria'}
              x={b.x}
              y={b.y}
              width={b.largura}
              height={b.altura}
            >
              <title>{dica(d)}</title>
            </rect>
          );
        })}
      </svg>
      <ul class="so-leitor" aria-label={rotulo}>
        {dias.map((d, i) => (
          <li key={i}>{dica(d)}</li>
        ))}
      </ul>
    </figure>
  );
}
