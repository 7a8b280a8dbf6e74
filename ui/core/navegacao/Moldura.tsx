import {
  ArrowLeft,
  Bot,
  CircleHelp,
  FoldHorizontal,
  LayoutGrid,
  MoveHorizontal,
  Search,
  Sparkles,
  UserRound,
} from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { Icone, type TipoIcone } from '../../kit/Icone';
import { dialogoAberto } from '../../kit/pilha';
import { Sino } from '../avisos/Sino';
import { definirLargo, largo } from '../largo';
import type { Navegar, Rota } from '../tipos';
import { EVENTO_ABRIR_AJUDA } from './Ajuda';
import { EVENTO_ABRIR_BUSCA } from './Paleta';
import './navegacao.css';

export type Produto = 'Kora Dudi' | 'Kora IA' | 'Minha conta';

const MARCAS: Readonly<Record<Produto, { icone: TipoIcone; cor: string; transicao?: string }>> = {
  'Kora Dudi': { icone: Bot, cor: 'var(--cor-dozi)', transicao: 'app-dozi' },
  'Kora IA': { icone: Sparkles, cor: 'var(--cor-ia)', transicao: 'app-ia' },
  'Minha conta': { icone: UserRound, cor: 'var(--acao)' },
};

/** The product a route belongs to; the launcher has none. */
export function produtoDaRota(rota: Rota): Produto | null {
  switch (rota.tela) {
    case 'dozi':
    case 'comprar':
    case 'bot':
      return 'Kora Dudi';
    case 'ia':
    case 'planos-ia':
      return 'Kora IA';
    case 'conta':
      return 'Minha conta';
    default:
      return null;
  }
}

/** Where the frame's back action leads, when the screen has one. */
export function voltarDaRota(rota: Rota): Rota | null {
  if (rota.tela === 'bot' && rota.voltar === 'dozi') return { tela: 'dozi' };
  return null;
}

function emCampo(alvo: EventTarget | null): boolean {
  if (!(alvo instanceof Element)) return false;
  if (alvo instanceof HTMLTextAreaElement || alvo instanceof HTMLSelectElement) return true;
  if (alvo instanceof HTMLInputElement) {
    return !['button', 'checkbox', 'radio', 'submit', 'reset', 'range'].includes(alvo.type);
  }
  if (alvo instanceof HTMLElement && alvo.isContentEditable) return true;
  return alvo.closest('[role="listbox"], [role="combobox"], [role="textbox"]') !== null;
}

interface Props {
  navegar: Navegar;
  produto: Produto | null;
  /** Back action of the screen; Escape uses it, else goes home. */
  voltar?: (() => void) | null;
  /** The screen's own controls, before the quick search. */
  extras?: ComponentChildren;
  /** Right end of the bar (wide-screen switch, account). */
  fim?: ComponentChildren;
}

/** Top bar of the application frame, shared by every signed-in screen. */
export function BarraTopo({ navegar, produto, voltar, extras, fim }: Props) {
  const casa = () => navegar({ tela: 'abertura' });
  const acoes = useRef({ voltar, casa, produto });
  acoes.current = { voltar, casa, produto };

  // Escape goes back unless a dialog has it or the user is typing.
  useEffect(() => {
    const tecla = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented || dialogoAberto()) return;
      if (emCampo(e.target) || emCampo(document.activeElement)) return;
      const a = acoes.current;
      if (a.voltar) a.voltar();
      else if (a.produto) a.casa();
      else return;
      e.preventDefault();
    };
    window.addEventListener('keydown', tecla);
    return () => window.removeEventListener('keydown', tecla);
  }, []);

  const marca = produto ? MARCAS[produto] : null;
  return (
    <header class="topo barra-topo">
      {produto ? (
        <button
          type="button"
          class="topo-botao"
          aria-label="Voltar para os apps"
          title="Apps"
          data-guia="ir-abertura"
          onClick={casa}
        >
          <Icone icone={LayoutGrid} />
        </button>
      ) : null}
      {voltar ? (
        <button type="button" class="topo-botao topo-voltar" data-guia="voltar" onClick={voltar}>
          <Icone icone={ArrowLeft} />
          <span>Voltar</span>
        </button>
      ) : null}
      {produto && marca ? (
        <span class="topo-produto">
          <span
            class="topo-produto-tile"
            style={{
              background: marca.cor,
              ...(marca.transicao ? { viewTransitionName: marca.transicao } : {}),
            }}
          >
            <Icone icone={marca.icone} tamanho={16} />
          </span>
          <span class="topo-produto-nome">{produto}</span>
        </span>
      ) : (
        <button type="button" class="topo-marca" data-guia="ir-abertura" onClick={casa}>
          Kora
        </button>
      )}
      <span class="topo-espaco" />
      {extras}
      <button
        type="button"
        class="topo-botao topo-busca"
        title="Ir pra… (Ctrl+K)"
        aria-label="Busca rápida"
        data-guia="busca-rapida"
        onClick={() => window.dispatchEvent(new Event(EVENTO_ABRIR_BUSCA))}
      >
        <Icone icone={Search} />
        {/* Drawn by the style sheet so the button's name stays "Busca rápida". */}
        <span class="topo-busca-texto" data-texto="Ir pra…" aria-hidden="true" />
        <kbd data-texto="Ctrl K" aria-hidden="true" />
      </button>
      <Sino navegar={navegar} />
      <button
        type="button"
        class="topo-botao"
        title="Ajuda (F1)"
        aria-label="Ajuda"
        data-guia="ajuda"
        onClick={() => window.dispatchEvent(new Event(EVENTO_ABRIR_AJUDA))}
      >
        <Icone icone={CircleHelp} />
      </button>
      <ChaveLargo />
      {fim}
    </header>
  );
}

/** Wide-screen switch of the top bar: pressed look while on. */
function ChaveLargo() {
  const ligado = largo.value;
  const texto = ligado ? 'Voltar pra coluna' : 'Usar a tela inteira';
  return (
    <button
      type="button"
      class={ligado ? 'topo-botao topo-largo ligado' : 'topo-botao topo-largo'}
      title={texto}
      aria-label={texto}
      data-guia="tela-larga"
      onClick={() => definirLargo(!ligado)}
    >
      <Icone icone={ligado ? FoldHorizontal : MoveHorizontal} />
    </button>
  );
}
