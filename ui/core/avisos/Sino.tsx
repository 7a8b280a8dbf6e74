import { Bell } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { tempoRelativo } from '../../kit/formato';
import { Icone } from '../../kit/Icone';
import { useMenuFlutuante } from '../../kit/menu';
import { useTemporizador } from '../../kit/tempo';
import { CHAVE_AVISOS } from '../armazenamento';
import type { Navegar } from '../tipos';
import { EVENTO_AVISOS, lerAvisos, limparAvisos, marcarTodosLidos, type Aviso } from './avisos';
import { rotaDoDestino } from './destino';

export const ATRASO_LIDOS_MS = 1500;
export const AVISOS_MOSTRADOS = 20;

/** The signed-in account's notices, re-read on every change here or in another window. */
export function useAvisos(): Aviso[] {
  const [lista, setLista] = useState<Aviso[]>(lerAvisos);
  useEffect(() => {
    const reler = () => setLista(lerAvisos());
    const armazenamento = (e: StorageEvent) => {
      if (e.key === null || e.key === CHAVE_AVISOS) reler();
    };
    window.addEventListener(EVENTO_AVISOS, reler);
    window.addEventListener('storage', armazenamento);
    reler();
    return () => {
      window.removeEventListener(EVENTO_AVISOS, reler);
      window.removeEventListener('storage', armazenamento);
    };
  }, []);
  return lista;
}

/** The bell of the top bar and its menu of notices. */
export function Sino({ navegar }: { navegar: Navegar }) {
  const avisos = useAvisos();
  const [aberto, setAberto] = useState(false);
  const raiz = useRef<HTMLDivElement>(null);
  const tempo = useTemporizador();
  const novos = avisos.filter((a) => !a.lido).length;

  useMenuFlutuante(aberto, () => setAberto(false), raiz);

  const alternar = () => {
    if (!aberto) tempo.agendar(marcarTodosLidos, ATRASO_LIDOS_MS);
    setAberto(!aberto);
  };

  const abrir = (a: Aviso) => {
    setAberto(false);
    if (a.destino) navegar(rotaDoDestino(a.destino));
  };

  return (
    <div class="sino" ref={raiz}>
      <button
        type="button"
        class="topo-botao sino-botao"
        title="Avisos"
        aria-label={novos > 0 ? `Avisos (${novos} novos)` : 'Avisos'}
        aria-expanded={aberto}
        data-guia="sino"
        onClick={alternar}
      >
        <Icone icone={Bell} />
        {novos > 0 ? (
          // The count is drawn by the style sheet; the name already says it.
          <span
            class="sino-ponto"
            data-texto={novos > 9 ? '9+' : String(novos)}
            aria-hidden="true"
          />
        ) : null}
      </button>
      {aberto ? (
        <div class="sino-menu" data-guia="sino-menu">
          <div class="sino-cabeca">
            <h2>Avisos</h2>
            {avisos.length > 0 ? (
              <button type="button" class="botao-texto" onClick={limparAvisos}>
                limpar
              </button>
            ) : null}
          </div>
          {avisos.length === 0 ? (
            <p class="sino-vazio">Nada por aqui. Venda nova e bot caído aparecem aqui.</p>
          ) : (
            <ul class="sino-lista">
              {avisos.slice(0, AVISOS_MOSTRADOS).map((a) => (
                <li key={a.id}>
                  <button
                    type="button"
                    class={a.lido ? 'sino-aviso' : 'sino-aviso novo'}
                    onClick={() => abrir(a)}
                  >
                    <strong>{a.titulo}</strong>
                    <span>{a.corpo}</span>
                    <small>{tempoRelativo(a.quando)}</small>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      ) : null}
    </div>
  );
}
