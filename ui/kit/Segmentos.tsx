import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import './controles.css';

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
    let j: number;
    if (e.key === 'ArrowRight' || e.key === 'ArrowDown') j = (i + 1) % opcoes.length;
    else if (e.key === 'ArrowLeft' || e.key === 'ArrowUp')
      j = (i - 1 + opcoes.length) % opcoes.length;
    else return;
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
