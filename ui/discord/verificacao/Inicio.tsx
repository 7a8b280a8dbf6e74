import { useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Faixa,
  Figura,
  Grafico,
  diaMes,
  membros,
  numeroFinito,
  Pilula,
  plural,
  texto,
} from '../../kit';
import { passosVerificacao, primeiroPassoPendente } from './checklist';
import { consultaAtividadeOauth } from './consultas';
import { useCopiaVerificacao } from './copia';
import './verificacao.css';

/** The verification home: tiles, the next step, the daily chart, the reserve-server card. */
export function InicioVerificacao({ assinatura: registro, abrirPagina }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const c = useCopiaVerificacao(assinatura);
  const atividade = useConsulta(consultaAtividadeOauth, [assinatura]);
  const s = c.servico;
  const a = atividade.dados === undefined ? undefined : membros(atividade.dados);
  const dias = (Array.isArray(a?.dias) ? a.dias : []).map(membros);
  const passo = s ? primeiroPassoPendente(passosVerificacao(s, registro)) : null;
  return (
    <div class="pagina vf-pagina">
      <Cabecalho
        titulo="Verificação"
        descricao="Quem se verifica autoriza o bot a pôr a pessoa de volta no servidor se ele cair ou for apagado."
      >
        {s ? (
          <Pilula tom={s.enabled === true ? 'ok' : 'neutro'}>
            {s.enabled === true ? 'Ligada' : 'Desligada'}
          </Pilula>
        ) : null}
      </Cabecalho>
      <div class="vf-tiles">
        <div class="vf-tile">
          <span class="tk-tile-rotulo">Membros protegidos</span>
          <Figura valor={numeroFinito(s?.membros_ativos)} />
          <span class="tk-tile-sub">{`em ${texto(s?.guild_name) ?? ''}`}</span>
        </div>
        <div class="vf-tile">
          <span class="tk-tile-rotulo">Verificaram</span>
          <Figura valor={numeroFinito(a?.ultimos_7)} />
          <span class="tk-tile-sub">nos últimos 7 dias</span>
        </div>
        <div class="vf-tile">
          <span class="tk-tile-rotulo">Saíram</span>
          <Figura valor={numeroFinito(s?.membros_revogados)} />
          <span class="tk-tile-sub">tiraram a autorização</span>
        </div>
      </div>
      {passo ? (
        <Faixa
          titulo={passo.tituloFalta}
          tom="atencao"
          acoes={
            <button
              type="button"
              class="botao botao-primario"
              onClick={() => abrirPagina(passo.pagina)}
            >
              {passo.botao}
            </button>
          }
        >
          {passo.explicacao}
        </Faixa>
      ) : null}
      <section class="tk-bloco">
        <h2 class="tk-subtitulo">
          Verificações por dia{' '}
          <span class="tk-sub">
            · últimos 30 dias
            {a ? ` · ${numeroFinito(a.total) ?? 0} no total` : ''}
          </span>
        </h2>
        <Grafico
          modo="barras"
          valores={dias.map((d) => numeroFinito(d.verificados) ?? 0)}
          rotulos={dias.map((d) => diaMes(texto(d.dia)))}
          formatar={(v) => plural(v, '{n} verificação', '{n} verificações')}
          rotulo="Verificações por dia"
          vazio="Ninguém se verificou nos últimos 30 dias."
        />
      </section>
      <div class="vf-tile">
        <strong>Servidor reserva</strong>
        <p>Se o servidor cair, o bot monta um igual e puxa todo mundo de volta.</p>
        <button type="button" class="botao" onClick={() => abrirPagina('verificacao-servidor')}>
          Abrir
        </button>
      </div>
    </div>
  );
}
