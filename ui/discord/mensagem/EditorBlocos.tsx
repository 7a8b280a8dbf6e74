/**
 * Block list editor of a "Cartão (V2)" message: one row per block (and per
 * layout part of a product card), add buttons held to the limit set, moves by
 * drag and drop, by the arrow buttons and by Arrow Up / Down on a handle.
 */
import { ArrowDown, ArrowUp, GripVertical, X } from 'lucide-preact';
import { useId, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { Segmentos } from '../../kit';
import { CampoImagem } from './CampoImagem';
import { CampoTexto } from './CampoTexto';
import {
  ehParte,
  MAX_BOTOES,
  MAX_IMAGENS,
  MAX_RESPOSTA,
  MAX_ROTULO,
  MAX_TEXTO,
  moverItem,
  novoBloco,
  novoBotao,
  ROTULOS_BLOCO,
  ROTULOS_PARTE,
  type Bloco,
  type BlocoBotoes,
  type BotaoBloco,
  type EstiloBotao,
  type ItemCartao,
  type Limites,
  type TipoBloco,
} from './modelo';
import { SeletorEmoji } from './SeletorEmoji';

const TIPO_BLOCO = 'text/x-kora-bloco';
const TIPO_BOTAO = 'text/x-kora-botao-bloco';
const TIPOS_NOVOS: readonly TipoBloco[] = ['texto', 'separador', 'imagens', 'botoes'];

let sequencia = 0;
const novaChave = () => (sequencia += 1);

/** Keys that follow blocks through the editor's own moves, adds and removals. */
function useChaves(n: number) {
  const chaves = useRef<number[]>([]);
  if (chaves.current.length !== n) chaves.current = Array.from({ length: n }, novaChave);
  return chaves;
}

interface Props<T extends ItemCartao> {
  blocos: readonly T[];
  aoMudar: (blocos: T[]) => void;
  limites: Limites;
  /** Whether "Responde uma mensagem" is offered for new choices. */
  comResposta: boolean;
  /** Overrides the bot of the page context (uploads, emoji). */
  assinatura?: string | null;
}

type Foco = { chave: number; alvo: string };

export function EditorBlocos<T extends ItemCartao>({
  blocos,
  aoMudar,
  limites,
  comResposta,
  assinatura,
}: Props<T>) {
  const chaves = useChaves(blocos.length);
  const lista = useRef<HTMLOListElement>(null);
  const foco = useRef<Foco | null>(null);
  const [arrastado, setArrastado] = useState<number | null>(null);
  const [sobre, setSobre] = useState<number | null>(null);

  useLayoutEffect(() => {
    const f = foco.current;
    if (!f) return;
    foco.current = null;
    const linha = lista.current?.querySelector(`[data-chave="${f.chave}"]`);
    const el =
      linha?.querySelector<HTMLElement>(`[data-foco="${f.alvo}"]:not(:disabled)`) ??
      linha?.querySelector<HTMLElement>('[data-foco]:not(:disabled)');
    el?.focus();
  });

  const reais = blocos.filter((b) => !ehParte(b)).length;
  const deBotoes = blocos.filter((b) => b.tipo === 'botoes').length;
  const cheio = reais >= limites.blocos;
  const varios = blocos.length > 1;

  const mover = (de: number, para: number, alvo?: string) => {
    if (de === para || para < 0 || para >= blocos.length) return;
    const [k] = chaves.current.splice(de, 1);
    chaves.current.splice(para, 0, k ?? novaChave());
    if (alvo && k !== undefined) foco.current = { chave: k, alvo };
    aoMudar(moverItem(blocos, de, para));
  };

  const trocar = (i: number, b: Bloco) => {
    const copia = [...blocos];
    copia[i] = b as T;
    aoMudar(copia);
  };

  const tirar = (i: number) => {
    chaves.current.splice(i, 1);
    aoMudar(blocos.filter((_, k) => k !== i));
  };

  const adicionar = (tipo: TipoBloco) => {
    chaves.current.push(novaChave());
    aoMudar([...blocos, novoBloco(tipo) as T]);
  };

  return (
    <div class="editor-blocos">
      <ol class="blocos" ref={lista}>
        {blocos.map((b, i) => {
          const chave = chaves.current[i] ?? i;
          const rotulo = ehParte(b) ? ROTULOS_PARTE[b.tipo] : ROTULOS_BLOCO[b.tipo];
          const classes = ['bloco'];
          if (ehParte(b)) classes.push('parte');
          if (arrastado === i) classes.push('arrastando');
          if (sobre === i && arrastado !== i) classes.push('alvo');
          return (
            <li
              key={chave}
              data-chave={chave}
              class={classes.join(' ')}
              onDragOver={(e) => {
                if (!e.dataTransfer?.types.includes(TIPO_BLOCO)) return;
                e.preventDefault();
                setSobre(i);
              }}
              onDragLeave={() => setSobre((s) => (s === i ? null : s))}
              onDrop={(e) => {
                const de = Number(e.dataTransfer?.getData(TIPO_BLOCO));
                if (!e.dataTransfer?.types.includes(TIPO_BLOCO) || !Number.isInteger(de)) return;
                e.preventDefault();
                setSobre(null);
                setArrastado(null);
                mover(de, i);
              }}
            >
              <div class="bloco-cabeca">
                {varios ? (
                  <span
                    class="bloco-alca"
                    draggable
                    tabIndex={0}
                    role="button"
                    data-foco="alca"
                    title="Segure e arraste pra mudar a ordem"
                    aria-label={`Segure e arraste pra mudar a ordem: ${rotulo}`}
                    onDragStart={(e) => {
                      e.dataTransfer?.setData(TIPO_BLOCO, String(i));
                      if (e.dataTransfer) e.dataTransfer.effectAllowed = 'move';
                      setArrastado(i);
                    }}
                    onDragEnd={() => {
                      setArrastado(null);
                      setSobre(null);
                    }}
                    onKeyDown={(e) => {
                      const para =
                        e.key === 'ArrowUp' ? i - 1 : e.key === 'ArrowDown' ? i + 1 : null;
                      if (para === null) return;
                      e.preventDefault();
                      mover(i, para, 'alca');
                    }}
                  >
                    <GripVertical size={16} strokeWidth={1.8} aria-hidden="true" />
                  </span>
                ) : null}
                <span class="bloco-rotulo">{rotulo}</span>
                {varios ? (
                  <>
                    <button
                      type="button"
                      class="botao botao-texto msg-icone"
                      title="Subir bloco"
                      aria-label="Subir bloco"
                      data-foco="subir"
                      disabled={i === 0}
                      onClick={() => mover(i, i - 1, 'subir')}
                    >
                      <ArrowUp size={16} strokeWidth={1.8} aria-hidden="true" />
                    </button>
                    <button
                      type="button"
                      class="botao botao-texto msg-icone"
                      title="Descer bloco"
                      aria-label="Descer bloco"
                      data-foco="descer"
                      disabled={i === blocos.length - 1}
                      onClick={() => mover(i, i + 1, 'descer')}
                    >
                      <ArrowDown size={16} strokeWidth={1.8} aria-hidden="true" />
                    </button>
                  </>
                ) : null}
                {ehParte(b) ? null : (
                  <button
                    type="button"
                    class="botao botao-texto msg-icone"
                    title="Tirar bloco"
                    aria-label="Tirar bloco"
                    onClick={() => tirar(i)}
                  >
                    <X size={16} strokeWidth={1.8} aria-hidden="true" />
                  </button>
                )}
              </div>
              {ehParte(b) ? null : (
                <CorpoBloco
                  bloco={b}
                  n={i + 1}
                  aoMudar={(novo) => trocar(i, novo)}
                  comResposta={comResposta}
                  assinatura={assinatura}
                />
              )}
            </li>
          );
        })}
      </ol>
      <div class="blocos-adicionar">
        {TIPOS_NOVOS.map((t) => (
          <button
            key={t}
            type="button"
            class="botao"
            disabled={cheio || (t === 'botoes' && deBotoes >= limites.botoes)}
            onClick={() => adicionar(t)}
          >
            {`+ ${ROTULOS_BLOCO[t]}`}
          </button>
        ))}
        {reais > 0 ? (
          <span class="blocos-contagem" aria-label={`${reais} de ${limites.blocos} blocos`}>
            {`${reais}/${limites.blocos}`}
          </span>
        ) : null}
      </div>
    </div>
  );
}

interface PropsCorpo {
  bloco: Bloco;
  n: number;
  aoMudar: (b: Bloco) => void;
  comResposta: boolean;
  assinatura: string | null | undefined;
}

function CorpoBloco({ bloco: b, n, aoMudar, comResposta, assinatura }: PropsCorpo) {
  switch (b.tipo) {
    case 'texto':
      return (
        <CampoTexto
          rotulo={`Texto do bloco ${n}`}
          valor={b.conteudo}
          maximo={MAX_TEXTO}
          alturaMinima={90}
          aoMudar={(conteudo) => aoMudar({ ...b, conteudo })}
        />
      );
    case 'separador':
      return (
        <div class="bloco-separador">
          <label>
            <input
              type="checkbox"
              checked={b.divisor}
              onChange={(e) => aoMudar({ ...b, divisor: e.currentTarget.checked })}
            />
            {' mostrar a linha'}
          </label>
          <Segmentos<'sm' | 'lg'>
            rotulo={`Espaço do bloco ${n}`}
            valor={b.espaco}
            aoEscolher={(espaco) => aoMudar({ ...b, espaco })}
            opcoes={[
              { valor: 'sm', rotulo: 'Espaço pequeno' },
              { valor: 'lg', rotulo: 'Espaço grande' },
            ]}
          />
        </div>
      );
    case 'imagens':
      return (
        <div class="bloco-imagens">
          {b.urls.map((u, k) => (
            <div key={k} class="bloco-imagem">
              <CampoImagem
                rotulo={`Imagem ${k + 1} do bloco ${n}`}
                valor={u}
                assinatura={assinatura}
                aoMudar={(url) =>
                  aoMudar({ ...b, urls: b.urls.map((x, j) => (j === k ? url : x)) })
                }
              />
              {b.urls.length > 1 ? (
                <button
                  type="button"
                  class="botao botao-texto msg-icone"
                  title="Tirar imagem"
                  aria-label="Tirar imagem"
                  onClick={() => aoMudar({ ...b, urls: b.urls.filter((_, j) => j !== k) })}
                >
                  <X size={16} strokeWidth={1.8} aria-hidden="true" />
                </button>
              ) : null}
            </div>
          ))}
          {b.urls.length < MAX_IMAGENS ? (
            <button
              type="button"
              class="botao botao-texto"
              onClick={() => aoMudar({ ...b, urls: [...b.urls, ''] })}
            >
              + Imagem
            </button>
          ) : null}
        </div>
      );
    case 'botoes':
      return <BlocoDeBotoes bloco={b} n={n} aoMudar={aoMudar} comResposta={comResposta} />;
  }
}

function BlocoDeBotoes({
  bloco: b,
  n,
  aoMudar,
  comResposta,
}: {
  bloco: BlocoBotoes;
  n: number;
  aoMudar: (b: Bloco) => void;
  comResposta: boolean;
}) {
  const [arrastado, setArrastado] = useState<number | null>(null);
  const [sobre, setSobre] = useState<number | null>(null);
  // Buttons can only be dropped inside the block they came from.
  const marca = useId();
  const linhaBotoes = useRef<HTMLDivElement>(null);
  const focarAlca = useRef<number | null>(null);
  useLayoutEffect(() => {
    const k = focarAlca.current;
    if (k === null) return;
    focarAlca.current = null;
    linhaBotoes.current?.querySelectorAll<HTMLElement>('.bloco-alca')[k]?.focus();
  });

  const trocar = (k: number, mudanca: Partial<BotaoBloco>) =>
    aoMudar({ ...b, botoes: b.botoes.map((x, j) => (j === k ? { ...x, ...mudanca } : x)) });

  const estilo = (k: number, estilo_botao: EstiloBotao) => {
    const atual = b.botoes[k];
    if (!atual) return;
    const m: Partial<BotaoBloco> = { estilo_botao };
    if (estilo_botao === 'link' && atual.url === null) m.url = '';
    if (estilo_botao === 'resposta' && atual.resposta === undefined) m.resposta = '';
    trocar(k, m);
  };

  return (
    <div class="bloco-botoes" ref={linhaBotoes}>
      {b.botoes.map((botao, k) => {
        const opcoes: { valor: EstiloBotao; rotulo: string }[] = [
          { valor: 'link', rotulo: 'Abre um link' },
        ];
        if (comResposta || botao.estilo_botao === 'resposta')
          opcoes.push({ valor: 'resposta', rotulo: 'Responde uma mensagem' });
        opcoes.push({ valor: 'desativado', rotulo: 'Só enfeite' });
        const classes = ['bloco-botao'];
        if (arrastado === k) classes.push('arrastando');
        if (sobre === k && arrastado !== k) classes.push('alvo');
        return (
          <div
            key={k}
            class={classes.join(' ')}
            onDragOver={(e) => {
              if (!e.dataTransfer?.types.includes(TIPO_BOTAO)) return;
              e.preventDefault();
              e.stopPropagation();
              setSobre(k);
            }}
            onDragLeave={() => setSobre((s) => (s === k ? null : s))}
            onDrop={(e) => {
              if (!e.dataTransfer?.types.includes(TIPO_BOTAO)) return;
              e.preventDefault();
              e.stopPropagation();
              setSobre(null);
              setArrastado(null);
              const [origem, de] = (e.dataTransfer.getData(TIPO_BOTAO) ?? '').split('|');
              if (origem !== marca) return;
              aoMudar({ ...b, botoes: moverItem(b.botoes, Number(de), k) });
            }}
          >
            <div class="bloco-botao-linha">
              {b.botoes.length > 1 ? (
                <span
                  class="bloco-alca"
                  draggable
                  role="button"
                  tabIndex={0}
                  title="Segure e arraste pra mudar a ordem"
                  aria-label={`Segure e arraste pra mudar a ordem: botão ${k + 1}`}
                  onKeyDown={(e) => {
                    const para = e.key === 'ArrowUp' ? k - 1 : e.key === 'ArrowDown' ? k + 1 : null;
                    if (para === null) return;
                    e.preventDefault();
                    if (para < 0 || para >= b.botoes.length) return;
                    focarAlca.current = para;
                    aoMudar({ ...b, botoes: moverItem(b.botoes, k, para) });
                  }}
                  onDragStart={(e) => {
                    e.stopPropagation();
                    e.dataTransfer?.setData(TIPO_BOTAO, `${marca}|${k}`);
                    setArrastado(k);
                  }}
                  onDragEnd={() => {
                    setArrastado(null);
                    setSobre(null);
                  }}
                >
                  <GripVertical size={14} strokeWidth={1.8} aria-hidden="true" />
                </span>
              ) : null}
              <input
                type="text"
                aria-label={`Texto do botão ${k + 1} do bloco ${n}`}
                placeholder="Texto do botão"
                maxLength={MAX_ROTULO}
                value={botao.rotulo}
                onInput={(e) => trocar(k, { rotulo: e.currentTarget.value })}
              />
              <SeletorEmoji
                soComuns
                rotulo="Emoji do botão"
                valor={botao.emoji}
                aoEscolher={(t) => trocar(k, { emoji: t === '' ? null : t })}
              />
              {b.botoes.length > 1 ? (
                <button
                  type="button"
                  class="botao botao-texto msg-icone"
                  title="Tirar botão"
                  aria-label="Tirar botão"
                  onClick={() => aoMudar({ ...b, botoes: b.botoes.filter((_, j) => j !== k) })}
                >
                  <X size={16} strokeWidth={1.8} aria-hidden="true" />
                </button>
              ) : null}
            </div>
            <Segmentos<EstiloBotao>
              rotulo={`O que o botão ${k + 1} faz`}
              valor={botao.estilo_botao}
              aoEscolher={(v) => estilo(k, v)}
              opcoes={opcoes}
            />
            {botao.estilo_botao === 'link' ? (
              <input
                type="url"
                aria-label={`Endereço do botão ${k + 1}`}
                placeholder="https://…"
                value={botao.url ?? ''}
                onInput={(e) => trocar(k, { url: e.currentTarget.value })}
              />
            ) : null}
            {botao.estilo_botao === 'resposta' ? (
              <textarea
                aria-label={`Resposta do botão ${k + 1}`}
                maxLength={MAX_RESPOSTA}
                placeholder="O que o bot responde (só quem clicou vê). Ex.: Entregamos em até 5 minutos depois do Pix."
                value={botao.resposta ?? ''}
                onInput={(e) => trocar(k, { resposta: e.currentTarget.value })}
              />
            ) : null}
          </div>
        );
      })}
      {b.botoes.length < MAX_BOTOES ? (
        <button
          type="button"
          class="botao botao-texto"
          onClick={() => aoMudar({ ...b, botoes: [...b.botoes, novoBotao()] })}
        >
          + Botão
        </button>
      ) : null}
    </div>
  );
}
