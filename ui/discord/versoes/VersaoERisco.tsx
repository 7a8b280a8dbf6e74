import { History } from 'lucide-preact';
import { useMemo } from 'preact/hooks';
import { consultaFeatures } from '../../account';
import { Encaixe, ehDono, useConsulta, type PropsPagina } from '../../core';
import { Cabecalho, Carregando, dataCurta, Dobra, Pilula, Secao } from '../../kit';
import { consultaVersoes } from './consultas';
import { lerVersoes, linhaDaPagina, marcasDaVersao, sistemasDoBot, versaoInicial } from './versoes';
import './versoes.css';

/**
 * "Versão e risco": where the bot stands, every version with its news (the newest
 * open), the bot's systems and add-ons, and the owner's irreversible actions.
 */
export function VersaoERisco(props: PropsPagina) {
  const { assinatura } = props;
  const id = assinatura.assinatura.id;
  const versoes = useConsulta(consultaVersoes, [id]);
  const catalogo = useConsulta(consultaFeatures, []);
  const lista = useMemo(
    () => (versoes.dados === undefined ? null : lerVersoes(versoes.dados)),
    [versoes.dados],
  );
  const itens = sistemasDoBot(assinatura.bot?.features, catalogo.dados);
  const aberta = lista ? versaoInicial(lista) : null;

  return (
    <div class="pagina vr-pagina">
      <Cabecalho
        titulo="Versão e risco"
        icone={History}
        descricao="Em que versão o bot está, o que veio em cada uma e as ações que não têm volta."
      />
      <Secao rotulo="Versão" guia="versao-historico">
        {lista === null ? (
          versoes.erro ? (
            <p class="vr-linha" role="alert">
              {versoes.erro}
            </p>
          ) : (
            <Carregando />
          )
        ) : (
          <>
            <p class="vr-linha vr-status" data-guia="versao-status">
              {linhaDaPagina(lista)}
            </p>
            {lista.versoes.map((v) => (
              <Dobra
                key={v.versao}
                inicial={v.versao === aberta}
                classe="vr-versao"
                guia={`versao-${v.versao}`}
                cabeca={
                  <span class="vr-cabeca">
                    <strong>{`Versão ${v.versao}`}</strong>
                    {marcasDaVersao(lista, v).map((m) => (
                      <Pilula key={m} tom={m === 'nova' ? 'atencao' : 'ok'}>
                        {m}
                      </Pilula>
                    ))}
                    <span class="vr-sub">
                      {[v.data ? dataCurta(v.data) : '', v.titulo].filter(Boolean).join(' · ')}
                    </span>
                  </span>
                }
              >
                {v.novidades.length > 0 ? (
                  <ul class="versoes-novidades">
                    {v.novidades.map((n, i) => (
                      <li key={i}>{n}</li>
                    ))}
                  </ul>
                ) : null}
              </Dobra>
            ))}
          </>
        )}
      </Secao>
      <Secao rotulo="Sistemas e add-ons deste bot" guia="versao-sistemas">
        {itens.map((s) => (
          <div key={`${s.tipo}:${s.slug}`} class="vr-linha vr-sistema">
            <div class="vr-sistema-texto">
              <strong>{s.nome}</strong>
              {s.descricao ? <span class="vr-sub">{s.descricao}</span> : null}
            </div>
            <Pilula tom="neutro">{s.tipo}</Pilula>
          </div>
        ))}
      </Secao>
      {ehDono(assinatura) ? <Encaixe nome="zona-de-risco" pagina={props} /> : null}
    </div>
  );
}
