import { useId, useState } from 'preact/hooks';
import { SeletorCargo } from '../../discord';
import { CampoLinha, dinheiroCentavos, Pilula, plural, Segmentos } from '../../kit';
import { checarItens, separarItens } from '../catalogo/colar';
import {
  ESCOLHAS_ENTREGA,
  escolhaDoTipo,
  tipoDaEscolha,
  tipoDeEntrega,
  type TipoDeEntrega,
} from '../catalogo/entrega';
import { adicionarItens, lerEstoque } from '../catalogo/escrita';
import type { Produto, UnidadeVenda } from '../catalogo/modelo';
import type { Mudanca } from '../catalogo/salvar';
import { CaixaColar, COLADO_VAZIO, type Colado } from './CaixaColar';
import type { JanelaProdutoCtx } from './contexto';
import { GerenciadorEstoque } from './GerenciadorEstoque';
import { ORDEM_ENTREGA, usePendencia } from './pendencias';

/** What unticking "Sem limite" on an empty counter fills in. */
const QUANTIDADE_PADRAO = '10';

/** The counter as saved: null without limit, else the integer part (never below 0); NaN when empty. */
export function valorDoContador(semLimite: boolean, quantidade: string): number | null {
  if (semLimite) return null;
  if (quantidade.trim() === '') return Number.NaN;
  const n = Math.trunc(Number(quantidade));
  return Number.isFinite(n) ? n : Number.NaN;
}

/** Replaces a unit's fields: on the product, or on its version inside `variacoes`. */
function aplicarNaUnidade(
  m: Mudanca,
  p: Produto,
  variacao: string | null,
  campos: Mudanca,
): Mudanca {
  if (variacao === null) return { ...m, ...campos };
  const lista = (Array.isArray(m.variacoes) ? m.variacoes : p.variacoes) as Record<
    string,
    unknown
  >[];
  return { ...m, variacoes: lista.map((v) => (v.id === variacao ? { ...v, ...campos } : v)) };
}

export function AbaEntrega({ ctx }: { ctx: JanelaProdutoCtx }) {
  const { produto } = ctx;
  const unidades: { unidade: UnidadeVenda; variacao: string | null }[] = produto.temVariacoes
    ? produto.variacoes.filter((v) => v.id !== '').map((v) => ({ unidade: v, variacao: v.id }))
    : [{ unidade: produto, variacao: null }];
  return (
    <div class="aba-entrega">
      {unidades.map(({ unidade, variacao }) => (
        <UnidadeEntrega
          key={variacao ?? 'produto'}
          ctx={ctx}
          unidade={unidade}
          variacao={variacao}
        />
      ))}
    </div>
  );
}

interface PropsUnidade {
  ctx: JanelaProdutoCtx;
  unidade: UnidadeVenda;
  variacao: string | null;
}

