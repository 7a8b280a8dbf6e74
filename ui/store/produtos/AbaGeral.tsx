import { useId, useState } from 'preact/hooks';
import { SeletorEmoji } from '../../discord';
import { CampoLinha } from '../../kit';
import { apelidoDe } from '../catalogo/apelido';
import { centavosNoCampo, lerCentavos } from '../catalogo/dinheiro';
import type { UnidadeVenda } from '../catalogo/modelo';
import type { Compartilhados } from '../catalogo/salvar';
import type { JanelaProdutoCtx } from './contexto';
import { CampoPreco } from './CampoPreco';
import { DividirVersoes } from './DividirVersoes';
import { ORDEM_GERAL, usePendencia } from './pendencias';

/** At most this many versions. */
export const MAX_VERSOES = 20;

interface Linha {
  /** Stored version id; '' for a row not saved yet. */
  id: string;
  nome: string;
  preco: string;
  /** Key of the row on screen. */
  chave: string;
}

let proximaChave = 0;
const novaChave = () => `v${++proximaChave}`;

/** A new row's unit: manual, unlimited, one per cart, on sale, no id. */
export function novaUnidade(nome: string, precoCentavos: number, ordem: number): UnidadeVenda {
  return {
    id: '',
    apelido: apelidoDe(nome),
    nome,
    precoCentavos,
    tipoEntrega: 'manual',
    modoEstoque: 'contador',
    estoqueAtual: null,
    maxPorCarrinho: 1,
    cargoEntregaId: null,
    emoji: null,
    ativo: true,
    ordem,
  };
}

/** The version rows' check, in the tab's order. */
export function checarVersoes(linhas: readonly { nome: string; preco: string }[]): string | null {
  if (linhas.length === 0) return 'o produto precisa de pelo menos uma versão.';
  if (linhas.some((l) => l.nome.trim() === '')) return 'toda versão precisa de nome.';
  for (const l of linhas) {
    const c = lerCentavos(l.preco);
    if (c === null || c <= 0) return `o preço de ${l.nome.trim()} precisa ser maior que zero.`;
  }
  const nomes = linhas.map((l) => l.nome.trim().toLowerCase());
  if (new Set(nomes).size !== nomes.length) return 'duas versões com o mesmo nome.';
  return null;
}

interface Props {
  ctx: JanelaProdutoCtx;
  compartilhados: Compartilhados;
  mudar: (c: Compartilhados) => void;
  aoDividir: () => void;
}

export function AbaGeral({ ctx, compartilhados, mudar, aoDividir }: Props) {
  const { produto, acao } = ctx;
  const id = useId();
  const [preco, setPreco] = useState(() => centavosNoCampo(produto.precoCentavos));
  const [linhas, setLinhas] = useState<Linha[]>(() =>
    produto.variacoes.map((v) => ({
      id: v.id,
      nome: v.nome,
      preco: centavosNoCampo(v.precoCentavos),
      chave: novaChave(),
    })),
  );
  const [dividindo, setDividindo] = useState(false);

  const guardadas = produto.variacoes;
  const mudouVersoes =
    linhas.length !== guardadas.length ||
    linhas.some((l, i) => {
      const v = guardadas[i];
      return (
        !v || v.id !== l.id || v.nome !== l.nome.trim() || v.precoCentavos !== lerCentavos(l.preco)
      );
    });
  const mudouPreco = lerCentavos(preco) !== produto.precoCentavos;
  const mudou = produto.temVariacoes ? mudouVersoes : mudouPreco;

  usePendencia(
    'geral',
    mudou
      ? {
          nome: 'Geral',
          ordem: ORDEM_GERAL,
          checar: () => {
            if (produto.temVariacoes) return checarVersoes(linhas);
            const c = lerCentavos(preco);
            return c === null || c <= 0 ? 'o preço precisa ser maior que zero.' : null;
          },
          transformar: (m, p) => {
            if (!p.temVariacoes) return { ...m, precoCentavos: lerCentavos(preco) ?? 0 };
            const variacoes = linhas.map((l, i) => {
              const nome = l.nome.trim();
              const centavos = lerCentavos(l.preco) ?? 0;
              const guardada = l.id ? p.variacoes.find((v) => v.id === l.id) : undefined;
              return {
                ...(guardada ?? novaUnidade(nome, centavos, i)),
                nome,
                precoCentavos: centavos,
                ordem: i,
              };
            });
            return { ...m, variacoes };
          },
        }
      : null,
  );

  const mudarLinha = (chave: string, campos: Partial<Linha>) =>
    setLinhas((ls) => ls.map((l) => (l.chave === chave ? { ...l, ...campos } : l)));

  return (
    <div class="aba-geral">
      <CampoLinha rotulo="Nome" para={`${id}-nome`}>
        <input
          id={`${id}-nome`}
          class="campo"
          type="text"
          maxLength={100}
          value={compartilhados.nome}
          onInput={(e) => mudar({ ...compartilhados, nome: e.currentTarget.value })}
        />
      </CampoLinha>
      <CampoLinha rotulo="Emoji">
        <SeletorEmoji
          valor={compartilhados.emoji || null}
          rotulo="Emoji do produto"
          aoEscolher={(t) => mudar({ ...compartilhados, emoji: t })}
        />
      </CampoLinha>
      <CampoLinha rotulo="Descrição" para={`${id}-descricao`}>
        <textarea
          id={`${id}-descricao`}
          class="campo"
          maxLength={200}
          rows={3}
          value={compartilhados.descricao}
          onInput={(e) => mudar({ ...compartilhados, descricao: e.currentTarget.value })}
        />
      </CampoLinha>
      {produto.temVariacoes ? (
        <div class="versoes-produto" role="group" aria-label="Versões">
          {linhas.map((l, i) => (
            <div class="versao-linha" key={l.chave}>
              <input
                class="campo"
                type="text"
                maxLength={100}
                aria-label={`Nome da versão ${i + 1}`}
                value={l.nome}
                onInput={(e) => mudarLinha(l.chave, { nome: e.currentTarget.value })}
              />
              <CampoPreco
                rotulo={`Preço da versão ${i + 1}`}
                valor={l.preco}
                aoMudar={(preco) => mudarLinha(l.chave, { preco })}
              />
              <button
                type="button"
                class="botao botao-icone"
                aria-label={`Tirar a versão ${i + 1}`}
                disabled={linhas.length <= 1}
                onClick={() => setLinhas((ls) => ls.filter((x) => x.chave !== l.chave))}
              >
                ×
              </button>
            </div>
          ))}
          <button
            type="button"
            class="botao"
            disabled={linhas.length >= MAX_VERSOES}
            onClick={() =>
              setLinhas((ls) => [...ls, { id: '', nome: '', preco: '', chave: novaChave() }])
            }
          >
            + Versão
          </button>
        </div>
      ) : (
        <>
          <CampoLinha rotulo="Preço" para={`${id}-preco`}>
            <CampoPreco id={`${id}-preco`} valor={preco} aoMudar={setPreco} />
          </CampoLinha>
          <button
            type="button"
            class="botao"
            disabled={acao.ocupado}
            onClick={() => setDividindo(true)}
          >
            Dividir em versões
          </button>
        </>
      )}
      {dividindo ? (
        <DividirVersoes
          ctx={ctx}
          aoFechar={() => setDividindo(false)}
          aoDividir={() => {
            setDividindo(false);
            aoDividir();
          }}
        />
      ) : null}
    </div>
  );
}
