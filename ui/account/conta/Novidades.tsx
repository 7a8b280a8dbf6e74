import { useState } from 'preact/hooks';
import { Dialogo } from '../../kit/Dialogo';
import { ListaVersoes } from '../../kit/ListaVersoes';
import { NOVIDADES, versaoInicial, type Novidade } from './novidades';
import { useVersaoApp } from '../../core';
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
  const atual = escolhida ?? versaoInicial(versao, lista);
  const entrada = lista.find((n) => n.versao === atual) ?? lista[0];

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
        <ListaVersoes
          rotulo="Versões do app"
          itens={lista.map((n) => ({
            versao: n.versao,
            data: n.data,
            marcas: n.versao === versao ? [{ texto: 'esta', destaque: true }] : [],
          }))}
          escolhida={entrada?.versao ?? null}
          aoEscolher={setEscolhida}
        />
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
