import { useRef, useState } from 'preact/hooks';
import { Dialogo } from '../../kit/Dialogo';
import { dataCurta } from '../../kit/formato';
import { NOVIDADES, versaoInicial, type Novidade } from './novidades';
import { useVersaoApp } from '../../core/versaoApp';
import './conta.css';

interface Props {
  aoFechar: () => void;
  /** The changelog's entries; the built-in list unless a test gives another. */
  lista?: readonly Novidade[];
}

/** "Novidades da Kora": every version on the left, the chosen one's news on the right. */
export function DialogoNovidades({ aoFechar, lista = NOVIDADES }: Props) {
  const versao = useVersaoApp();
  const [escolhida, setEscolhida] = useState<string | null>(null);
  const caixaLista = useRef<HTMLDivElement>(null);
  const atual = escolhida ?? versaoInicial(versao, lista);
  const entrada = lista.find((n) => n.versao === atual) ?? lista[0];

  // Up and down move through the versions, like any list box.
  const mover = (e: KeyboardEvent) => {
    const i = lista.findIndex((n) => n.versao === entrada?.versao);
    let j: number;
    if (e.key === 'ArrowDown') j = Math.min(lista.length - 1, i + 1);
    else if (e.key === 'ArrowUp') j = Math.max(0, i - 1);
    else if (e.key === 'Home') j = 0;
    else if (e.key === 'End') j = lista.length - 1;
    else return;
    e.preventDefault();
    const alvo = lista[j];
    if (!alvo) return;
    setEscolhida(alvo.versao);
    caixaLista.current?.querySelectorAll<HTMLElement>('[role="option"]')[j]?.focus();
  };

  return (
    <Dialogo
      titulo="Novidades da Kora"
      aoFechar={aoFechar}
      classe="dialogo-largo dialogo-novidades"
    >
      <p class="novidades-texto">
        Você está na versão {versao || 'de teste'}. O app se atualiza sozinho quando sai uma nova.
      </p>
      <div class="novidades-corpo">
        <div
          class="novidades-lista"
          role="listbox"
          aria-label="Versões do app"
          ref={caixaLista}
          onKeyDown={mover}
        >
          {lista.map((n) => {
            const marcada = n.versao === entrada?.versao;
            return (
              <button
                key={n.versao}
                type="button"
                role="option"
                aria-selected={marcada}
                tabIndex={marcada ? 0 : -1}
                class={marcada ? 'novidades-versao escolhida' : 'novidades-versao'}
                data-versao={n.versao}
                onClick={() => setEscolhida(n.versao)}
              >
                <span class="novidades-numero">
                  {n.versao}
                  {n.versao === versao ? <span class="pilula-esta">esta</span> : null}
                </span>
                <span class="novidades-data">{dataCurta(n.data)}</span>
              </button>
            );
          })}
        </div>
        {entrada ? (
          <section class="novidades-detalhe" aria-live="polite" data-guia="novidades-detalhe">
            <h3>{entrada.titulo}</h3>
            <ul>
              {entrada.novidades.map((t) => (
                <li key={t}>{t}</li>
              ))}
            </ul>
          </section>
        ) : null}
      </div>
    </Dialogo>
  );
}
