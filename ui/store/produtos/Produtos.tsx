import { useCallback, useEffect, useState } from 'preact/hooks';
import { Package } from 'lucide-preact';
import { useConsulta, type PropsPagina } from '../../core';
import { Cabecalho, Carregando, FalhaCarregar, useTemporizador } from '../../kit';
import { vendidosDoProduto } from '../catalogo/vendidos';
import { consultaCatalogo, consultaMaisVendidos, consultaPaineisLoja } from '../consultas';
import { BlocoProduto } from './BlocoProduto';
import { JanelaProduto, type AbaProduto, type AvisoJanela } from './JanelaProduto';
import { NovoProduto, type Criado } from './NovoProduto';
import './produtos.css';

// Shown by every screen that opens: the owner expects what another device just saved.
const SEMPRE = { fresco: 0 };

/** Tiles painted at once: about a wide window's worth. The rest follow a batch per task. */
const PRIMEIRA_LEVA = 30;
const LEVA = 120;

/**
 * How many of `total` tiles to show: the first screenful at once, the others in
 * later tasks, so a large catalogue paints as soon as a small one.
 */
function useAosPoucos(total: number): number {
  const [limite, setLimite] = useState(PRIMEIRA_LEVA);
  const temporizador = useTemporizador();
  useEffect(() => {
    if (limite >= total) return undefined;
    return temporizador.agendar(() => setLimite((l) => l + LEVA), 0);
  }, [limite, total, temporizador]);
  return limite;
}

interface Aberto {
  id: string;
  aba: AbaProduto;
  aviso: AvisoJanela | null;
}

/** The products screen: a tile per product, "+ Novo produto" and the product window. */
export function Produtos({ assinatura, abrirPagina, secao, nomeBot }: PropsPagina) {
  const a = assinatura.assinatura.id;
  const catalogo = useConsulta(consultaCatalogo, [a], SEMPRE);
  const paineis = useConsulta(consultaPaineisLoja, [a], SEMPRE);
  const top = useConsulta(consultaMaisVendidos, [a]);
  const [novo, setNovo] = useState(false);
  const [aberto, setAberto] = useState<Aberto | null>(null);
  const mostrados = useAosPoucos(catalogo.dados?.produtos.length ?? 0);

  const recarregarCatalogo = catalogo.recarregar;
  const reler = useCallback(() => recarregarCatalogo(), [recarregarCatalogo]);
  const fechar = useCallback(() => setAberto(null), []);

  const criado = async (c: Criado) => {
    setNovo(false);
    await reler().catch(() => undefined);
    setAberto(
      c.erroPainel === null
        ? { id: c.id, aba: 'geral', aviso: { sucesso: 'Produto criado.' } }
        : { id: c.id, aba: 'paineis', aviso: { erro: c.erroPainel } },
    );
  };

  const dados = catalogo.dados;
  let corpo;
  if (!dados) {
    corpo = catalogo.erro ? (
      <FalhaCarregar detalhe={catalogo.erro} aoTentar={() => void catalogo.recarregar()} />
    ) : (
      <Carregando texto="Abrindo os produtos…" />
    );
  } else if (dados.produtos.length === 0) {
    corpo = (
      <button type="button" class="bloco-primeiro" onClick={() => setNovo(true)}>
        <strong>Criar o primeiro produto</strong>
        <span>Só nome e preço. O resto você ajusta depois.</span>
      </button>
    );
  } else {
    corpo = (
      <ul class="grade-produtos" aria-label="Produtos">
        {dados.produtos.slice(0, mostrados).map((p) => (
          <BlocoProduto
            key={p.id}
            produto={p}
            paineis={paineis.dados ?? []}
            vendidos={top.dados ? vendidosDoProduto(p, top.dados) : undefined}
            abrir={() => setAberto({ id: p.id, aba: 'geral', aviso: null })}
          />
        ))}
      </ul>
    );
  }

  return (
    <div class="tela-produtos" data-guia="tela-produtos">
      <Cabecalho
        trilha={`${secao.nome} · ${nomeBot}`}
        titulo="Produtos"
        icone={Package}
        descricao="O que a sua loja vende no Discord. Clique num produto pra editar."
      >
        <button
          type="button"
          class="botao botao-primario"
          data-guia="novo-produto"
          disabled={!dados}
          onClick={() => setNovo(true)}
        >
          + Novo produto
        </button>
      </Cabecalho>
      {corpo}
      {novo && dados ? (
        <NovoProduto
          assinatura={a}
          catalogo={dados}
          paineis={paineis.dados ?? []}
          aoFechar={() => setNovo(false)}
          aoCriar={(c) => void criado(c)}
        />
      ) : null}
      {aberto && dados ? (
        <JanelaProduto
          key={aberto.id}
          assinatura={a}
          produtoId={aberto.id}
          catalogo={dados}
          paineis={paineis.dados}
          abaInicial={aberto.aba}
          aviso={aberto.aviso}
          reler={reler}
          abrirPagina={abrirPagina}
          nomeBot={nomeBot}
          aoFechar={fechar}
        />
      ) : null}
    </div>
  );
}
