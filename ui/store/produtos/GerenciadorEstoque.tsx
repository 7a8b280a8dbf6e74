import { useCallback, useEffect, useState } from 'preact/hooks';
import { Carregando, Confirmar, data, plural } from '../../kit';
import { mensagemDeErro } from '../../kit/erro';
import { checarItens, separarItens } from '../catalogo/colar';
import {
  adicionarItens,
  lerEstoque,
  limparEntregues,
  removerItem,
  type ItemEstoque,
  type ListagemEstoque,
} from '../catalogo/escrita';
import { CaixaColar, COLADO_VAZIO, type Colado } from './CaixaColar';
import type { JanelaProdutoCtx } from './contexto';

interface Props {
  ctx: JanelaProdutoCtx;
  /** Version id, or null for a product without versions. */
  variacao: string | null;
  colado: Colado;
  mudarColado: (c: Colado) => void;
}

/**
 * A unit already in items mode: its stock listing, read when the block opens and
 * kept in this component's state only (the items are the goods).
 */
export function GerenciadorEstoque({ ctx, variacao, colado, mudarColado }: Props) {
  const { assinatura, produto, acao } = ctx;
  const [listagem, setListagem] = useState<ListagemEstoque | null>(null);
  const [erroLeitura, setErroLeitura] = useState<string | null>(null);
  const [verEntregues, setVerEntregues] = useState(false);
  const [removendo, setRemovendo] = useState<ItemEstoque | null>(null);

  const ler = useCallback(async () => {
    try {
      setListagem(await lerEstoque(assinatura, produto.id, variacao));
      setErroLeitura(null);
    } catch (e) {
      setErroLeitura(mensagemDeErro(e));
    }
  }, [assinatura, produto.id, variacao]);

  useEffect(() => {
    void ler();
  }, [ler]);

  const escrever = async (fazer: () => Promise<unknown>, sucesso: string) => {
    const ok = await ctx.escrever(fazer, sucesso);
    await ler();
    return ok;
  };

  const adicionar = async () => {
    const itens = separarItens(colado.texto, colado.separador);
    const problema = checarItens(itens.length);
    if (problema) return acao.falhar(problema);
    const ok = await escrever(
      () => adicionarItens(assinatura, produto.id, variacao, ctx.versao(), itens),
      plural(itens.length, '{n} item adicionado', '{n} itens adicionados') + ' ao estoque.',
    );
    if (ok) mudarColado({ ...COLADO_VAZIO, separador: colado.separador });
  };

  if (erroLeitura && !listagem)
    return (
      <p class="estoque-erro" role="alert">
        {erroLeitura}
      </p>
    );
  if (!listagem) return <Carregando texto="Abrindo o estoque…" />;

  const livres = listagem.itens.filter((i) => !i.usado);
  const entregues = listagem.itens.filter((i) => i.usado);
  const textoItem = (i: ItemEstoque) => (
    <span
      class="item-estoque-conteudo selecionavel"
      title={listagem.mascarado ? undefined : i.conteudo}
    >
      {i.conteudo}
    </span>
  );

  return (
    <div class="gerenciador-estoque" data-guia="gerenciador-estoque">
      {erroLeitura ? (
        <p class="estoque-erro" role="alert">
          {erroLeitura}
        </p>
      ) : null}
      {listagem.mascarado ? (
        <p class="estoque-nota">Só o dono da loja vê o estoque inteiro.</p>
      ) : null}
      {listagem.truncado ? <p class="estoque-nota">Mostrando as 500 mais novas.</p> : null}
      {livres.length === 0 ? (
        <p class="estoque-vazio">Estoque vazio: o produto aparece como esgotado.</p>
      ) : (
        <ul class="itens-estoque" aria-label="Itens no estoque">
          {livres.map((i) => (
            <li key={i.id} class="item-estoque">
              {textoItem(i)}
              <button
                type="button"
                class="botao botao-texto"
                disabled={acao.ocupado}
                onClick={() => setRemovendo(i)}
              >
                Remover
              </button>
            </li>
          ))}
        </ul>
      )}
      {listagem.usados > 0 ? (
        <div class="entregues">
          <button
            type="button"
            class="botao botao-texto"
            aria-expanded={verEntregues}
            onClick={() => setVerEntregues(!verEntregues)}
          >
            {`${verEntregues ? 'Esconder' : 'Ver'} os ${listagem.usados} já entregues`}
          </button>
          {verEntregues ? (
            <>
              <ul class="itens-estoque entregues-lista" aria-label="Já entregues">
                {entregues.map((i) => (
                  <li key={i.id} class="item-estoque">
                    {textoItem(i)}
                    <span class="item-estoque-data">{`entregue ${data(i.usadoEm)}`}</span>
                  </li>
                ))}
              </ul>
              <button
                type="button"
                class="botao botao-texto"
                disabled={acao.ocupado}
                onClick={() =>
                  void escrever(
                    () => limparEntregues(assinatura, produto.id, variacao, ctx.versao()),
                    'Histórico de entregues apagado.',
                  )
                }
              >
                Apagar o histórico de entregues
              </button>
            </>
          ) : null}
        </div>
      ) : null}
      <CaixaColar
        valor={colado}
        aoMudar={mudarColado}
        aoFalhar={(t) => acao.falhar(t)}
        comBotao
        desabilitado={acao.ocupado}
      />
      <button
        type="button"
        class="botao"
        data-guia="adicionar-itens"
        disabled={acao.ocupado}
        onClick={() => void adicionar()}
      >
        Adicionar
      </button>
      {removendo ? (
        <Confirmar
          titulo="Remover este item?"
          rotuloConfirmar="Remover"
          perigo
          aoFechar={() => setRemovendo(null)}
          aoConfirmar={() => {
            const item = removendo;
            void escrever(
              () => removerItem(assinatura, produto.id, variacao, ctx.versao(), item.id),
              'Item removido do estoque.',
            );
          }}
        >
          <p>Ele sai do estoque e não é entregue pra ninguém. Não dá pra desfazer.</p>
          <p class="item-estoque-conteudo selecionavel">{removendo.conteudo}</p>
        </Confirmar>
      ) : null}
    </div>
  );
}
