import { useCallback, useEffect, useId, useMemo, useRef, useState } from 'preact/hooks';
import { TriangleAlert } from 'lucide-preact';
import {
  Abas,
  Confirmar,
  Dialogo,
  Icone,
  Interruptor,
  LinhaStatus,
  PainelAba,
  plural,
  useAcao,
  useTemporizador,
} from '../../kit';
import { estoqueDoProduto, nivelDoEstoque } from '../catalogo/estoque';
import { ROTULO_ENTREGA, temArquivo, tipoDeEntrega } from '../catalogo/entrega';
import { apagarProduto, salvarProduto } from '../catalogo/escrita';
import type { Catalogo } from '../catalogo/modelo';
import { textoDoPreco } from '../catalogo/preco';
import {
  comporSalvamento,
  compartilhadosMudados,
  corpoDoProduto,
  listaNatural,
  nomesMudados,
  type Compartilhados,
  type EntradaPendente,
} from '../catalogo/salvar';
import type { PainelLoja } from '../paineis/modelo';
import { AbaDescontos } from './AbaDescontos';
import { AbaEntrega } from './AbaEntrega';
import { AbaGeral } from './AbaGeral';
import { AbaMensagem } from './AbaMensagem';
import { AbaPaineis } from './AbaPaineis';
import type { JanelaProdutoCtx } from './contexto';
import { ContextoPendencias, type RegistroPendencias } from './pendencias';
import { FiguraProduto } from './FiguraProduto';
import { useVigiaPostagem } from './useVigiaPostagem';

export type AbaProduto = 'geral' | 'entrega' | 'mensagem' | 'paineis' | 'descontos';

const ABAS: readonly { id: AbaProduto; rotulo: string }[] = [
  { id: 'geral', rotulo: 'Geral' },
  { id: 'entrega', rotulo: 'Estoque e entrega' },
  { id: 'mensagem', rotulo: 'Mensagem' },
  { id: 'paineis', rotulo: 'Painéis' },
  { id: 'descontos', rotulo: 'Descontos' },
];

/** How long the notice the window opens with stays. */
const AVISO_MS = 3000;

export interface AvisoJanela {
  sucesso?: string;
  erro?: string;
}

interface Props {
  assinatura: string;
  produtoId: string;
  catalogo: Catalogo;
  paineis: readonly PainelLoja[] | undefined;
  abaInicial: AbaProduto;
  aviso?: AvisoJanela | null;
  reler: () => Promise<void>;
  abrirPagina: (id: string) => void;
  aoFechar: () => void;
  /** The bot's name, for the card preview. */
  nomeBot?: string;
}

function compartilhadosDe(p: {
  nome: string;
  emoji: string | null;
  descricao: string | null;
}): Compartilhados {
  return { nome: p.nome, emoji: p.emoji ?? '', descricao: p.descricao ?? '' };
}

function resumoEstoque(estoque: number | null): string {
  if (estoque === null) return 'estoque sem limite';
  if (estoque <= 0) return 'esgotado';
  return `${estoque} em estoque`;
}

/**
 * The product window: summary, the on-sale switch and the tabs. Tabs mount the
 * first time they are shown and stay mounted (hidden) so their edits survive a
 * tab change; a successful save or "Desfazer" remounts them from the stored product.
 */
