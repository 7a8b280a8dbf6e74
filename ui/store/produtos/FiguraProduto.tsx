import type { Produto } from '../catalogo/modelo';

/** Corner image, else big image, else a Unicode emoji, else the name's first letter. */
export function FiguraProduto({ produto }: { produto: Produto }) {
  const imagem = produto.thumbnailUrl ?? produto.imagemUrl;
  if (imagem) return <img class="figura-produto" src={imagem} alt="" />;
  const emoji = produto.emoji && !produto.emoji.startsWith('<') ? produto.emoji : null;
  return (
    <span class="figura-produto figura-produto-texto" aria-hidden="true">
      {emoji ?? (Array.from(produto.nome.trim())[0] ?? '?').toUpperCase()}
    </span>
  );
}
