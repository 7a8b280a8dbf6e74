import { useState } from 'preact/hooks';
import { useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Carregando,
  Dobra,
  LinhaStatus,
  Segmentos,
  baixarPlanilha,
  data,
  hora,
  tempoRelativo,
} from '../../kit';
import { botDeVendas } from '../base';
import { CaixaBusca } from '../comum';
import { consultaLogsLoja, consultaLogsRobux } from './consultas';
import {
  COLUNAS_LOGS,
  filtrarLogs,
  lerLogs,
  linhaPlanilhaLog,
  mudancas,
  PERIODOS_LOGS,
  type EntradaLog,
  type PeriodoLogs,
} from './logs';

/** The list shows at most this many entries; the spreadsheet takes every filtered one. */
const LIMITE_LOGS = 200;

const FILTROS = [
  { valor: 'tudo' as const, rotulo: 'Tudo' },
  { valor: 'problemas' as const, rotulo: 'Só problemas' },
];

export function Logs({ assinatura, pagina }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const bot = botDeVendas(assinatura);
  const [periodo, setPeriodo] = useState<PeriodoLogs>('7d');
  const [filtro, setFiltro] = useState<'tudo' | 'problemas'>('tudo');
  const [busca, setBusca] = useState('');
  const robux = useConsulta(consultaLogsRobux, bot === 'robux' ? [id, periodo] : null);
  const loja = useConsulta(consultaLogsLoja, bot === 'loja' ? [id, periodo] : null);
  const lido = bot === 'robux' ? robux : loja;
  const todas = lido.dados === undefined ? null : lerLogs(lido.dados, bot);
  const filtradas = todas ? filtrarLogs(todas, filtro === 'problemas', busca) : [];

  return (
    <div class="pagina vendas-pagina">
      <Cabecalho
        titulo={pagina.nome}
        descricao="Tudo que mexeu na loja: o que foi salvo, o que o bot fez e o que deu errado."
      >
        <button
          type="button"
          class="botao"
          disabled={filtradas.length === 0}
          onClick={() =>
            baixarPlanilha(`logs-${periodo}`, COLUNAS_LOGS, filtradas.map(linhaPlanilhaLog))
          }
        >
          Baixar planilha
        </button>
      </Cabecalho>
      <div class="vendas-filtros">
        <Segmentos
          opcoes={PERIODOS_LOGS.map((p) => ({ valor: p.valor, rotulo: p.rotulo }))}
          valor={periodo}
          aoEscolher={setPeriodo}
          rotulo="Período"
        />
        <Segmentos opcoes={FILTROS} valor={filtro} aoEscolher={setFiltro} rotulo="Quais entradas" />
        <CaixaBusca valor={busca} aoMudar={setBusca} dica="Buscar" />
      </div>
      <LinhaStatus erro={lido.erro} />
      {todas === null ? (
        <Carregando />
      ) : filtradas.length === 0 ? (
        <p class="vendas-vazio">Nada nesse período.</p>
      ) : (
        <ul class="vendas-lista vendas-logs">
          {filtradas.slice(0, LIMITE_LOGS).map((e) => (
            <LinhaLog key={e.id} entrada={e} />
          ))}
        </ul>
      )}
    </div>
  );
}

function LinhaLog({ entrada: e }: { entrada: EntradaLog }) {
  const linhas = mudancas(e);
  return (
    <li>
      <Dobra
        cabeca={
          <span class="vendas-quem vendas-log-cabeca">
            <span class={`vendas-luz ${e.tom}`} aria-hidden="true" />
            <span class="vendas-cliente-nome">
              <strong>{e.titulo || 'Evento'}</strong>
              <span class="vendas-sub vendas-uma-linha">{e.detalhe}</span>
            </span>
            <span class="vendas-cliente-total vendas-sub">
              {tempoRelativo(e.quando)}
              <span>{e.quem || e.origem}</span>
            </span>
          </span>
        }
      >
        <p>{e.detalhe || 'Sem detalhe.'}</p>
        <p class="vendas-sub">
          {data(e.quando)} {hora(e.quando)} · {e.origem}
          {e.quem && ` · ${e.quem}`}
        </p>
        {linhas.length > 0 && (
          <table class="vendas-tabela">
            <tbody>
              {linhas.map((l) => (
                <tr key={l.campo}>
                  <th scope="row">{l.campo}</th>
                  <td>
                    <span class="vendas-riscado">{l.antes}</span>
                  </td>
                  <td>{l.depois}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </Dobra>
    </li>
  );
}
