import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { armazenamento, useConsulta, type PropsPagina } from '../../core';
import {
  BarrasDiarias,
  Cabecalho,
  Carregando,
  Figura,
  Grafico,
  LinhaStatus,
  Secao,
  Segmentos,
  dinheiro,
  dinheiroCentavos,
  numero,
  ultimosDias,
  type ModoGrafico,
} from '../../kit';
import { botDeVendas } from '../base';
import '../vendas.css';
import {
  consultaEstatisticas,
  consultaMaisVendidos,
  consultaMetricas,
  consultaSerie,
  type PeriodoRobux,
} from './consultas';
import {
  destaqueSerie,
  dicaDia,
  lerEstatisticas,
  lerMetricas,
  lerSerie,
  lerTopLoja,
  PERIODOS_LOJA,
  PERIODOS_ROBUX,
  rotuloFaturado,
  rotulosSerie,
  textoVariacao,
  ticketMedio,
} from './relatorios';

const DESCRICAO = 'Quanto entrou e o que mais sai, no período que você escolher.';
const VAZIO_SERIE =
  'Nenhuma entrega nesse período ainda — o gráfico desenha conforme as vendas saem.';

const MODOS: readonly { valor: ModoGrafico; rotulo: string }[] = [
  { valor: 'linha', rotulo: 'Linha' },
  { valor: 'barras', rotulo: 'Barras' },
];

/** The remembered chart choice: "barras", anything else is the line. */
function lerModo(): ModoGrafico {
  return armazenamento.ler(armazenamento.CHAVE_GRAFICO_DELIVERY) === 'barras' ? 'barras' : 'linha';
}

function Figuras({ children }: { children: ComponentChildren }) {
  return <div class="vendas-figuras">{children}</div>;
}

function Caixa({ rotulo, children }: { rotulo: string; children: ComponentChildren }) {
  return (
    <div class="vendas-figura">
      <span class="vendas-sub">{rotulo}</span>
      <strong>{children}</strong>
    </div>
  );
}

export function Relatorios(props: PropsPagina) {
  return botDeVendas(props.assinatura) === 'loja' ? (
    <RelatorioLoja {...props} />
  ) : (
    <RelatorioRobux {...props} />
  );
}

function RelatorioRobux({ assinatura, pagina }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const [periodo, setPeriodo] = useState<PeriodoRobux>('30d');
  const [modo, setModoEstado] = useState<ModoGrafico>(lerModo);
  const est = useConsulta(consultaEstatisticas, [id, periodo]);
  const ser = useConsulta(consultaSerie, [id, periodo]);
  const e = est.dados === undefined ? null : lerEstatisticas(est.dados);
  const serie = ser.dados === undefined ? null : lerSerie(ser.dados);
  const maior = Math.max(1, ...(e?.maisVendidos.map((m) => m.pedidos) ?? []));

  const setModo = (m: ModoGrafico) => {
    setModoEstado(m);
    armazenamento.gravar(armazenamento.CHAVE_GRAFICO_DELIVERY, m);
  };

  return (
    <div class="pagina vendas-pagina">
      <Cabecalho titulo={pagina.nome} descricao={DESCRICAO}>
        <Segmentos
          opcoes={PERIODOS_ROBUX.map((p) => ({ valor: p.valor, rotulo: p.rotulo }))}
          valor={periodo}
          aoEscolher={setPeriodo}
          rotulo="Período"
        />
        <Segmentos opcoes={MODOS} valor={modo} aoEscolher={setModo} rotulo="Tipo de gráfico" />
      </Cabecalho>
      <LinhaStatus erro={est.erro ?? ser.erro} />
      <Figuras>
        <Caixa rotulo={rotuloFaturado(periodo)}>
          <Figura valor={e?.faturamento} formatar={dinheiro} />
          {e?.variacao !== null && e?.variacao !== undefined && (
            <span
              class={
                textoVariacao(e.variacao).sobe
                  ? 'vendas-sub vendas-sobe'
                  : 'vendas-sub vendas-desce'
              }
            >
              {textoVariacao(e.variacao).texto}
            </span>
          )}
        </Caixa>
        <Caixa rotulo="Robux vendidos">
          <Figura valor={e?.robux} />
        </Caixa>
        <Caixa rotulo="Pedidos pagos">
          <Figura valor={e?.pedidos} />
        </Caixa>
        <Caixa rotulo="Conversão">
          {e?.conversao === null || e?.conversao === undefined ? '—' : `${numero(e.conversao)}%`}
        </Caixa>
      </Figuras>
      <Secao rotulo="Robux entregues">
        {serie === null ? (
          <Carregando />
        ) : (
          <Grafico
            valores={serie}
            rotulos={rotulosSerie(periodo, serie.length)}
            modo={modo}
            formatar={(v) => `${numero(v)} Robux`}
            rotulo="Robux entregues no período"
            vazio={VAZIO_SERIE}
            destaque={destaqueSerie(periodo, serie.length)}
          />
        )}
      </Secao>
      <Secao rotulo="Mais vendidos">
        {e === null ? (
          <Carregando />
        ) : e.maisVendidos.length === 0 ? (
          <p class="vendas-vazio">Nada vendido nesse período ainda.</p>
        ) : (
          <ul class="vendas-lista">
            {e.maisVendidos.map((m, i) => (
              <li key={i} class="vendas-top">
                <span class="vendas-cliente-nome">
                  <strong>{m.nome}</strong>
                  <span class="vendas-barra" style={{ width: `${(m.pedidos / maior) * 100}%` }} />
                  <span class="vendas-sub">
                    {m.valor === null ? '—' : dinheiro(m.valor)}
                    {m.robux > 0 && ` · ${numero(m.robux)} Robux`}
                  </span>
                </span>
                <span>{numero(m.pedidos)}</span>
              </li>
            ))}
          </ul>
        )}
      </Secao>
    </div>
  );
}

