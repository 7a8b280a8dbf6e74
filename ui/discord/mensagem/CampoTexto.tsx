/**
 * Formatted text field: a text area with a Discord-markdown toolbar that stays
 * hidden until "Aa" is pressed, and an emoji button inside a bot's pages.
 */
import { useState } from 'preact/hooks';
import { useBotAtual } from '../../core';
import {
  aplicarFerramenta,
  dicaFerramenta,
  FERRAMENTAS,
  inserirNoCursor,
  type Edicao,
  type Ferramenta,
} from './ferramentas';
import { useSelecao } from './selecao';
import { SeletorEmoji } from './SeletorEmoji';

interface Props {
  valor: string;
  aoMudar: (valor: string) => void;
  maximo?: number;
  alturaMinima?: number;
  placeholder?: string;
  /** Accessible name of the text area. */
  rotulo: string;
  id?: string;
}

function Rotulo({ f }: { f: Ferramenta }) {
  switch (f.nome) {
    case 'negrito':
      return <strong>{f.texto}</strong>;
    case 'italico':
      return <em>{f.texto}</em>;
    case 'sublinhado':
      return <u>{f.texto}</u>;
    case 'riscado':
      return <s>{f.texto}</s>;
    default:
      return <>{f.texto}</>;
  }
}

export function CampoTexto({
  valor,
  aoMudar,
  maximo = 2000,
  alturaMinima = 140,
  placeholder,
  rotulo,
  id,
}: Props) {
  const bot = useBotAtual();
  const [aberta, setAberta] = useState(false);
  const selecao = useSelecao<HTMLTextAreaElement>(valor);

  const aplicar = (e: Edicao) => {
    // Same text (nothing to change) still moves the selection.
    selecao.colocar(e.selecao, e.texto !== valor);
    if (e.texto !== valor) aoMudar(e.texto);
  };

  const usar = (f: Ferramenta) => {
    const el = selecao.ref.current;
    const sel = el ? { inicio: el.selectionStart, fim: el.selectionEnd } : selecao.ultima.current;
    aplicar(aplicarFerramenta(valor, sel, f, maximo));
  };

  const dicaAa = aberta ? 'Esconder a formatação' : 'Formatação: negrito, título, lista…';

  return (
    <div class="campo-texto">
      <div class="campo-texto-barra">
        <button
          type="button"
          class={aberta ? 'ferramenta aa ativa' : 'ferramenta aa'}
          title={dicaAa}
          aria-label={dicaAa}
          aria-expanded={aberta}
          onClick={() => setAberta(!aberta)}
        >
          Aa
        </button>
        {aberta ? (
          <div class="ferramentas" role="toolbar" aria-label="Formatação">
            {FERRAMENTAS.map((f) => (
              <button
                key={f.nome}
                type="button"
                class="ferramenta"
                title={dicaFerramenta(f)}
                aria-label={dicaFerramenta(f)}
                // Keeps the focus (and the selection) in the text.
                onMouseDown={(e) => e.preventDefault()}
                onClick={() => usar(f)}
              >
                <Rotulo f={f} />
              </button>
            ))}
            {bot ? (
              <SeletorEmoji
                valor={null}
                rotulo="Emoji"
                classe="ferramenta"
                aoEscolher={(t) => {
                  if (t !== '') aplicar(inserirNoCursor(valor, selecao.ultima.current, t, maximo));
                }}
              />
            ) : null}
          </div>
        ) : null}
      </div>
      <textarea
        ref={selecao.ref}
        id={id}
        class="campo-texto-area"
        aria-label={rotulo}
        value={valor}
        maxLength={maximo}
        placeholder={placeholder}
        style={{ minHeight: `${alturaMinima}px` }}
        onInput={(e) => {
          selecao.lembrar();
          aoMudar(e.currentTarget.value);
        }}
        {...selecao.eventos}
      />
    </div>
  );
}
