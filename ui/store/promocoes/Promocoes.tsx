import { useId, useState } from 'preact/hooks';
import { tiposDoBot, useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Carregando,
  FalhaCarregar,
  Interruptor,
  LinhaStatus,
  useAcao,
  type Acao,
} from '../../kit';
import { consultaCatalogo } from '../consultas';
import { consultaJogosRobux } from '../../robux';
import { consultaCuponsLoja, consultaDescontosRobux } from './consultas';
import { CriarCupom } from './CriarCupom';
import {
  camposLoja,
  escopoLoja,
  escopoRobux,
  linhaAutomaticos,
  linhaDesconto,
  linhaUsos,
  listaComCupom,
  MAX_CODIGO_LOJA,
  MAX_CODIGO_ROBUX,
  nomesDosJogos,
  textoDescontoLoja,
  textoDescontoRobux,
} from './cupons';
import {
  alternarCupomLoja,
  apagarCupomLoja,
  criarCupomLoja,
  salvarDescontosRobux,
} from './escritas';
import './promocoes.css';

/** Page "Promoções": the store's coupons, or the Robux bot's beside its automatic discounts. */
export function Promocoes(props: PropsPagina) {
  return tiposDoBot(props.assinatura).market ? (
    <PromocoesLoja {...props} />
  ) : (
    <PromocoesRobux {...props} />
  );
}

const VAZIO = 'Nenhum cupom ainda. Crie o primeiro no botão acima.';

function mostrar(acao: Acao, texto: string) {
  void acao.rodar(() => Promise.resolve(), texto);
}

interface PropsLinha {
  codigo: string;
  linha1: string;
  linha2: string;
  ativo: boolean;
  ocupado: boolean;
  aoAlternar: () => void;
  aoApagar: () => void;
}

function LinhaCupom({ codigo, linha1, linha2, ativo, ocupado, aoAlternar, aoApagar }: PropsLinha) {
  return (
    <li class="cupom-linha" data-guia={`cupom-${codigo}`}>
      <div class="cupom-textos">
        <p>
          <strong class="cupom-codigo">{codigo}</strong> <span>{linha1}</span>
        </p>
        <p class="cupom-usos">{linha2}</p>
      </div>
      <Interruptor
        ligado={ativo}
        rotulo={`Cupom ${codigo} ligado`}
        desabilitado={ocupado}
        aoMudar={aoAlternar}
      />
      <button type="button" class="botao botao-texto" disabled={ocupado} onClick={aoApagar}>
        Apagar
      </button>
    </li>
  );
}

