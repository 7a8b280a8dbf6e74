import { useId, useState } from 'preact/hooks';
import { EmojiVisual, SeletorEmoji } from '../../discord';
import { CampoLinha, Dialogo, LinhaStatus, useAcao } from '../../kit';
import { mensagemDeErro } from '../../kit/erro';
import { apelidoDe } from '../catalogo/apelido';
import { lerCentavos } from '../catalogo/dinheiro';
import { criarProduto } from '../catalogo/escrita';
import type { Catalogo } from '../catalogo/modelo';
import { CampoPreco } from './CampoPreco';
import { nomeDoPainel, produtosDoPainel, type PainelLoja } from '../paineis/modelo';
import { gravarProdutosDoPainel } from '../paineis/produtosDoPainel';

/** What happened once the product exists: its id, and a panel write's failure if any. */
export interface Criado {
  id: string;
  erroPainel: string | null;
}

interface Props {
  assinatura: string;
  catalogo: Catalogo;
  paineis: readonly PainelLoja[];
  aoFechar: () => void;
  /** The product exists: the dialog is done whatever the panels did. */
  aoCriar: (c: Criado) => void;
}

/** The record a new product is created with. */
export function registroNovo(
  nome: string,
  precoCentavos: number,
  emoji: string | null,
  version: number,
) {
  return {
    apelido: apelidoDe(nome),
    nome,
    precoCentavos,
    tipoEntrega: 'manual',
    modoEstoque: 'contador',
    estoqueAtual: null,
    maxPorCarrinho: 1,
    cargoEntregaId: null,
    emoji,
    ativo: true,
    ordem: 0,
    descricao: '',
    temVariacoes: false,
    version,
  };
}

export function NovoProduto({ assinatura, catalogo, paineis, aoFechar, aoCriar }: Props) {
  const id = useId();
  const acao = useAcao();
  const [nome, setNome] = useState('');
  const [preco, setPreco] = useState('');
  const [emoji, setEmoji] = useState('');
  // In the order chosen: the panels are written in that order.
  const [escolhidos, setEscolhidos] = useState<string[]>([]);

  const criar = async () => {
    const n = nome.trim();
    if (n === '') return acao.falhar('Dê um nome pro produto.');
    const centavos = lerCentavos(preco);
    if (centavos === null || centavos <= 0)
      return acao.falhar('O preço precisa ser maior que zero.');
    let criado: Criado | null = null;
    await acao.rodar(async () => {
      const r = await criarProduto(
        assinatura,
        registroNovo(n, centavos, emoji === '' ? null : emoji, catalogo.version),
      );
      // From here on the product exists: nothing may create it again.
      criado = { id: r.id, erroPainel: null };
      let version = r.version;
      try {
        for (const painel of escolhidos) {
          const lista = produtosDoPainel(catalogo, painel).map((p) => p.id);
          await gravarProdutosDoPainel(assinatura, painel, version, [...lista, r.id]);
          version += 1;
        }
      } catch (e) {
        criado.erroPainel = mensagemDeErro(e);
      }
    });
    if (criado) aoCriar(criado);
  };

  return (
    <Dialogo
      titulo="Novo produto"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar} disabled={acao.ocupado}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            data-guia="criar-produto"
            disabled={acao.ocupado}
            aria-busy={acao.ocupado}
            onClick={() => void criar()}
          >
            Criar produto
          </button>
        </>
      }
    >
      <CampoLinha rotulo="Nome" para={`${id}-nome`}>
        <input
          id={`${id}-nome`}
          class="campo"
          type="text"
          maxLength={100}
          data-autofoco
          value={nome}
          onInput={(e) => setNome(e.currentTarget.value)}
        />
      </CampoLinha>
      <CampoLinha rotulo="Preço" para={`${id}-preco`}>
        <CampoPreco id={`${id}-preco`} valor={preco} aoMudar={setPreco} />
      </CampoLinha>
      <CampoLinha rotulo="Emoji (opcional)">
        <SeletorEmoji valor={emoji || null} rotulo="Emoji do produto" aoEscolher={setEmoji} />
      </CampoLinha>
      {paineis.length ? (
        <fieldset class="escolha-paineis">
          <legend>Painel (opcional)</legend>
          {paineis.map((p) => (
            <label key={p.id} class="marcar">
              <input
                type="checkbox"
                checked={escolhidos.includes(p.id)}
                onChange={(e) => {
                  const marcado = e.currentTarget.checked;
                  setEscolhidos((es) => (marcado ? [...es, p.id] : es.filter((x) => x !== p.id)));
                }}
              />
              {p.embed_emoji ? <EmojiVisual valor={p.embed_emoji} /> : null}
              {nomeDoPainel(p)}
            </label>
          ))}
        </fieldset>
      ) : null}
      <LinhaStatus erro={acao.erro} />
    </Dialogo>
  );
}