export function JanelaProduto(props: Props) {
  const { assinatura, catalogo, reler, aoFechar } = props;
  const produto = catalogo.produtos.find((p) => p.id === props.produtoId) ?? null;
  const acao = useAcao();
  const base = useId();
  const [aba, setAba] = useState<AbaProduto>(props.abaInicial);
  const [visitadas, setVisitadas] = useState<ReadonlySet<AbaProduto>>(
    () => new Set([props.abaInicial]),
  );
  const [reinicio, setReinicio] = useState(0);
  const [compartilhados, setCompartilhados] = useState<Compartilhados>(() =>
    compartilhadosDe(produto ?? { nome: '', emoji: null, descricao: null }),
  );
  const [apagando, setApagando] = useState(false);
  const [aviso, setAviso] = useState<AvisoJanela | null>(props.aviso ?? null);
  const temporizador = useTemporizador();
  const vigia = useVigiaPostagem(assinatura, props.produtoId, reler);

  useEffect(() => {
    if (aviso?.sucesso) temporizador.agendar(() => setAviso(null), AVISO_MS);
    // Only the notice the window opened with times out here.
  }, []);

  // The registry: one entry per key, read at save time.
  const entradas = useRef(new Map<string, { readonly current: EntradaPendente | null }>());
  const [, setMudancasRegistro] = useState(0);
  const registro = useMemo<RegistroPendencias>(
    () => ({
      registrar(chave, entrada) {
        if (entrada) entradas.current.set(chave, entrada);
        else entradas.current.delete(chave);
        setMudancasRegistro((n) => n + 1);
      },
    }),
    [],
  );
  const pendentes = (): EntradaPendente[] =>
    [...entradas.current.values()].flatMap((r) => (r.current ? [r.current] : []));

  // Always the latest read: writes take their version when they start.
  const catalogoAtual = useRef(catalogo);
  catalogoAtual.current = catalogo;
  const versao = useCallback(() => catalogoAtual.current.version, []);

  // Shared fields follow a reset, read from the product as that render has it.
  const lido = produto;
  useEffect(() => {
    if (lido) setCompartilhados(compartilhadosDe(lido));
    // Only a reset re-reads them: a re-read alone must not drop the edits.
  }, [reinicio]);

  // A product that vanished from the catalogue closes its window.
  const sumiu = produto === null;
  useEffect(() => {
    if (sumiu) aoFechar();
  }, [sumiu, aoFechar]);

  const escrever = useCallback(
    (fazer: () => Promise<unknown>, sucesso?: string) =>
      acao.rodar(async () => {
        setAviso(null);
        try {
          await fazer();
        } finally {
          await reler().catch(() => undefined);
        }
      }, sucesso),
    [acao, reler],
  );

  if (!produto) return null;
  const produtoLido = produto;

  // The re-read that follows a save lands in the same render as this bump, so the
  // tabs remount from the saved product.
  const reiniciar = () => setReinicio((n) => n + 1);
  function produtoAtual() {
    return catalogoAtual.current.produtos.find((p) => p.id === props.produtoId) ?? produtoLido;
  }

  const geralMudou = Object.keys(compartilhadosMudados(produto, compartilhados)).length > 0;
  const nomes = nomesMudados(pendentes(), geralMudou);

  const salvarTudo = async (textoSucesso = 'Tudo salvo.') => {
    const comp = comporSalvamento(produtoAtual(), compartilhados, pendentes());
    if ('erro' in comp) {
      acao.falhar(comp.erro);
      return false;
    }
    const ok = await escrever(async () => {
      const atual = produtoAtual();
      if (comp.mudanca) {
        await salvarProduto(assinatura, atual.id, corpoDoProduto(atual, comp.mudanca, versao()));
      }
      for (const passo of comp.depois) await passo();
    }, textoSucesso);
    if (ok) reiniciar();
    return ok;
  };

  const ctx: JanelaProdutoCtx = {
    assinatura,
    produto,
    catalogo,
    paineis: props.paineis,
    acao,
    versao,
    reler,
    abrirPagina: props.abrirPagina,
    escrever,
  };

  const arquivo = temArquivo(produto);
  const estoque = estoqueDoProduto(produto);
  const nivel = nivelDoEstoque(estoque);
  const escolher = (id: AbaProduto) => {
    setAba(id);
    setVisitadas((v) => (v.has(id) ? v : new Set([...v, id])));
  };
  const mudarAtivo = (ativo: boolean) =>
    void escrever(
      () =>
        salvarProduto(assinatura, produto.id, corpoDoProduto(produtoAtual(), { ativo }, versao())),
      ativo ? 'Ativado de novo.' : 'Desativado: o produto some dos painéis até você ativar.',
    );

  const painelDe = (id: AbaProduto) => {
    switch (id) {
      case 'geral':
        return (
          <AbaGeral
            ctx={ctx}
            compartilhados={compartilhados}
            mudar={setCompartilhados}
            aoDividir={reiniciar}
          />
        );
      case 'entrega':
        return <AbaEntrega ctx={ctx} />;
      case 'paineis':
        return <AbaPaineis ctx={ctx} />;
      case 'descontos':
        return <AbaDescontos ctx={ctx} />;
      case 'mensagem':
        return (
          <AbaMensagem
            ctx={ctx}
            compartilhados={compartilhados}
            mudar={setCompartilhados}
            nomeBot={props.nomeBot ?? ''}
            salvarTudo={salvarTudo}
            vigia={vigia}
          />
        );
    }
  };

  return (
    <Dialogo titulo={produto.nome} aoFechar={aoFechar} classe="janela-produto">
      <ContextoPendencias.Provider value={registro}>
        <div class="janela-produto-topo" data-guia="janela-produto">
          <FiguraProduto produto={produto} />
          <p class="janela-produto-resumo">
            <span>{textoDoPreco(produto)}</span>
            {' · '}
            {nivel ? (
              <Icone icone={TriangleAlert} tamanho={14} rotulo="Atenção ao estoque" />
            ) : null}
            <span class={nivel ? `estoque-${nivel}` : undefined}>{resumoEstoque(estoque)}</span>
            {' · '}
            <span>
              {produto.temVariacoes
                ? plural(produto.variacoes.length, '{n} versão', '{n} versões')
                : ROTULO_ENTREGA[tipoDeEntrega(produto)]}
            </span>
          </p>
          {arquivo ? null : (
            <label class="janela-produto-ativo">
              <Interruptor
                ligado={produto.ativo}
                rotulo={produto.ativo ? 'À venda' : 'Desativado'}
                desabilitado={acao.ocupado}
                aoMudar={mudarAtivo}
                guia="produto-ativo"
              />
              <span aria-hidden="true">{produto.ativo ? 'À venda' : 'Desativado'}</span>
            </label>
          )}
        </div>
        {arquivo ? (
          <p class="janela-produto-arquivo">
            Este produto entrega por arquivo, que só dá pra configurar pelo site.
          </p>
        ) : (
          <>
            <Abas
              abas={ABAS}
              atual={aba}
              aoEscolher={escolher}
              rotulo="Partes do produto"
              base={base}
            />
            {ABAS.filter((a) => visitadas.has(a.id)).map((a) => (
              <div key={`${a.id}-${reinicio}`} hidden={a.id !== aba}>
                <PainelAba base={base} id={a.id}>
                  {painelDe(a.id)}
                </PainelAba>
              </div>
            ))}
          </>
        )}
        {nomes.length ? (
          <div class="barra-mudancas" data-guia="barra-mudancas">
            <span>{`Mudou em ${listaNatural(nomes)}`}</span>
            <button
              type="button"
              class="botao"
              disabled={acao.ocupado}
              onClick={() => {
                acao.limpar();
                reiniciar();
              }}
            >
              Desfazer
            </button>
            <button
              type="button"
              class="botao botao-primario"
              data-guia="salvar-tudo"
              disabled={acao.ocupado}
              aria-busy={acao.ocupado}
              onClick={() => void salvarTudo()}
            >
              {acao.ocupado ? 'Salvando…' : 'Salvar tudo'}
            </button>
          </div>
        ) : null}
        <LinhaStatus
          erro={acao.erro ?? aviso?.erro ?? null}
          sucesso={acao.sucesso ?? aviso?.sucesso ?? null}
        />
        <div class="janela-produto-rodape">
          <button
            type="button"
            class="botao botao-texto botao-perigo-texto"
            disabled={acao.ocupado}
            onClick={() => setApagando(true)}
          >
            Apagar produto
          </button>
        </div>
        {apagando ? (
          <Confirmar
            titulo={`Apagar ${produto.nome}?`}
            rotuloConfirmar="Apagar"
            perigo
            aoFechar={() => setApagando(false)}
            aoConfirmar={async () => {
              try {
                await apagarProduto(assinatura, produto.id, versao());
              } finally {
                await reler().catch(() => undefined);
              }
              aoFechar();
            }}
          >
            <p>
              {produto.temVariacoes ? 'O produto e todas as versões dele saem' : 'O produto sai'}
              {
                ' dos painéis e do catálogo, junto com o estoque que sobrou. Não dá pra desfazer. Se é só por um tempo, desative em vez de apagar.'
              }
            </p>
          </Confirmar>
        ) : null}
      </ContextoPendencias.Provider>
    </Dialogo>
  );
}
