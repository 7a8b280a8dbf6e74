import { useState } from 'preact/hooks';
import { useConsulta, type PropsPagina } from '../../core';
import { useCanais } from '../../discord';
import { Cabecalho, Carregando, FalhaCarregar, plural } from '../../kit';
import { textoVendas, vendidosDoProduto } from '../catalogo/vendidos';
import { consultaCatalogo, consultaMaisVendidos, consultaPaineisLoja } from '../consultas';
import { JanelaProduto } from '../produtos/JanelaProduto';
import { FiguraPainel, JanelaPainel, situacaoPostagem, type AbaPainel } from './JanelaPainel';
import { nomeDoPainel, produtosDoPainel } from './modelo';
import { NovoPainel } from './NovoPainel';
import { OpcoesTodos } from './OpcoesTodos';
import './paineis.css';

interface Aberto {
  id: string;
  aba: AbaPainel;
  aviso?: string;
}

/** The store's panels: one tile each, the panel window, "Novo painel" and the options of all panels. */
export function Paineis({ assinatura: registro, nomeBot, abrirPagina }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const paineis = useConsulta(consultaPaineisLoja, [assinatura], { fresco: 0 });
  const catalogo = useConsulta(consultaCatalogo, [assinatura], { fresco: 0 });
  const top = useConsulta(consultaMaisVendidos, [assinatura]);
  const canais = useCanais(assinatura);
  const [aberto, setAberto] = useState<Aberto | null>(null);
  // A product opened from the panel window: its window stands above the panel's.
  const [produto, setProduto] = useState<string | null>(null);
  const [criando, setCriando] = useState(false);
  const [opcoes, setOpcoes] = useState(false);

  const lista = paineis.dados;
  const doPainel = (id: string) => (catalogo.dados ? produtosDoPainel(catalogo.dados, id) : []);
  const contar = (id: string): number => doPainel(id).length;
  const vendas = (id: string): number | null =>
    top.dados ? doPainel(id).reduce((n, p) => n + vendidosDoProduto(p, top.dados ?? {}), 0) : null;
  // A panel that left the list closes its window.
  const painelAberto = aberto ? lista?.find((p) => p.id === aberto.id) : undefined;

  const abrir = (id: string) => setAberto({ id, aba: contar(id) > 0 ? 'mensagem' : 'produtos' });

  return (
    <div class="pagina paineis-loja">
      <Cabecalho titulo="Painéis" descricao="Os menus de produtos que o bot posta no Discord.">
        <button
          type="button"
          class="botao botao-icone"
          aria-label="Opções de todos os painéis"
          title="Opções de todos os painéis"
          onClick={() => setOpcoes(true)}
        >
          ⚙
        </button>
        <button type="button" class="botao botao-primario" onClick={() => setCriando(true)}>
          + Novo painel
        </button>
      </Cabecalho>
      {lista === undefined ? (
        paineis.erro ? (
          <FalhaCarregar detalhe={paineis.erro} aoTentar={() => void paineis.recarregar()} />
        ) : (
          <Carregando texto="Abrindo os painéis…" />
        )
      ) : lista.length === 0 ? (
        <button type="button" class="tile-grande" onClick={() => setCriando(true)}>
          <span class="tile-grande-titulo">Criar o primeiro painel</span>
          <span class="tile-grande-texto">Um menu no Discord com os seus produtos.</span>
        </button>
      ) : (
        <ul class="grade-paineis">
          {lista.map((p) => {
            const n = contar(p.id);
            return (
              <li key={p.id}>
                <button
                  type="button"
                  class="tile-painel"
                  data-guia="tile-painel"
                  onClick={() => abrir(p.id)}
                >
                  <FiguraPainel painel={p} />
                  <span class="tile-painel-textos">
                    <span class="tile-painel-nome">{nomeDoPainel(p)}</span>
                    <span class="tile-painel-linha">
                      {n === 0 ? 'Nenhum produto' : plural(n, '{n} produto', '{n} produtos')}
                    </span>
                    <span
                      class={p.mensagem_id ? 'tile-painel-status postado' : 'tile-painel-status'}
                    >
                      <span class="ponto" aria-hidden="true" /> {situacaoPostagem(p, canais)}
                    </span>
                    {vendas(p.id) === null ? null : (
                      <span class="tile-painel-linha">{textoVendas(vendas(p.id) ?? 0)}</span>
                    )}
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {aberto && painelAberto ? (
        <JanelaPainel
          key={aberto.id}
          assinatura={assinatura}
          painel={painelAberto}
          nomeBot={nomeBot}
          abaInicial={aberto.aba}
          aviso={aberto.aviso}
          aoFechar={() => setAberto(null)}
          abrirProduto={setProduto}
        />
      ) : null}
      {produto && catalogo.dados ? (
        <JanelaProduto
          key={produto}
          assinatura={assinatura}
          produtoId={produto}
          catalogo={catalogo.dados}
          paineis={lista}
          abaInicial="geral"
          reler={catalogo.recarregar}
          abrirPagina={abrirPagina}
          aoFechar={() => setProduto(null)}
        />
      ) : null}
      {criando ? (
        <NovoPainel
          assinatura={assinatura}
          aoFechar={() => setCriando(false)}
          aoCriar={(id) => {
            setCriando(false);
            setAberto({ id, aba: 'produtos', aviso: 'Painel criado. Agora escolha os produtos.' });
          }}
        />
      ) : null}
      {opcoes ? <OpcoesTodos assinatura={assinatura} aoFechar={() => setOpcoes(false)} /> : null}
    </div>
  );
}
