import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { indiceDaTecla, type OpcoesSetas } from './foco';
import './controles.css';

const SETAS_ABAS: OpcoesSetas = { eixo: 'horizontal', circular: true, extremos: true };

export interface Aba<T extends string> {
  id: T;
  rotulo: ComponentChildren;
}

interface Props<T extends string> {
  abas: readonly Aba<T>[];
  atual: T;
  aoEscolher: (id: T) => void;
  /** Accessible name of the tab list. */
  rotulo: string;
  /** Prefix of the tab and panel ids (from useId), shared with PainelAba. */
  base: string;
  guia?: string;
}

export function idAba(base: string, id: string): string {
  return `${base}-aba-${id}`;
}

export function idPainel(base: string, id: string): string {
  return `${base}-painel-${id}`;
}

/**
 * Tab list: only the chosen tab is in the Tab order; arrow keys, Home and End move
 * to another tab and choose it.
 */
export function Abas<T extends string>({ abas, atual, aoEscolher, rotulo, base, guia }: Props<T>) {
  const lista = useRef<HTMLDivElement>(null);

  const mover = (e: KeyboardEvent) => {
    const i = abas.findIndex((a) => a.id === atual);
    const j = indiceDaTecla(e.key, i, abas.length, SETAS_ABAS);
    if (j === null) return;
    e.preventDefault();
    const alvo = abas[j];
    if (!alvo) return;
    aoEscolher(alvo.id);
    lista.current?.querySelector<HTMLElement>(`#${CSS.escape(idAba(base, alvo.id))}`)?.focus();
  };

  return (
    <div
      class="abas"
      role="tablist"
      aria-label={rotulo}
      ref={lista}
      onKeyDown={mover}
      data-guia={guia}
    >
      {abas.map((a) => {
        const escolhida = a.id === atual;
        return (
          <button
            key={a.id}
            type="button"
            role="tab"
            id={idAba(base, a.id)}
            class={escolhida ? 'aba escolhida' : 'aba'}
            aria-selected={escolhida}
            aria-controls={idPainel(base, a.id)}
            tabIndex={escolhida ? 0 : -1}
            data-guia={`aba-${a.id}`}
            onClick={() => aoEscolher(a.id)}
          >
            {a.rotulo}
          </button>
        );
      })}
    </div>
  );
}

/** The panel of the chosen tab. */
export function PainelAba({
  base,
  id,
  children,
}: {
  base: string;
  id: string;
  children?: ComponentChildren;
}) {
  return (
    <div
      class="painel-aba"
      role="tabpanel"
      id={idPainel(base, id)}
      aria-labelledby={idAba(base, id)}
    >
      {children}
    </div>
  );
}
