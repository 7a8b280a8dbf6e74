import { estoqueDoProduto, nivelDoEstoque } from '../catalogo/estoque';
import { ROTULO_ENTREGA, tipoDeEntrega } from '../catalogo/entrega';
import type { Produto } from '../catalogo/modelo';
import { textoDoPreco } from '../catalogo/preco';
import { textoVendas } from '../catalogo/vendidos';
import { plural } from '../../kit';
import { nomeDoPainel, type PainelLoja } from '../paineis/modelo';
import { FiguraProduto } from './FiguraProduto';

function textoEstoque(estoque: number | null): string {
  if (estoque === null) return 'Sem limite';
  if (estoque <= 0) return 'Sem estoque';
  return `${estoque} em estoque`;
}

interface Props {
  produto: Produto;
  paineis: readonly PainelLoja[];
  /** 365-day units sold; undefined while the best sellers are not loaded. */
  vendidos: number | undefined;
  abrir: () => void;
}

/** One product tile of the products screen. */
export function BlocoProduto({ produto, paineis, vendidos, abrir }: Props) {
  const estoque = estoqueDoProduto(produto);
  const nivel = nivelDoEstoque(estoque);
  const seus = paineis.filter((p) => produto.painelIds.includes(p.id));
  const noDiscord =
    produto.postagem.mensagemId !== null || seus.some((p) => p.mensagem_id !== null);
  const dica = seus.map((p) => `Painel ${nomeDoPainel(p)}`).join(' · ');
  const segunda = !produto.ativo
    ? 'Desativado'
    : produto.temVariacoes
      ? plural(produto.variacoes.length, '{n} versão', '{n} versões')
      : ROTULO_ENTREGA[tipoDeEntrega(produto)];
  return (
    <li>
      <button
        type="button"
        class={produto.ativo ? 'bloco-produto' : 'bloco-produto desativado'}
        title={dica || undefined}
        data-guia="bloco-produto"
        onClick={abrir}
      >
        <FiguraProduto produto={produto} />
        <span class="bloco-produto-texto">
          <strong class="bloco-produto-nome">{produto.nome}</strong>
          <span class="bloco-produto-tipo">{segunda}</span>
          <span class="bloco-produto-estado">
            <span class={nivel ? `estoque-${nivel}` : 'estoque-ok'}>{textoEstoque(estoque)}</span>
            <span class={noDiscord ? 'ponto ponto-ligado' : 'ponto'} aria-hidden="true" />
            <span>{noDiscord ? 'No Discord' : 'Fora do Discord'}</span>
          </span>
        </span>
        <span class="bloco-produto-lado">
          <span class="bloco-produto-preco">{textoDoPreco(produto)}</span>
          {vendidos === undefined ? null : <small>{textoVendas(vendidos)}</small>}
        </span>
      </button>
    </li>
  );
}
