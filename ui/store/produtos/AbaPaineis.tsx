import { useRef, useState } from 'preact/hooks';
import { EmojiVisual } from '../../discord';
import { Carregando, useMenuFlutuante } from '../../kit';
import { nomeDoPainel, produtosDoPainel, type PainelLoja } from '../paineis/modelo';
import { gravarProdutosDoPainel } from '../paineis/produtosDoPainel';
import type { JanelaProdutoCtx } from './contexto';

/**
 * The panels that list this product. Each toggle writes that panel's whole
 * ordered list at once; the chips always come from the catalogue as read.
 */
export function AbaPaineis({ ctx }: { ctx: JanelaProdutoCtx }) {
  const { produto, paineis, acao } = ctx;
  const [aberto, setAberto] = useState(false);
  const raiz = useRef<HTMLDivElement>(null);
  useMenuFlutuante(aberto, () => setAberto(false), raiz);

  if (!paineis) return <Carregando />;
  if (paineis.length === 0) {
    return (
      <div class="aba-paineis">
        <p>Nenhum painel ainda.</p>
        <button type="button" class="botao" onClick={() => ctx.abrirPagina('paineis-loja')}>
          + Criar um painel
        </button>
      </div>
    );
  }

  const conectados = paineis.filter((p) => produto.painelIds.includes(p.id));
  const outros = paineis.filter((p) => !produto.painelIds.includes(p.id));

  const alternar = (painel: PainelLoja, entrar: boolean) => {
    setAberto(false);
    const nome = nomeDoPainel(painel);
    void ctx.escrever(
      () => {
        const lista = produtosDoPainel(ctx.catalogo, painel.id)
          .map((p) => p.id)
          .filter((id) => id !== produto.id);
        if (entrar) lista.push(produto.id);
        return gravarProdutosDoPainel(ctx.assinatura, painel.id, ctx.versao(), lista);
      },
      entrar ? `Conectado ao painel ${nome}.` : `Saiu do painel ${nome}.`,
    );
  };

  return (
    <div class="aba-paineis">
      <ul class="chips-paineis" aria-label="Painéis com este produto">
        {conectados.map((p) => (
          <li key={p.id} class="chip-painel">
            {p.embed_emoji ? <EmojiVisual valor={p.embed_emoji} /> : null}
            <span>{nomeDoPainel(p)}</span>
            <button
              type="button"
              class="chip-tirar"
              aria-label={`Desconectar de ${nomeDoPainel(p)}`}
              title={`Desconectar de ${nomeDoPainel(p)}`}
              disabled={acao.ocupado}
              onClick={() => alternar(p, false)}
            >
              ×
            </button>
          </li>
        ))}
      </ul>
      <div class="menu-botao" ref={raiz}>
        <button
          type="button"
          class="botao"
          aria-haspopup="true"
          aria-expanded={aberto}
          disabled={acao.ocupado}
          onClick={() => setAberto(!aberto)}
        >
          + Conectar a um painel
        </button>
        {aberto ? (
          <div class="menu-flutuante" role="group" aria-label="Painéis para conectar">
            {outros.map((p) => (
              <button key={p.id} type="button" class="menu-item" onClick={() => alternar(p, true)}>
                {p.embed_emoji ? <EmojiVisual valor={p.embed_emoji} /> : null}
                <span>{nomeDoPainel(p)}</span>
              </button>
            ))}
            <button
              type="button"
              class="menu-item menu-rodape"
              onClick={() => ctx.abrirPagina('paineis-loja')}
            >
              + Criar um painel novo
            </button>
          </div>
        ) : null}
      </div>
    </div>
  );
}
