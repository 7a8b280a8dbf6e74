import { useId, useState } from 'preact/hooks';
import { CampoLinha, Dialogo, LinhaStatus } from '../../kit';
import { apelidoDe } from '../catalogo/apelido';
import { tipoDeEntrega } from '../catalogo/entrega';
import { salvarProduto } from '../catalogo/escrita';
import { corpoDoProduto } from '../catalogo/salvar';
import type { JanelaProdutoCtx } from './contexto';

/** The retyped delivery text's limit. */
export const MAX_TEXTO_ENTREGA = 10_000;

interface Props {
  ctx: JanelaProdutoCtx;
  aoFechar: () => void;
  aoDividir: () => void;
}

/**
 * "Dividir em versões": saved at once. A fixed-text unit's text is never read
 * back, so the owner types it again; it lives only in this dialog's field.
 */
export function DividirVersoes({ ctx, aoFechar, aoDividir }: Props) {
  const { produto, acao } = ctx;
  const id = useId();
  const [nome, setNome] = useState('');
  const [texto, setTexto] = useState('');
  const tipo = tipoDeEntrega(produto);
  const bloqueado = tipo === 'itens' && (produto.estoqueAtual ?? 0) > 0;

  const dividir = async () => {
    const n = nome.trim();
    if (n === '') return acao.falhar('Dê um nome pra primeira versão.');
    if (tipo === 'textoFixo' && texto.trim() === '')
      return acao.falhar('Escreva de novo o texto que o comprador recebe.');
    const versao: Record<string, unknown> = {
      apelido: apelidoDe(n),
      nome: n,
      precoCentavos: produto.precoCentavos,
      tipoEntrega: produto.tipoEntrega,
      modoEstoque: produto.modoEstoque,
      cargoEntregaId: produto.cargoEntregaId,
      estoqueAtual: tipo === 'itens' ? null : produto.estoqueAtual,
      maxPorCarrinho: produto.maxPorCarrinho || 1,
      emoji: null,
      ativo: true,
      ordem: 0,
    };
    if (tipo === 'textoFixo') versao.conteudoEntrega = texto;
    const ok = await ctx.escrever(
      () =>
        salvarProduto(
          ctx.assinatura,
          produto.id,
          corpoDoProduto(produto, { temVariacoes: true, variacoes: [versao] }, ctx.versao()),
        ),
      'Pronto: o produto agora tem versões.',
    );
    if (ok) {
      setTexto('');
      aoDividir();
    }
  };

  return (
    <Dialogo
      titulo="Dividir em versões"
      aoFechar={aoFechar}
      rodape={
        bloqueado ? null : (
          <>
            <button type="button" class="botao" onClick={aoFechar} disabled={acao.ocupado}>
              Cancelar
            </button>
            <button
              type="button"
              class="botao botao-primario"
              disabled={acao.ocupado}
              onClick={() => void dividir()}
            >
              Dividir
            </button>
          </>
        )
      }
    >
      {bloqueado ? (
        <p>
          Este produto tem itens no estoque. Venda ou crie um produto novo com versões: dividir
          agora deixaria esse estoque de fora.
        </p>
      ) : (
        <>
          <CampoLinha rotulo="Nome da primeira versão" para={`${id}-nome`}>
            <input
              id={`${id}-nome`}
              class="campo"
              type="text"
              maxLength={100}
              value={nome}
              data-autofoco
              onInput={(e) => setNome(e.currentTarget.value)}
            />
          </CampoLinha>
          {tipo === 'textoFixo' ? (
            <CampoLinha
              rotulo="Texto que o comprador recebe"
              para={`${id}-texto`}
              dica="Por segurança, o texto salvo não aparece aqui."
            >
              <textarea
                id={`${id}-texto`}
                class="campo"
                rows={4}
                maxLength={MAX_TEXTO_ENTREGA}
                autoComplete="off"
                value={texto}
                onInput={(e) => setTexto(e.currentTarget.value)}
              />
            </CampoLinha>
          ) : null}
          <LinhaStatus erro={acao.erro} />
        </>
      )}
    </Dialogo>
  );
}
