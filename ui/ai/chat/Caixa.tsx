/**
 * The question box: grows with its text up to 160 px, Enter sends and Shift+Enter
 * breaks the line; under it the settings button and the scope menu ("Falar sobre").
 */
import { ChevronDown, Send, Settings } from 'lucide-preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { nomeDoBot, type RegistroAssinatura } from '../../core';
import { Icone } from '../../kit/Icone';
import { movimentoReduzido } from '../../kit/movimento';
import { conectado, tipoProduto, TODOS, type Escopo } from './escopo';
import { AvatarEscopo } from './AvatarEscopo';

export const ALTURA_MAX_CAIXA = 160;

interface Props {
  placeholder: string;
  desabilitada: boolean;
  /** Sends the text; false when it was refused (the text stays). */
  aoEnviar: (texto: string) => boolean;
  escopo: Escopo;
  bots: readonly RegistroAssinatura[];
  aoEscolherEscopo: (e: Escopo) => void;
  aoConfig: () => void;
  /** The box's element, for the flight of a chosen suggestion. */
  refCaixa?: { current: HTMLDivElement | null };
}

function MenuEscopo({
  bots,
  escopo,
  aoEscolher,
  aoFechar,
}: {
  bots: readonly RegistroAssinatura[];
  escopo: Escopo;
  aoEscolher: (e: Escopo) => void;
  aoFechar: () => void;
}) {
  const reduzido = movimentoReduzido.value;
  const ligados = bots.filter(conectado).length;
  const itens: { escopo: Escopo; nome: string; detalhe: string; bot: RegistroAssinatura | null }[] =
    [];
  if (bots.length > 1) {
    itens.push({
      escopo: TODOS,
      nome: 'Todos os bots',
      detalhe: `a loja inteira, os ${ligados} conectados juntos`,
      bot: null,
    });
  }
  for (const b of bots) {
    itens.push({
      escopo: b.assinatura.id,
      nome: nomeDoBot(b),
      detalhe: `${tipoProduto(b)} · ${conectado(b) ? 'conectado' : 'desligado · clique pra ver'}`,
      bot: b,
    });
  }
  const primeiro = useRef<HTMLButtonElement>(null);
  useLayoutEffect(() => primeiro.current?.focus(), []);
  return (
    <div class="ia-menu" role="menu" aria-label="Falar sobre">
      <div class="ia-menu-titulo" aria-hidden="true">
        Falar sobre
      </div>
      {itens.length === 0 && <p class="ia-sutil">Nenhum bot seu usa IA ainda.</p>}
      {itens.map((it, i) => (
        <button
          key={it.escopo}
          ref={i === 0 ? primeiro : undefined}
          type="button"
          role="menuitemradio"
          aria-checked={it.escopo === escopo}
          class="ia-menu-item"
          style={reduzido ? undefined : { animationDelay: `${40 + 30 * i}ms` }}
          onClick={() => {
            aoEscolher(it.escopo);
            aoFechar();
          }}
        >
          <AvatarEscopo bot={it.bot} />
          <span class="ia-menu-texto">
            <span>{it.nome}</span>
            <span class="ia-sutil">{it.detalhe}</span>
          </span>
        </button>
      ))}
    </div>
  );
}

export function Caixa({
  placeholder,
  desabilitada,
  aoEnviar,
  escopo,
  bots,
  aoEscolherEscopo,
  aoConfig,
  refCaixa,
}: Props) {
  const [texto, setTexto] = useState('');
  const [menu, setMenu] = useState(false);
  const area = useRef<HTMLTextAreaElement>(null);
  const raiz = useRef<HTMLDivElement>(null);
  const botaoEscopo = useRef<HTMLButtonElement>(null);
  const bot = escopo === TODOS ? null : (bots.find((b) => b.assinatura.id === escopo) ?? null);

  // Sizing the box to its text. Collapsing it to `auto` to measure makes the
  // browser lay out the whole conversation around it, so that is done only when
  // the box may have to shrink (shorter text while taller than one line); a
  // longer text can only grow it, which reading its scroll height shows as it is.
  const medida = useRef<{ comprimento: number; altura: number; minima: number } | null>(null);
  useLayoutEffect(() => {
    const el = area.current;
    if (!el) return;
    const antes = medida.current;
    let altura: number;
    if (antes && texto.length > antes.comprimento) {
      altura = antes.altura;
      if (altura < ALTURA_MAX_CAIXA && el.scrollHeight > el.clientHeight) {
        altura = Math.min(el.scrollHeight, ALTURA_MAX_CAIXA);
        el.style.height = `${altura}px`;
      }
    } else if (antes && antes.altura <= antes.minima) {
      altura = antes.altura;
    } else {
      el.style.height = 'auto';
      altura = Math.min(el.scrollHeight, ALTURA_MAX_CAIXA);
      el.style.height = `${altura}px`;
    }
    medida.current = {
      comprimento: texto.length,
      altura,
      minima: Math.min(antes?.minima ?? altura, altura),
    };
  }, [texto]);

  useEffect(() => {
    if (!menu) return undefined;
    const fora = (e: PointerEvent) => {
      if (e.target instanceof Node && raiz.current?.contains(e.target)) return;
      setMenu(false);
    };
    const tecla = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      setMenu(false);
      botaoEscopo.current?.focus();
    };
    document.addEventListener('pointerdown', fora, true);
    document.addEventListener('keydown', tecla, true);
    return () => {
      document.removeEventListener('pointerdown', fora, true);
      document.removeEventListener('keydown', tecla, true);
    };
  }, [menu]);

  const enviar = () => {
    const valor = area.current?.value ?? texto;
    if (desabilitada || valor.trim() === '') return;
    if (aoEnviar(valor)) {
      setTexto('');
      if (area.current) area.current.value = '';
    }
  };

  return (
    <div class="ia-caixa" ref={raiz}>
      <div
        class="ia-caixa-campo"
        ref={(el) => {
          if (refCaixa) refCaixa.current = el;
        }}
      >
        <textarea
          ref={area}
          rows={1}
          data-guia="ia.caixa"
          aria-label="Pergunta"
          placeholder={placeholder}
          disabled={desabilitada}
          value={texto}
          onInput={(e) => setTexto(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && !e.shiftKey && !e.isComposing) {
              e.preventDefault();
              enviar();
            }
          }}
        />
        <button
          type="button"
          class="ia-enviar"
          aria-label="Enviar"
          disabled={desabilitada || texto.trim() === ''}
          onClick={enviar}
        >
          <Icone icone={Send} />
        </button>
      </div>
      <div class="ia-caixa-baixo">
        <button type="button" class="ia-chip" onClick={aoConfig}>
          <Icone icone={Settings} tamanho={16} />
          Config da IA
        </button>
        <button
          type="button"
          ref={botaoEscopo}
          class="ia-chip"
          aria-haspopup="menu"
          aria-expanded={menu}
          onClick={() => setMenu((m) => !m)}
        >
          <AvatarEscopo bot={bot} />
          {bot ? nomeDoBot(bot) : 'Todos os bots'}
          <Icone icone={ChevronDown} tamanho={16} />
        </button>
      </div>
      {menu && (
        <MenuEscopo
          bots={bots}
          escopo={escopo}
          aoEscolher={aoEscolherEscopo}
          aoFechar={() => {
            setMenu(false);
            botaoEscopo.current?.focus();
          }}
        />
      )}
    </div>
  );
}
