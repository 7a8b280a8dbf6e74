import { useState } from 'preact/hooks';
import { enderecoEmoji, lerEmoji, type Emoji } from './emoji';
import { IconeMarca, temIconeMarca } from './IconeMarca';

interface Props {
  /** A stored value or a parsed one. */
  valor: string | null | Emoji;
  tamanho?: number;
}

/**
 * An emoji value drawn as Discord would: Unicode as text, a custom emoji as its
 * image from Discord (address built from the digit id only), a brand icon from
 * the app's own drawings. An image that fails to load falls back to its name.
 */
export function EmojiVisual({ valor, tamanho = 20 }: Props) {
  const e = typeof valor === 'object' && valor !== null ? valor : lerEmoji(valor);
  const [quebrou, setQuebrou] = useState(false);
  switch (e.tipo) {
    case 'nenhum':
      return null;
    case 'unicode':
      return <span class="emoji-texto">{e.texto}</span>;
    case 'marca':
      return temIconeMarca(e.arquivo) ? (
        <IconeMarca arquivo={e.arquivo} tamanho={tamanho} />
      ) : (
        <span class="emoji-texto">{`:${e.nome}:`}</span>
      );
    case 'custom': {
      const src = enderecoEmoji(e.id, e.animado);
      if (!src || quebrou) return <span class="emoji-texto">{`:${e.nome}:`}</span>;
      return (
        <img
          class="emoji-img"
          src={src}
          alt={`:${e.nome}:`}
          title={`:${e.nome}:`}
          width={tamanho}
          height={tamanho}
          loading="lazy"
          referrerpolicy="no-referrer"
          onError={() => setQuebrou(true)}
        />
      );
    }
  }
}
