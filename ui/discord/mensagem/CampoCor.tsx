/** Colour field of every "Cor da faixa": a swatch picker and the "#rrggbb" text. */
import { useEffect, useState } from 'preact/hooks';

/** "#" followed by six hex digits. */
export function corValida(cor: string): boolean {
  return /^#[0-9a-fA-F]{6}$/.test(cor);
}

interface Props {
  valor: string;
  aoMudar: (cor: string) => void;
  rotulo?: string;
  id?: string;
}

/**
 * Reports only complete colours; while the text is being typed (or is invalid)
 * the last valid colour stays the value.
 */
export function CampoCor({ valor, aoMudar, rotulo = 'Cor da faixa', id }: Props) {
  const [texto, setTexto] = useState(valor);
  useEffect(() => setTexto(valor), [valor]);
  const valido = corValida(texto);
  return (
    <div class="campo-cor">
      <input
        type="color"
        aria-label={rotulo}
        value={corValida(valor) ? valor.toLowerCase() : '#000000'}
        onInput={(e) => aoMudar(e.currentTarget.value)}
      />
      <input
        type="text"
        id={id}
        class={valido ? 'campo-cor-texto' : 'campo-cor-texto invalido'}
        aria-label={`${rotulo} (hexadecimal)`}
        aria-invalid={!valido}
        maxLength={7}
        spellcheck={false}
        value={texto}
        onInput={(e) => {
          let t = e.currentTarget.value.trim();
          if (t !== '' && !t.startsWith('#')) t = `#${t}`;
          setTexto(t);
          if (corValida(t)) aoMudar(t);
        }}
      />
    </div>
  );
}