function RelatorioLoja({ assinatura, pagina }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const [dias, setDias] = useState<'7' | '30' | '90'>('30');
  const n = Number(dias);
  const met = useConsulta(consultaMetricas, [id, n]);
  const top = useConsulta(consultaMaisVendidos, [id, n]);
  const m = met.dados === undefined ? null : lerMetricas(met.dados);
  const produtos = top.dados === undefined ? null : lerTopLoja(top.dados);
  const ticket = m ? ticketMedio(m.total, m.vendas) : null;
  return (
    <div class="pagina vendas-pagina">
      <Cabecalho titulo={pagina.nome} descricao={DESCRICAO}>
        <Segmentos
          opcoes={PERIODOS_LOJA.map((p) => ({ valor: p.valor, rotulo: p.rotulo }))}
          valor={dias}
          aoEscolher={setDias}
          rotulo="Período"
        />
      </Cabecalho>
      <LinhaStatus erro={met.erro ?? top.erro} />
      <Figuras>
        <Caixa rotulo={`Vendido em ${n} dias`}>
          <Figura valor={m?.total} formatar={dinheiro} />
        </Caixa>
        <Caixa rotulo="Vendas pagas">
          <Figura valor={m?.vendas} />
        </Caixa>
        <Caixa rotulo="Ticket médio">{ticket === null ? '—' : dinheiro(ticket)}</Caixa>
      </Figuras>
      <Secao rotulo="Vendas por dia">
        {m === null ? (
          <Carregando />
        ) : (
          <BarrasDiarias
            dias={ultimosDias(n, m.serie)}
            dica={(d) => dicaDia(d, dinheiro)}
            rotulo={`Vendas dos últimos ${n} dias`}
          />
        )}
      </Secao>
      <Secao rotulo="Mais vendidos">
        {produtos === null ? (
          <Carregando />
        ) : produtos.length === 0 ? (
          <p class="vendas-vazio">Nada vendido nesse período ainda.</p>
        ) : (
          <ul class="vendas-lista">
            {produtos.map((p, i) => (
              <li key={i}>
                <strong>{p.nome}</strong>
                <span>
                  {numero(p.quantidade)} ·{' '}
                  {p.centavos === null ? '—' : dinheiroCentavos(p.centavos)}
                </span>
              </li>
            ))}
          </ul>
        )}
      </Secao>
    </div>
  );
}
