/**
 * Pointer dragging for lists of larger pieces: press a row's handle and move 4 px
 * to start, the other rows slide out of the way, release and the row glides to
 * its slot before the move is applied; Escape sends it home. Arrow Up / Down on
 * the handle moves one place. Under reduced motion nothing animates.
 */
import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import { useMovimentoReduzido, useTemporizador } from '../../kit';
import { empilharDialogo } from '../../kit/pilha';
import {
  alvoArraste,
  arrasteComecou,
  CURVA,
  DURACAO_MS,
  seguirAlvo,
  type Caixa,
  type EstadoAlvo,
  type Ponto,
} from './arraste';

interface Opcoes {
  quantidade: number;
  aoMover: (de: number, para: number) => void;
  /** Rows laid out in a line (buttons) compare horizontally. */
  horizontal?: boolean;
}

interface Sessao {
  de: number;
  pressao: Ponto;
  caixas: Caixa[];
  comecou: boolean;
  alvo: EstadoAlvo;
  parar: () => void;
}

export interface PropsAlca {
  onPointerDown: (e: PointerEvent) => void;
  onKeyDown: (e: KeyboardEvent) => void;
  'data-alca': number;
}

export function useArrastePonteiro({ quantidade, aoMover, horizontal = false }: Opcoes) {
  const linhas = useRef<(HTMLElement | null)[]>([]);
  const sessao = useRef<Sessao | null>(null);
  const reduzido = useMovimentoReduzido();
  const temporizador = useTemporizador();
  const mover = useRef(aoMover);
  mover.current = aoMover;
  const focarAlca = useRef<number | null>(null);

  useLayoutEffect(() => {
    const i = focarAlca.current;
    if (i === null) return;
    focarAlca.current = null;
    linhas.current[i]?.querySelector<HTMLElement>(`[data-alca="${i}"]`)?.focus();
  });
  useEffect(() => () => sessao.current?.parar(), []);

  const estilo = (el: HTMLElement | null | undefined, dx: number, dy: number, animar: boolean) => {
    if (!el) return;
    el.style.transition = animar && !reduzido ? `transform ${DURACAO_MS}ms ${CURVA}` : 'none';
    el.style.transform = dx === 0 && dy === 0 ? '' : `translate(${dx}px, ${dy}px)`;
  };

  const limpar = () => {
    for (const el of linhas.current) {
      if (!el) continue;
      el.style.transition = '';
      el.style.transform = '';
      el.classList.remove('arrastando');
    }
  };

  // Other rows make room: each one between the origin and the target takes its neighbour's slot.
  const abrirEspaco = (s: Sessao, alvo: number) => {
    s.caixas.forEach((c, k) => {
      if (k === s.de) return;
      let para = k;
      if (s.de < alvo && k > s.de && k <= alvo) para = k - 1;
      if (alvo < s.de && k >= alvo && k < s.de) para = k + 1;
      const d = s.caixas[para] ?? c;
      estilo(linhas.current[k], d.left - c.left, d.top - c.top, true);
    });
  };

  const soltar = (cancelado: boolean) => {
    const s = sessao.current;
    if (!s) return;
    s.parar();
    sessao.current = null;
    if (!s.comecou) return;
    const alvo = cancelado ? s.de : s.alvo.alvo;
    const origem = s.caixas[s.de];
    const destino = s.caixas[alvo];
    const aplicar = () => {
      limpar();
      if (alvo !== s.de) {
        focarAlca.current = alvo;
        mover.current(s.de, alvo);
      }
    };
    if (reduzido || !origem || !destino) {
      aplicar();
      return;
    }
    if (cancelado) abrirEspaco(s, s.de);
    estilo(linhas.current[s.de], destino.left - origem.left, destino.top - origem.top, true);
    temporizador.agendar(aplicar, DURACAO_MS);
  };

  const alca = (i: number): PropsAlca => ({
    'data-alca': i,
    onPointerDown: (e: PointerEvent) => {
      if (e.button !== 0 || quantidade < 2 || sessao.current) return;
      const caixas = linhas.current.slice(0, quantidade).map((el): Caixa => {
        const r = el?.getBoundingClientRect();
        return r
          ? { left: r.left, top: r.top, right: r.right, bottom: r.bottom }
          : { left: 0, top: 0, right: 0, bottom: 0 };
      });
      const pressao = { x: e.clientX, y: e.clientY };
      const aoMoverPonteiro = (ev: PointerEvent) => {
        const s = sessao.current;
        if (!s) return;
        const p = { x: ev.clientX, y: ev.clientY };
        if (!s.comecou) {
          if (!arrasteComecou(s.pressao, p)) return;
          s.comecou = true;
          linhas.current[s.de]?.classList.add('arrastando');
        }
        ev.preventDefault();
        estilo(linhas.current[s.de], p.x - s.pressao.x, p.y - s.pressao.y, false);
        const outras = s.caixas.filter((_, k) => k !== s.de);
        const novo = seguirAlvo(s.alvo, alvoArraste(outras, p, horizontal), p);
        if (novo !== s.alvo) {
          s.alvo = novo;
          abrirEspaco(s, novo.alvo);
        }
      };
      const aoSoltar = () => soltar(false);
      window.addEventListener('pointermove', aoMoverPonteiro);
      window.addEventListener('pointerup', aoSoltar);
      window.addEventListener('pointercancel', aoSoltar);
      // On the layer stack while held, so Escape sends the row home instead of
      // closing the window or dialog the list sits in.
      const camada = empilharDialogo(() => soltar(true));
      sessao.current = {
        de: i,
        pressao,
        caixas,
        comecou: false,
        alvo: { alvo: i, ancora: pressao },
        parar: () => {
          window.removeEventListener('pointermove', aoMoverPonteiro);
          window.removeEventListener('pointerup', aoSoltar);
          window.removeEventListener('pointercancel', aoSoltar);
          camada.remover();
        },
      };
    },
    onKeyDown: (e: KeyboardEvent) => {
      const para = e.key === 'ArrowUp' ? i - 1 : e.key === 'ArrowDown' ? i + 1 : null;
      if (para === null) return;
      e.preventDefault();
      if (para < 0 || para >= quantidade) return;
      focarAlca.current = para;
      mover.current(i, para);
    },
  });

  /** Ref callback of row i. */
  const linha = (i: number) => (el: HTMLElement | null) => {
    linhas.current[i] = el;
  };

  return { linha, alca };
}
