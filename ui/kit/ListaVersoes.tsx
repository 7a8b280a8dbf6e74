import { useRef } from 'preact/hooks';
import { dataCurta } from './formato';
import { indiceDaTecla, type OpcoesSetas } from './foco';
import './controles.css';

const SETAS_LISTA: OpcoesSetas = { eixo: 'vertical', circular: false, extremos: true };

export interface MarcaVersao {
  texto: string;
  /** Drawn in the accent colour ("esta", "nova"). */
  destaque?: boolean;
}

export interface ItemVersao {
  versao: string;
  /** yyyy-mm-dd (a local date) or a timestamp; nothing shown when absent. */
  data?: string | null;
  marcas?: readonly MarcaVersao[];
}

interface Props {
  /** Accessible name of the list box. */
  rotulo: string;
  itens: readonly ItemVersao[];
  escolhida: string | null;
  aoEscolher: (versao: string) => void;
}

/**
 * A list box of versions (number, "dd mmm yyyy", marks) for the version dialogs:
 * up, down, Home and End move the choice, and the chosen one holds the tab stop.
 */
export function ListaVersoes({ rotulo, itens, escolhida, aoEscolher }: Props) {
  const caixa = useRef<HTMLDivElement>(null);

  const mover = (e: KeyboardEvent) => {
    const i = itens.findIndex((v) => v.versao === escolhida);
    const j = indiceDaTecla(e.key, i, itens.length, SETAS_LISTA);
    if (j === null) return;
    e.preventDefault();
    const alvo = itens[j];
    if (!alvo) return;
    aoEscolher(alvo.versao);
    caixa.current?.querySelectorAll<HTMLElement>('[role="option"]')[j]?.focus();
  };

  return (
    <div class="lista-versoes" role="listbox" aria-label={rotulo} ref={caixa} onKeyDown={mover}>
      {itens.map((v) => {
        const marcada = v.versao === escolhida;
        return (
          <button
            key={v.versao}
            type="button"
            role="option"
            aria-selected={marcada}
            tabIndex={marcada ? 0 : -1}
            class={marcada ? 'lista-versoes-item escolhida' : 'lista-versoes-item'}
            data-versao={v.versao}
            onClick={() => aoEscolher(v.versao)}
          >
            <span class="lista-versoes-numero">{v.versao}</span>
            {v.data ? <span class="lista-versoes-data">{dataCurta(v.data)}</span> : null}
            {(v.marcas ?? []).map((m) => (
              <span
                key={m.texto}
                class={m.destaque ? 'lista-versoes-marca destaque' : 'lista-versoes-marca'}
              >
                {m.texto}
              </span>
            ))}
          </button>
        );
      })}
    </div>
  );
}