function PromocoesLoja({ assinatura: registro }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const lido = useConsulta(consultaCuponsLoja, [assinatura], { fresco: 0 });
  const catalogo = useConsulta(consultaCatalogo, [assinatura]);
  const acao = useAcao();
  const [criando, setCriando] = useState(false);
  const [produto, setProduto] = useState('');
  const [primeira, setPrimeira] = useState(false);
  const idProduto = useId();
  const lista = lido.dados;
  const version = lista?.version ?? 0;
  const nomeProduto = (id: string) => catalogo.dados?.produtos.find((p) => p.id === id)?.nome;

  const fechar = () => {
    setCriando(false);
    setProduto('');
    setPrimeira(false);
  };

  return (
    <div class="pagina promocoes">
      <Cabecalho
        titulo="Promoções"
        descricao="Cupons que o cliente digita na compra. Valem pra loja toda ou só pra um produto."
      >
        <button type="button" class="botao botao-primario" onClick={() => setCriando(true)}>
          + Criar cupom
        </button>
      </Cabecalho>
      {lista === undefined ? (
        lido.erro ? (
          <FalhaCarregar aoTentar={() => void lido.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : lista.cupons.length === 0 ? (
        <p class="promocoes-vazio">{VAZIO}</p>
      ) : (
        <ul class="cupons">
          {lista.cupons.map((c) => (
            <LinhaCupom
              key={c.id}
              codigo={c.codigo}
              linha1={linhaDesconto(textoDescontoLoja(c), escopoLoja(c, nomeProduto))}
              linha2={linhaUsos(c.usos, c.limite_usos, c.valido_ate, true)}
              ativo={c.ativo}
              ocupado={acao.ocupado}
              aoAlternar={() =>
                void acao.rodar(
                  () => alternarCupomLoja(assinatura, version, c),
                  `${c.codigo} ${c.ativo ? 'desligado' : 'ligado'}.`,
                )
              }
              aoApagar={() =>
                void acao.rodar(
                  () => apagarCupomLoja(assinatura, version, c.id),
                  `${c.codigo} apagado.`,
                )
              }
            />
          ))}
        </ul>
      )}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {criando ? (
        <CriarCupom
          max={MAX_CODIGO_LOJA}
          placeholder="EX: BEMVINDO"
          sucesso="Cupom criado."
          aoFechar={fechar}
          aoCriado={(t) => mostrar(acao, t)}
          aoCriar={(c, campos) =>
            criarCupomLoja(
              assinatura,
              version,
              camposLoja(c, produto === '' ? null : produto, primeira, campos.ate),
            )
          }
          antes={
            <label class="cupom-campo" for={idProduto}>
              <span>Vale em</span>
              <select
                id={idProduto}
                class="campo"
                value={produto}
                onChange={(e) => setProduto(e.currentTarget.value)}
              >
                <option value="">Toda a loja</option>
                {(catalogo.dados?.produtos ?? []).map((p) => (
                  <option key={p.id} value={p.id}>
                    {p.nome}
                  </option>
                ))}
              </select>
            </label>
          }
          depois={
            <div class="cupom-campo cupom-interruptor">
              <div>
                <span>Só na primeira compra</span>
                <small>Quem já comprou na loja não consegue usar.</small>
              </div>
              <Interruptor ligado={primeira} rotulo="Só na primeira compra" aoMudar={setPrimeira} />
            </div>
          }
        />
      ) : null}
    </div>
  );
}

function PromocoesRobux({ assinatura: registro }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const lido = useConsulta(consultaDescontosRobux, [assinatura], { fresco: 0 });
  const jogos = useConsulta(consultaJogosRobux, [assinatura]);
  const acao = useAcao();
  const [criando, setCriando] = useState(false);
  const [escolhidos, setEscolhidos] = useState<readonly string[]>([]);
  const lista = lido.dados;
  const version = lista?.version ?? 0;
  const cupons = lista?.descontos.filter((d) => !d.automatico) ?? [];
  const automaticos = lista?.descontos.filter((d) => d.automatico).length ?? 0;
  const nomesJogos = nomesDosJogos(jogos.dados);
  const idJogos = useId();

  const fechar = () => {
    setCriando(false);
    setEscolhidos([]);
  };
  const alternarJogo = (j: string) =>
    setEscolhidos((x) => (x.includes(j) ? x.filter((y) => y !== j) : [...x, j]));

  return (
    <div class="pagina promocoes">
      <Cabecalho
        titulo="Promoções"
        descricao="Cupons que o cliente digita na compra. Valem em tudo ou só em alguns jogos."
      >
        <button type="button" class="botao botao-primario" onClick={() => setCriando(true)}>
          + Criar cupom
        </button>
      </Cabecalho>
      {lista === undefined ? (
        lido.erro ? (
          <FalhaCarregar aoTentar={() => void lido.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : (
        <>
          {cupons.length === 0 ? (
            <p class="promocoes-vazio">{VAZIO}</p>
          ) : (
            <ul class="cupons">
              {cupons.map((d) => (
                <LinhaCupom
                  key={d.codigo}
                  codigo={d.codigo}
                  linha1={linhaDesconto(textoDescontoRobux(d), escopoRobux(d.jogos))}
                  linha2={linhaUsos(d.usos, d.maxUsos, d.expiraEm, false)}
                  ativo={d.ativo}
                  ocupado={acao.ocupado}
                  aoAlternar={() =>
                    void acao.rodar(
                      () =>
                        salvarDescontosRobux(
                          assinatura,
                          version,
                          lista.descontos.map((x) => (x === d ? { ...x, ativo: !x.ativo } : x)),
                        ),
                      `${d.codigo} ${d.ativo ? 'desligado' : 'ligado'}.`,
                    )
                  }
                  aoApagar={() =>
                    void acao.rodar(
                      () =>
                        salvarDescontosRobux(
                          assinatura,
                          version,
                          lista.descontos.filter((x) => x !== d),
                        ),
                      `${d.codigo} apagado.`,
                    )
                  }
                />
              ))}
            </ul>
          )}
          {linhaAutomaticos(automaticos) ? (
            <p class="promocoes-automaticos">{linhaAutomaticos(automaticos)}</p>
          ) : null}
        </>
      )}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {criando ? (
        <CriarCupom
          max={MAX_CODIGO_ROBUX}
          placeholder="EX: KORA10"
          sucesso="Cupom salvo."
          aoFechar={fechar}
          aoCriado={(t) => mostrar(acao, t)}
          aoCriar={(c, campos) =>
            salvarDescontosRobux(
              assinatura,
              version,
              listaComCupom(lista?.descontos ?? [], c, escolhidos, campos.ate),
            )
          }
          antes={
            <div class="cupom-campo">
              <span id={idJogos}>Vale em</span>
              <div class="cupom-jogos" role="group" aria-labelledby={idJogos}>
                {nomesJogos.map((j) => (
                  <button
                    key={j}
                    type="button"
                    class={escolhidos.includes(j) ? 'chip chip-marcado' : 'chip'}
                    aria-pressed={escolhidos.includes(j)}
                    onClick={() => alternarJogo(j)}
                  >
                    {j}
                  </button>
                ))}
              </div>
              <small>
                {nomesJogos.length
                  ? 'Nenhum marcado = vale em tudo (Robux e todos os jogos).'
                  : 'Cadastre jogos em Loja › Game Pass pra limitar o cupom a um jogo.'}
              </small>
            </div>
          }
        />
      ) : null}
    </div>
  );
}
