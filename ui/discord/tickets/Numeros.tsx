import { useState } from 'preact/hooks';
import { useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Carregando,
  diaMes,
  FalhaCarregar,
  Figura,
  Grafico,
  plural,
  Segmentos,
} from '../../kit';
import { consultaNumeros } from './consultas';
import { largura, lerNumeros, notaMediaTexto } from './numeros';
import { duracao } from './regras';
import './tickets.css';

const PERIODOS = [
  { valor: '7', rotulo: '7 dias' },
  { valor: '30', rotulo: '30 dias' },
  { valor: '90', rotulo: '90 dias' },
] as const;
type Periodo = (typeof PERIODOS)[number]['valor'];

function Barras({ linhas, maior }: { linhas: { nome: string; valor: number }[]; maior: number }) {
  return (
    <ul class="tk-barras">
      {linhas.map((l, i) => (
        <li key={i}>
          <span class="tk-barra-nome">{l.nome}</span>
          <span class="tk-barra-trilho" aria-hidden="true">
            <span class="tk-barra" style={{ width: `${largura(l.valor, maior)}%` }} />
          </span>
          <span class="tk-barra-valor">{l.valor}</span>
        </li>
      ))}
    </ul>
  );
}

/** Service figures over 7, 30 or 90 days. */
export function Numeros({ assinatura: registro }: PropsPagina) {
  const [periodo, setPeriodo] = useState<Periodo>('30');
  const dias = Number(periodo);
  const leitura = useConsulta(consultaNumeros, [registro.assinatura.id, periodo]);
  const n = leitura.dados === undefined ? undefined : lerNumeros(leitura.dados);
  const notas = n
    ? (['5', '4', '3', '2', '1'] as const).map((k) => ({ nome: `${k} ★`, valor: n.notas[k] }))
    : [];
  const maiorNota = Math.max(1, ...notas.map((x) => x.valor));

  return (
    <div class="pagina tk-pagina">
      <Cabecalho
        titulo="Números"
        descricao="Como anda o atendimento: quantos tickets, quanto tempo pra responder e o que as pessoas acharam."
      >
        <Segmentos
          opcoes={PERIODOS.map((p) => ({ valor: p.valor, rotulo: p.rotulo }))}
          valor={periodo}
          aoEscolher={setPeriodo}
          rotulo="Período"
        />
      </Cabecalho>
      {n === undefined ? (
        leitura.erro ? (
          <FalhaCarregar detalhe={leitura.erro} aoTentar={() => void leitura.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : (
        <>
          <div class="tk-tiles">
            <div class="tk-tile">
              <span class="tk-tile-rotulo">Tickets abertos</span>
              <Figura valor={n.abertos} />
              <span class="tk-tile-sub">{`${n.abertosAgora} esperando agora`}</span>
            </div>
            <div class="tk-tile">
              <span class="tk-tile-rotulo">Até alguém assumir</span>
              <span class="figura">{duracao(n.assumirMin)}</span>
              <span class="tk-tile-sub">no meio (mediana)</span>
            </div>
            <div class="tk-tile">
              <span class="tk-tile-rotulo">Até fechar</span>
              <span class="figura">{duracao(n.fecharMin)}</span>
              <span class="tk-tile-sub">no meio (mediana)</span>
            </div>
            <div class="tk-tile">
              <span class="tk-tile-rotulo">Nota média</span>
              <span class="figura">{notaMediaTexto(n.notaMedia)}</span>
              <span class="tk-tile-sub">
                {n.avaliados > 0
                  ? plural(n.avaliados, '{n} avaliação', '{n} avaliações')
                  : 'ligue Pedir avaliação no painel'}
              </span>
            </div>
          </div>
          <section class="tk-bloco">
            <h2 class="tk-subtitulo">
              Tickets abertos por dia <span class="tk-sub">{`· últimos ${dias} dias`}</span>
            </h2>
            <Grafico
              modo="barras"
              valores={n.dias.map((d) => d.abertos)}
              rotulos={n.dias.map((d) => diaMes(d.dia))}
              formatar={(v) => plural(v, '{n} ticket', '{n} tickets')}
              rotulo="Tickets abertos por dia"
              vazio="Nenhum ticket no período."
            />
          </section>
          <section class="tk-bloco">
            <h2 class="tk-subtitulo">Notas</h2>
            {n.avaliados === 0 ? (
              <p class="tk-vazio">Ninguém avaliou ainda.</p>
            ) : (
              <Barras linhas={notas} maior={maiorNota} />
            )}
          </section>
          <section class="tk-bloco">
            <h2 class="tk-subtitulo">Quem mais atende</h2>
            {n.atendentes.length === 0 ? (
              <p class="tk-vazio">Ninguém assumiu ticket no período.</p>
            ) : (
              <Barras linhas={n.atendentes} maior={n.atendentes[0]?.valor ?? 1} />
            )}
          </section>
          <section class="tk-bloco">
            <h2 class="tk-subtitulo">Por painel</h2>
            {n.porPainel.length === 0 ? (
              <p class="tk-vazio">Nenhum ticket no período.</p>
            ) : (
              <Barras linhas={n.porPainel} maior={n.porPainel[0]?.valor ?? 1} />
            )}
          </section>
          <p class="dica">
            Tempo até assumir e nota aparecem a partir do bot de ticket 1.4 (atualize em Versão e
            risco).
          </p>
        </>
      )}
    </div>
  );
}
