import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { Dialogo } from '../../kit/Dialogo';
import { useTemporizador } from '../../kit/tempo';
import { obter } from '../cache';
import { chaves } from '../chaves';
import type { Navegar } from '../tipos';
import { listaDeAssinaturas } from '../assinatura';
import { entradasPaleta, filtrarPaleta } from './paleta';

export const EVENTO_ABRIR_BUSCA = 'kora:abrir-busca';
export const ATRASO_FOCO_MS = 30;

/** Ctrl+K (or Meta+K) toggles the palette anywhere; the window event opens it. */
export function PaletaComandos({ navegar }: { navegar: Navegar }) {
  const [aberta, setAberta] = useState(false);
  useEffect(() => {
    const tecla = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'k') {
        e.preventDefault();
        setAberta((a) => !a);
      }
    };
    const abrir = () => setAberta(true);
    window.addEventListener('keydown', tecla);
    window.addEventListener(EVENTO_ABRIR_BUSCA, abrir);
    return () => {
      window.removeEventListener('keydown', tecla);
      window.removeEventListener(EVENTO_ABRIR_BUSCA, abrir);
    };
  }, []);
  if (!aberta) return null;
  return <CaixaPaleta navegar={navegar} fechar={() => setAberta(false)} />;
}

function CaixaPaleta({ navegar, fechar }: { navegar: Navegar; fechar: () => void }) {
  // Built once per opening from the cached subscription list.
  const entradas = useMemo(() => entradasPaleta(listaDeAssinaturas(obter(chaves.assinaturas))), []);
  const [consulta, setConsulta] = useState('');
  const [selecionada, setSelecionada] = useState(0);
  const campo = useRef<HTMLInputElement>(null);
  const tempo = useTemporizador();
  const mostradas = useMemo(() => filtrarPaleta(entradas, consulta), [entradas, consulta]);
  // Last pointer position seen over the list. The list changing under a resting
  // pointer makes the engine send pointer events at the same position; only a real
  // movement may take the selection away from the keyboard.
  const ponteiro = useRef<{ x: number; y: number } | null>(null);
  const moverPonteiro = (e: MouseEvent, i: number) => {
    const antes = ponteiro.current;
    ponteiro.current = { x: e.screenX, y: e.screenY };
    if (antes && (antes.x !== e.screenX || antes.y !== e.screenY)) setSelecionada(i);
  };

  useEffect(() => {
    tempo.agendar(() => campo.current?.focus(), ATRASO_FOCO_MS);
  }, [tempo]);

  // Keeps the chosen entry in sight inside the list's own scroll area, before the
  // frame is painted (a deferred effect would show the row off screen first).
  useLayoutEffect(() => {
    document.getElementById(`paleta-${selecionada}`)?.scrollIntoView?.({ block: 'nearest' });
  }, [selecionada, mostradas]);

  const ir = (i: number) => {
    const e = mostradas[i];
    if (!e) return;
    fechar();
    navegar(e.rota);
  };

  const teclar = (e: KeyboardEvent) => {
    if (e.key === 'ArrowDown') {
      e.preventDefault();
      setSelecionada((s) => Math.min(s + 1, Math.max(0, mostradas.length - 1)));
    } else if (e.key === 'ArrowUp') {
      e.preventDefault();
      setSelecionada((s) => Math.max(s - 1, 0));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      ir(selecionada);
    }
  };

  return (
    <Dialogo rotulo="Busca rápida" posicao="topo" aoFechar={fechar} classe="paleta">
      <input
        ref={campo}
        class="campo paleta-campo"
        type="text"
        role="combobox"
        aria-expanded="true"
        aria-controls="paleta-lista"
        aria-activedescendant={mostradas.length > 0 ? `paleta-${selecionada}` : undefined}
        aria-label="Ir pra…"
        placeholder="Ir pra… (bot, seção, tela)"
        data-autofoco
        data-guia="paleta-campo"
        value={consulta}
        onInput={(e) => {
          setConsulta(e.currentTarget.value);
          setSelecionada(0);
        }}
        onKeyDown={teclar}
      />
      {mostradas.length === 0 ? (
        <p class="paleta-vazia">Nada com esse nome.</p>
      ) : (
        <ul class="paleta-lista" id="paleta-lista" role="listbox" aria-label="Busca rápida">
          {mostradas.map((e, i) => (
            <li
              key={`${i}-${e.rotulo}-${e.lugar}`}
              id={`paleta-${i}`}
              role="option"
              aria-selected={i === selecionada}
              class={i === selecionada ? 'paleta-item selecionado' : 'paleta-item'}
              onMouseMove={(ev) => moverPonteiro(ev, i)}
              onClick={() => ir(i)}
            >
              <span class="paleta-rotulo">{e.rotulo}</span>
              <span class="paleta-lugar">{e.lugar}</span>
            </li>
          ))}
        </ul>
      )}
      <p class="paleta-rodape">
        ↑ ↓ pra escolher · Enter abre · Esc fecha · Ctrl+K de qualquer tela
      </p>
    </Dialogo>
  );
}
