import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { indiceDaTecla, type OpcoesSetas } from './foco';
import './controles.css';

// A radio group: every arrow moves and wraps.
const SETAS_SEGMENTOS: OpcoesSetas = { eixo: 'ambos', circular: true, extremos: false };

export interface Segmento<T extends string> {
  valor: T;
  rotulo: ComponentChildren;
}

interface Props<T extends string> {
  opcoes: readonly Segmento<T>[];
  valor: T;
  aoEscolher: (valor: T) => void;
  /** Accessible name of the group. */
  rotulo: string;
  guia?: string;
}

/** A segmented choice of one value: a radio group drawn as joined buttons. */
export function Segmentos<T extends string>({ opcoes, valor, aoEscolher, rotulo, guia }: Props<T>) {
  const grupo = useRef<HTMLDivElement>(null);

  const mover = (e: KeyboardEvent) => {
    const i = opcoes.findIndex((o) => o.valor === valor);
    const j = indiceDaTecla(e.key, i, opcoes.length, SETAS_SEGMENTOS);
    if (j === null) return;
    e.preventDefault();
    const alvo = opcoes[j];
    if (!alvo) return;
    aoEscolher(alvo.valor);
    grupo.current?.querySelectorAll<HTMLElement>('[role="radio"]')[j]?.focus();
  };

  return (
    <div
      class="segmentos"
      role="radiogroup"
      aria-label={rotulo}
      ref={grupo}
      onKeyDown={mover}
      data-guia={guia}
    >
      {opcoes.map((o) => {
        const marcado = o.valor === valor;
        return (
          <button
            key={o.valor}
            type="button"
            role="radio"
            aria-checked={marcado}
            tabIndex={marcado ? 0 : -1}
            class={marcado ? 'segmento marcado' : 'segmento'}
            data-valor={o.valor}
            onClick={() => aoEscolher(o.valor)}
          >
            {o.rotulo}
          </button>
        );
      })}
    </div>
  );
}