function UnidadeEntrega({ ctx, unidade, variacao }: PropsUnidade) {
  const { produto, acao } = ctx;
  const id = useId();
  const guardado = tipoDeEntrega(unidade);
  const [tipo, setTipo] = useState<TipoDeEntrega>(guardado);
  const [cargo, setCargo] = useState(unidade.cargoEntregaId ?? '');
  // A unit leaving items mode starts without limit: its figure was the item count.
  const contadorInicial = unidade.modoEstoque === 'contador' ? unidade.estoqueAtual : null;
  const [semLimite, setSemLimite] = useState(contadorInicial === null);
  const [quantidade, setQuantidade] = useState(
    contadorInicial === null ? '' : String(contadorInicial),
  );
  // Lives only in field state: the pasted items are the goods.
  const [colado, setColado] = useState<Colado>(COLADO_VAZIO);

  const contador = valorDoContador(semLimite, quantidade);
  const itensGuardados = guardado === 'itens' ? (unidade.estoqueAtual ?? 0) : 0;
  const trocou = tipo !== guardado;
  const mudou =
    trocou ||
    (tipo === 'cargo' && cargo !== (unidade.cargoEntregaId ?? '')) ||
    (tipo !== 'itens' && (unidade.modoEstoque !== 'contador' || contador !== unidade.estoqueAtual));
  const colando = tipo === 'itens' && guardado !== 'itens';

  usePendencia(
    `entrega:${variacao ?? ''}`,
    mudou
      ? {
          nome: 'Estoque e entrega',
          ordem: ORDEM_ENTREGA,
          checar: () => {
            if (tipo === 'cargo' && cargo === '') return 'escolha o cargo que o comprador ganha.';
            if (tipo !== 'itens' && contador !== null && !(contador >= 0))
              return 'diga quantos ainda dá pra vender (ou marque Sem limite).';
            if (colando) {
              // Refused before anything is written: the rest would be lost silently.
              const n = separarItens(colado.texto, colado.separador).length;
              if (n > 0) return checarItens(n);
            }
            return null;
          },
          transformar: (m, p) => {
            const estoque = contador === null ? null : Math.max(0, contador);
            if (tipo === 'textoFixo' && !trocou)
              return aplicarNaUnidade(m, p, variacao, { estoqueAtual: estoque });
            return aplicarNaUnidade(m, p, variacao, {
              tipoEntrega: tipo === 'itens' ? 'texto' : tipo,
              modoEstoque: tipo === 'itens' ? 'itens' : 'contador',
              cargoEntregaId: tipo === 'cargo' ? cargo : null,
              estoqueAtual: tipo === 'itens' ? null : estoque,
            });
          },
          depois: colando
            ? async () => {
                const itens = separarItens(colado.texto, colado.separador);
                if (itens.length === 0) return;
                const { version } = await lerEstoque(ctx.assinatura, produto.id, variacao);
                await adicionarItens(ctx.assinatura, produto.id, variacao, version, itens);
                setColado(COLADO_VAZIO);
              }
            : undefined,
        }
      : null,
  );

  const escolha = escolhaDoTipo(tipo);
  const voltar = () => {
    setTipo(guardado);
    setCargo(unidade.cargoEntregaId ?? '');
  };
  const n = separarItens(colado.texto, colado.separador).length;

  return (
    <section class="unidade-entrega" aria-labelledby={`${id}-titulo`} data-guia="unidade-entrega">
      <h3 id={`${id}-titulo`} class="unidade-entrega-titulo">
        {variacao === null
          ? 'Entrega'
          : `${unidade.nome} · ${dinheiroCentavos(unidade.precoCentavos)}`}
      </h3>
      <Segmentos
        opcoes={ESCOLHAS_ENTREGA.map((e) => ({
          valor: e.valor,
          rotulo: (
            <span class="escolha-entrega">
              <strong>{e.rotulo}</strong>
              <small>{e.dica}</small>
            </span>
          ),
        }))}
        valor={escolha ?? 'manual'}
        rotulo="Como entrega"
        aoEscolher={(e) => setTipo(tipoDaEscolha(e))}
      />
      {trocou && guardado === 'itens' && itensGuardados > 0 ? (
        <p class="aviso-entrega">
          {`Os ${itensGuardados} itens ficam guardados.`}{' '}
          <button type="button" class="botao botao-texto" onClick={voltar}>
            Voltar ao que era
          </button>
        </p>
      ) : null}
      {tipo === 'cargo' ? (
        <CampoLinha rotulo="Cargo que o comprador ganha" para={`${id}-cargo`}>
          <SeletorCargo
            id={`${id}-cargo`}
            valor={cargo}
            rotulo="Cargo que o comprador ganha"
            aoMudar={(c) => setCargo(c)}
          />
        </CampoLinha>
      ) : null}
      {tipo === 'manual' ? (
        <button type="button" class="botao botao-texto" onClick={() => ctx.abrirPagina('entrega')}>
          Editar a mensagem da equipe
        </button>
      ) : null}
      {tipo === 'itens' ? (
        guardado === 'itens' ? (
          <GerenciadorEstoque
            ctx={ctx}
            variacao={variacao}
            colado={colado}
            mudarColado={setColado}
          />
        ) : (
          <CaixaColar
            valor={colado}
            aoMudar={setColado}
            aoFalhar={(t) => acao.falhar(t)}
            desabilitado={acao.ocupado}
            contagem={() =>
              n === 0
                ? 'Pode colar agora: os itens entram quando você salvar.'
                : plural(n, '{n} item entra', '{n} itens entram') +
                  ' no estoque quando você salvar.'
            }
          />
        )
      ) : (
        <CampoLinha
          rotulo={tipo === 'cargo' ? 'Cargos à venda' : 'Quantidade à venda'}
          para={`${id}-qtd`}
        >
          <div class="contador-estoque">
            <input
              id={`${id}-qtd`}
              class="campo"
              type="number"
              min={0}
              step={1}
              placeholder="Ex.: 10"
              disabled={semLimite}
              value={quantidade}
              onInput={(e) => setQuantidade(e.currentTarget.value)}
            />
            <label class="marcar">
              <input
                type="checkbox"
                checked={semLimite}
                onChange={(e) => {
                  const marcado = e.currentTarget.checked;
                  setSemLimite(marcado);
                  if (!marcado && quantidade.trim() === '') setQuantidade(QUANTIDADE_PADRAO);
                }}
              />
              Sem limite
            </label>
            {contador !== null && contador <= 0 ? <Pilula tom="alerta">esgotado</Pilula> : null}
          </div>
        </CampoLinha>
      )}
    </section>
  );
}
