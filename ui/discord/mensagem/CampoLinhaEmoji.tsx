/** A one-line input with an emoji button at its end (only inside a bot's pages). */
import { useBotAtual } from '../../core';
import { inserirNoCursor } from './ferramentas';
import { useSelecao } from './selecao';
import { SeletorEmoji } from './SeletorEmoji';

interface Props {
  valor: string;
  aoMudar: (valor: string) => void;
  maximo?: number;
  placeholder?: string;
  /** Accessible name of the input. */
  rotulo: string;
  soComuns?: boolean;
  id?: string;
}

export function CampoLinhaEmoji({
  valor,
  aoMudar,
  maximo,
  placeholder,
  rotulo,
  soComuns,
  id,
}: Props) {
  const bot = useBotAtual();
  const selecao = useSelecao<HTMLInputElement>(valor);

  return (
    <div class="campo-linha-emoji">
      <input
        ref={selecao.ref}
        id={id}
        type="text"
        aria-label={rotulo}
        value={valor}
        maxLength={maximo}
        placeholder={placeholder}
        onInput={(e) => {
          selecao.lembrar();
          aoMudar(e.currentTarget.value);
        }}
        {...selecao.eventos}
      />
      {bot ? (
        <SeletorEmoji
          valor={null}
          rotulo="Emoji"
          soComuns={soComuns ?? false}
          aoEscolher={(t) => {
            if (t === '') return;
            const r = inserirNoCursor(
              valor,
              selecao.ultima.current,
              t,
              maximo ?? Number.MAX_SAFE_INTEGER,
            );
            const cursor = r.selecao.inicio;
            selecao.colocar({ inicio: cursor, fim: cursor }, r.texto !== valor);
            aoMudar(r.texto);
          }}
        />
      ) : null}
    </div>
  );
}
