import { useId, useRef } from 'preact/hooks';
import { plural, Segmentos } from '../../kit';
import {
  contarItens,
  juntarArquivo,
  MAX_ARQUIVO_BYTES,
  SEPARADORES,
  TEXTO_ARQUIVO_GRANDE,
  type Separador,
} from '../catalogo/colar';

export interface Colado {
  texto: string;
  separador: Separador;
}

export const COLADO_VAZIO: Colado = { texto: '', separador: 'linha' };

interface Props {
  valor: Colado;
  aoMudar: (c: Colado) => void;
  /** Shown when a file is refused. */
  aoFalhar: (texto: string) => void;
  /** With its own add button the count reads "… pra adicionar". */
  comBotao?: boolean;
  /** The count line, when the caller words it itself. */
  contagem?: (n: number) => string;
  desabilitado?: boolean;
}

/**
 * The stock paste box. Its text is the goods: it stays in the caller's field
 * state and is cleared only after the add succeeded.
 */
export function CaixaColar({ valor, aoMudar, aoFalhar, comBotao, contagem, desabilitado }: Props) {
  const id = useId();
  const arquivo = useRef<HTMLInputElement>(null);
  const n = contarItens(valor.texto, valor.separador);
  const padrao = plural(n, '{n} item', '{n} itens') + (comBotao ? ' pra adicionar' : '');

  const subir = async (f: File | undefined) => {
    if (!f) return;
    if (f.size > MAX_ARQUIVO_BYTES) {
      aoFalhar(TEXTO_ARQUIVO_GRANDE);
      return;
    }
    const texto = await f.text();
    aoMudar({ ...valor, texto: juntarArquivo(valor.texto, texto) });
  };

  return (
    <div class="caixa-colar" data-guia="caixa-colar">
      <Segmentos
        opcoes={SEPARADORES}
        valor={valor.separador}
        rotulo="Como os itens estão separados"
        aoEscolher={(separador) => aoMudar({ ...valor, separador })}
      />
      <textarea
        id={`${id}-itens`}
        class="campo"
        rows={5}
        aria-label="Itens do estoque"
        autoComplete="off"
        spellcheck={false}
        disabled={desabilitado}
        value={valor.texto}
        onInput={(e) => aoMudar({ ...valor, texto: e.currentTarget.value })}
      />
      <div class="caixa-colar-pe">
        <span aria-live="polite">{contagem ? contagem(n) : padrao}</span>
        <button
          type="button"
          class="botao botao-texto"
          disabled={desabilitado}
          onClick={() => arquivo.current?.click()}
        >
          Subir arquivo .txt
        </button>
        <input
          ref={arquivo}
          type="file"
          accept=".txt,text/plain"
          hidden
          aria-label="Subir arquivo .txt"
          onChange={(e) => {
            const f = e.currentTarget.files?.[0];
            e.currentTarget.value = '';
            void subir(f);
          }}
        />
      </div>
    </div>
  );
}
