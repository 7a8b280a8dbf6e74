/**
 * Emoji picker: a button showing the current emoji and a pop-up panel with the
 * common emoji and, inside a bot's pages, the bot's and the server's own emoji.
 * The service list is read only while the panel is open.
 */
import { createPortal } from 'preact/compat';
import { useId, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useBotAtual, useConsulta } from '../../core';
import { Abas, idAba, idPainel } from '../../kit';
import { empilharDialogo } from '../../kit/pilha';
import { consultaEmojis } from './consultas';
import { EMOJIS_COMUNS, lerEmoji, tokenCustom } from './emoji';
import { EmojiVisual } from './EmojiVisual';
import type { EmojiServidor } from './servidor';

export const ALTURA_PAINEL = 330;
const VAO = 6;
const MARGEM = 8;
const LARGURA_RESERVADA = 328;

type Aba = 'comuns' | 'bot' | 'servidor';

/** Where the panel goes for a button: below it, above when it does not fit, inside the window. */
export function posicaoPainel(
  botao: { left: number; top: number; bottom: number },
  janela: { largura: number; altura: number },
): { left: number; top: number } {
  let top = botao.bottom + VAO;
  if (top + ALTURA_PAINEL > janela.altura) top = Math.max(MARGEM, botao.top - VAO - ALTURA_PAINEL);
  const left = Math.max(MARGEM, Math.min(botao.left, janela.largura - LARGURA_RESERVADA));
  return { left, top };
}

interface Props {
  valor: string | null;
  /** The chosen token, or "" for "Sem emoji". */
  aoEscolher: (token: string) => void;
  rotulo?: string;
  /** Only the common emoji (no tabs, no service read). */
  soComuns?: boolean;
  /** Overrides the bot of the page context. */
  assinatura?: string | null;
  classe?: string;
}

export function SeletorEmoji({
  valor,
  aoEscolher,
  rotulo = 'Emoji',
  soComuns = false,
  assinatura,
  classe,
}: Props) {
  const bot = useBotAtual();
  const sub = assinatura === undefined ? (bot?.assinatura ?? null) : assinatura;
  const comAbas = !soComuns && sub !== null;
  const [aberto, setAberto] = useState(false);
  const [aba, setAba] = useState<Aba>('comuns');
  const [busca, setBusca] = useState('');
  const [pos, setPos] = useState({ left: 0, top: 0 });
  const botao = useRef<HTMLButtonElement>(null);
  const painel = useRef<HTMLDivElement>(null);
  const base = useId();

  const lista = useConsulta(consultaEmojis, aberto && comAbas && sub !== null ? [sub] : null);

  const fechar = (devolverFoco = true) => {
    setAberto(false);
    setBusca('');
    if (devolverFoco) botao.current?.focus();
  };
  const fecharRef = useRef(fechar);
  fecharRef.current = fechar;

  useLayoutEffect(() => {
    if (!aberto) return undefined;
    const r = botao.current?.getBoundingClientRect();
    if (r) setPos(posicaoPainel(r, { largura: window.innerWidth, altura: window.innerHeight }));
    const entrada = empilharDialogo(() => fecharRef.current());
    const foraDaqui = (e: MouseEvent) => {
      const alvo = e.target as Node | null;
      if (alvo && (painel.current?.contains(alvo) || botao.current?.contains(alvo))) return;
      fecharRef.current(false);
    };
    document.addEventListener('mousedown', foraDaqui, true);
    painel.current
      ?.querySelector<HTMLElement>('[role="tab"][aria-selected="true"], .emoji-opcao')
      ?.focus();
    return () => {
      document.removeEventListener('mousedown', foraDaqui, true);
      entrada.remover();
    };
  }, [aberto]);

  const escolher = (token: string) => {
    aoEscolher(token);
    fechar();
  };

  const atual = lerEmoji(valor);
  const temValor = atual.tipo !== 'nenhum';
  const nomeAcessivel = temValor
    ? `${rotulo}: ${(valor ?? '').trim()}`
    : `Escolher ${rotulo.toLowerCase()}`;

  const abaVisivel: Aba = comAbas ? aba : 'comuns';
  const filtro = busca.trim().toLowerCase();
  let conteudo;
  if (abaVisivel === 'comuns') {
    conteudo = (
      <div class="emoji-grade">
        {EMOJIS_COMUNS.map((e) => (
          <button key={e} type="button" class="emoji-opcao" onClick={() => escolher(e)}>
            {e}
          </button>
        ))}
      </div>
    );
  } else {
    const dados = lista.dados;
    const daAba: EmojiServidor[] = (dados?.emojis ?? []).filter(
      (e) => e.origem === abaVisivel && (filtro === '' || e.nome.toLowerCase().includes(filtro)),
    );
    conteudo = (
      <>
        <input
          type="search"
          class="emoji-busca"
          placeholder="Buscar pelo nome"
          aria-label="Buscar pelo nome"
          value={busca}
          onInput={(e) => setBusca(e.currentTarget.value)}
        />
        {!dados ? (
          <p class="emoji-vazio">Carregando…</p>
        ) : daAba.length === 0 ? (
          <p class="emoji-vazio">
            {dados.aviso ?? (filtro !== '' ? 'Nenhum com esse nome.' : 'Nenhum emoji aqui ainda.')}
          </p>
        ) : (
          <div class="emoji-grade">
            {daAba.map((e) => (
              <button
                key={e.id}
                type="button"
                class="emoji-opcao"
                aria-label={`:${e.nome}:`}
                title={`:${e.nome}:`}
                onClick={() => escolher(tokenCustom(e.nome, e.id, e.animado))}
              >
                <EmojiVisual valor={tokenCustom(e.nome, e.id, e.animado)} tamanho={24} />
              </button>
            ))}
          </div>
        )}
      </>
    );
  }

  return (
    <>
      <button
        ref={botao}
        type="button"
        class={classe ? `emoji-botao ${classe}` : 'emoji-botao'}
        aria-label={nomeAcessivel}
        title={nomeAcessivel}
        aria-haspopup="dialog"
        aria-expanded={aberto}
        onClick={() => (aberto ? fechar() : setAberto(true))}
      >
        {temValor ? <EmojiVisual valor={atual} tamanho={18} /> : <span aria-hidden="true">☺︎</span>}
      </button>
      {aberto
        ? createPortal(
            <div
              ref={painel}
              class="emoji-painel"
              role="dialog"
              aria-label={rotulo}
              style={{ left: `${pos.left}px`, top: `${pos.top}px`, height: `${ALTURA_PAINEL}px` }}
            >
              {comAbas ? (
                <Abas<Aba>
                  abas={[
                    { id: 'comuns', rotulo: 'Comuns' },
                    { id: 'bot', rotulo: 'Do bot' },
                    { id: 'servidor', rotulo: 'Do servidor' },
                  ]}
                  atual={aba}
                  aoEscolher={(a) => {
                    setAba(a);
                    setBusca('');
                  }}
                  rotulo={rotulo}
                  base={base}
                />
              ) : null}
              <div
                class="emoji-corpo"
                role={comAbas ? 'tabpanel' : undefined}
                id={comAbas ? idPainel(base, abaVisivel) : undefined}
                aria-labelledby={comAbas ? idAba(base, abaVisivel) : undefined}
              >
                {conteudo}
              </div>
              {temValor ? (
                <button
                  type="button"
                  class="botao botao-texto emoji-sem"
                  onClick={() => escolher('')}
                >
                  Sem emoji
                </button>
              ) : null}
            </div>,
            document.body,
          )
        : null}
    </>
  );
}
