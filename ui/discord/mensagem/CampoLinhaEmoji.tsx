/** A one-line input with an emoji button at its end (only inside a bot's pages). */
import { useLayoutEffect, useRef } from 'preact/hooks';
import { useBotAtual } from '../../core';
import { inserirNoCursor, type Selecao } from './ferramentas';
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
  const campo = useRef<HTMLInputElement>(null);
  const ultima = useRef<Selecao>({ inicio: valor.length, fim: valor.length });
  const pendente = useRef<number | null>(null);

  useLayoutEffect(() => {
    const p = pendente.current;
    if (p === null || !campo.current) return;
    pendente.current = null;
    campo.current.focus();
    campo.current.setSelectionRange(p, p);
  });

  const lembrar = () => {
    const el = campo.current;
    if (el) ultima.current = { inicio: el.selectionStart ?? 0, fim: el.selectionEnd ?? 0 };
  };

  return (
    <div class="campo-linha-emoji">
      <input
        ref={campo}
        id={id}
        type="text"
        aria-label={rotulo}
        value={valor}
        maxLength={maximo}
        placeholder={placeholder}
        onInput={(e) => {
          lembrar();
          aoMudar(e.currentTarget.value);
        }}
        onSelect={lembrar}
        onKeyUp={lembrar}
        onMouseUp={lembrar}
        onBlur={lembrar}
      />
      {bot ? (
        <SeletorEmoji
          valor={null}
          rotulo="Emoji"
          soComuns={soComuns ?? false}
          aoEscolher={(t) => {
            if (t === '') return;
            const r = inserirNoCursor(valor, ultima.current, t, maximo ?? Number.MAX_SAFE_INTEGER);
            pendente.current = r.selecao.inicio;
            aoMudar(r.texto);
          }}
        />
      ) : null}
    </div>
  );
}
