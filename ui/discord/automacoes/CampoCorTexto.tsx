/**
 * A colour well plus its 7-character text where every keystroke is the value, so
 * an invalid colour stays visible (and is refused by validation, not swallowed);
 * the well shows the fallback colour until the text is a valid one.
 */
import { corHexValida } from './automacoes';

interface Props {
  valor: string;
  aoMudar: (cor: string) => void;
  rotulo: string;
  padrao: string;
  id?: string;
}

export function CampoCorTexto({ valor, aoMudar, rotulo, padrao, id }: Props) {
  const valido = corHexValida(valor);
  return (
    <div class="campo-cor">
      <input
        type="color"
        aria-label={rotulo}
        value={(valido ? valor : padrao).toLowerCase()}
        onInput={(e) => aoMudar(e.currentTarget.value.toUpperCase())}
      />
      <input
        type="text"
        id={id}
        class={valido ? 'campo-cor-texto' : 'campo-cor-texto invalido'}
        aria-label={`${rotulo} (hexadecimal)`}
        aria-invalid={!valido}
        maxLength={7}
        spellcheck={false}
        value={valor}
        onInput={(e) => aoMudar(e.currentTarget.value)}
      />
    </div>
  );
}
