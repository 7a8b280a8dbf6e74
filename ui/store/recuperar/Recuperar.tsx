import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { tiposDoBot, useConsulta, type PropsPagina } from '../../core';
import { PreviaMensagem, type CartaoPrevia } from '../../discord';
import { consultaRecuperadasRobux } from '../../robux';
import {
  Cabecalho,
  Carregando,
  FalhaCarregar,
  Interruptor,
  numero,
  useMovimentoReduzido,
  useTemporizador,
} from '../../kit';
import { consultaRecuperadasLoja } from '../consultas';
import { consultaRecuperarLoja, consultaRecuperarRobux } from './consultas';
import {
  ACOES_MOTIVO,
  dinheiroSalvo,
  lerRecuperar,
  lerResultados,
  mostrarNumeros,
  pctMenorFaixa,
  type Recuperar,
} from './recuperar';
import './recuperar.css';

type Etapa = 'motivo' | 'desconto' | 'pix';

const AVISO =
  'Quando o cliente for cancelar, o bot vai perguntar o motivo. Conforme a resposta, ele oferece um desconto, explica o prazo de entrega ou deixa a pessoa refazer o pedido. Se o PIX vencer, o bot lembra o cliente por DM. Por enquanto dá pra ver como vai ficar, mas ainda não dá pra ligar nem mudar nada.';

const SACUDIDA_MS = 500;

/** Page "Recuperar vendas": how the coming cancellation rescue will look. Nothing here writes. */
export function RecuperarVendas({ assinatura: registro, nomeBot }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const loja = tiposDoBot(registro).market;
  const lido = useConsulta(loja ? consultaRecuperarLoja : consultaRecuperarRobux, [assinatura]);
  const res = useConsulta(loja ? consultaRecuperadasLoja : consultaRecuperadasRobux, [assinatura], {
    fresco: 0,
  });
  const [etapa, setEtapa] = useState<Etapa>('motivo');
  const [sacudindo, setSacudindo] = useState(false);
  const reduzido = useMovimentoReduzido();
  const temporizador = useTemporizador();

  const sacudir = () => {
    if (reduzido) return;
    setSacudindo(false);
    requestAnimationFrame(() => setSacudindo(true));
    temporizador.agendar(() => setSacudindo(false), SACUDIDA_MS);
  };

  const resultados = res.dados === undefined ? null : lerResultados(res.dados);
  const r = lido.dados === undefined ? null : lerRecuperar(lido.dados, loja);

  return (
    <div class="pagina recuperar">
      <Cabecalho
        titulo="Recuperar vendas"
        descricao="O cliente vai desistir? O bot pergunta por quê e tenta trazer ele de volta."
      />
      <div
        class={sacudindo ? 'recuperar-aviso sacudindo' : 'recuperar-aviso'}
        data-guia="recuperar-aviso"
      >
        <span class="pilula-em-breve">em breve</span>
        <p>{AVISO}</p>
      </div>
      {resultados && mostrarNumeros(resultados) ? (
        <dl class="recuperar-numeros">
          <div>
            <dt>Vendas que voltaram</dt>
            <dd>{numero(resultados.recuperadas)}</dd>
          </div>
          <div>
            <dt>Dinheiro salvo</dt>
            <dd>{dinheiroSalvo(resultados.valor)}</dd>
          </div>
          {resultados.motivos[0] ? (
            <div>
              <dt>Motivo nº 1</dt>
              <dd>{`${resultados.motivos[0].motivo} · ${resultados.motivos[0].pct}%`}</dd>
            </div>
          ) : null}
        </dl>
      ) : null}
      {r === null ? (
        lido.erro ? (
          <FalhaCarregar aoTentar={() => void lido.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : (
        <div class="recuperar-corpo">
          {/* Read-only: every click only points at the notice. */}
          <div
            class="recuperar-form"
            data-guia="recuperar-form"
            onClickCapture={(e) => {
              e.preventDefault();
              e.stopPropagation();
              sacudir();
            }}
          >
            <Passo n={1} titulo="Perguntar o motivo" aoTocar={() => setEtapa('motivo')}>
              <Linha rotulo="Perguntar antes de cancelar">
                <Interruptor
                  ligado={r.ativo}
                  rotulo="Perguntar antes de cancelar"
                  aoMudar={sacudir}
                />
              </Linha>
              <ul class="recuperar-chips">
                {r.motivos.map((m) => (
                  <li key={m.id} class="chip">
                    {`${m.rotulo} → ${ACOES_MOTIVO[m.acao] ?? m.acao}`}
                  </li>
                ))}
              </ul>
              {r.motivos.length < 5 ? (
                <button type="button" class="botao botao-texto" aria-disabled="true">
                  + Motivo
                </button>
              ) : null}
            </Passo>
            <Passo
              n={2}
              titulo="Desconto"
              nota="· pros motivos com “desconto”"
              aoTocar={() => setEtapa('desconto')}
            >
              {r.faixas.map((f, i) => (
                <p key={i} class="recuperar-faixa">
                  a partir de {loja ? 'R$ ' : ''}
                  <Caixa valor={f.de} rotulo="A partir de" />
                  {loja ? ' → ' : ' Robux → '}
                  <Caixa valor={f.pct} rotulo="Desconto (%)" />%
                </p>
              ))}
              <button type="button" class="botao botao-texto" aria-disabled="true">
                + Faixa
              </button>
              <Linha rotulo="Chance de oferecer (%)" dica="Nem todo cancelamento ganha.">
                <Caixa valor={r.chance} rotulo="Chance de oferecer (%)" />
              </Linha>
              <Linha rotulo="Vale por (min)">
                <Caixa valor={r.validadeMin} rotulo="Vale por (min)" />
              </Linha>
              <Linha rotulo="Ofertas por pessoa">
                <Caixa valor={r.vezes} rotulo="Ofertas por pessoa" />
              </Linha>
              <Linha rotulo="A cada (dias)">
                <Caixa valor={r.dias} rotulo="A cada (dias)" />
              </Linha>
              <Linha rotulo="Só pra quem nunca comprou">
                <Interruptor
                  ligado={r.soNovos}
                  rotulo="Só pra quem nunca comprou"
                  aoMudar={sacudir}
                />
              </Linha>
            </Passo>
            <Passo n={3} titulo="PIX vencido" aoTocar={() => setEtapa('pix')}>
              <Linha rotulo="Lembrar por DM">
                <Interruptor ligado={r.pix.ativo} rotulo="Lembrar por DM" aoMudar={sacudir} />
              </Linha>
              {r.pix.ativo ? (
                <>
                  <Linha rotulo="Manda depois de (min)">
                    <Caixa valor={r.pix.minutos} rotulo="Manda depois de (min)" />
                  </Linha>
                  <Linha rotulo="Desconto vale (h)">
                    <Caixa valor={r.pix.validadeHoras} rotulo="Desconto vale (h)" />
                  </Linha>
                </>
              ) : null}
            </Passo>
          </div>
          <PreviaRecuperar r={r} etapa={etapa} loja={loja} nomeBot={nomeBot} />
        </div>
      )}
    </div>
  );
}

function Passo(p: {
  n: number;
  titulo: string;
  nota?: string;
  aoTocar: () => void;
  children: ComponentChildren;
}) {
  return (
    <section class="recuperar-passo" onPointerDown={p.aoTocar} onFocusCapture={p.aoTocar}>
      <h2>
        <span class="recuperar-n">{p.n}</span> {p.titulo}
        {p.nota ? <small> {p.nota}</small> : null}
      </h2>
      {p.children}
    </section>
  );
}

function Linha({
  rotulo,
  dica,
  children,
}: {
  rotulo: string;
  dica?: string;
  children: ComponentChildren;
}) {
  return (
    <div class="recuperar-linha">
      <span>
        {rotulo}
        {dica ? <small> {dica}</small> : null}
      </span>
      {children}
    </div>
  );
}

function Caixa({ valor, rotulo }: { valor: number; rotulo: string }) {
  return <input class="campo campo-numero" readOnly aria-label={rotulo} value={String(valor)} />;
}

function PreviaRecuperar({
  r,
  etapa,
  loja,
  nomeBot,
}: {
  r: Recuperar;
  etapa: Etapa;
  loja: boolean;
  nomeBot: string;
}) {
  let cartao: CartaoPrevia;
  let desligado: boolean;
  if (etapa === 'motivo') {
    desligado = !r.ativo;
    cartao = {
      cor: '#008CFF',
      texto:
        '**Antes de ir: o que pesou?**\n-# Escolha um motivo. Leva um segundo e ajuda a loja a melhorar.',
      selecao: {
        placeholder: 'Escolha um motivo',
        opcoes: r.motivos.map((m) => ({ rotulo: m.rotulo })),
      },
      botoes: [{ rotulo: 'Só cancelar', estilo: 'danger' }],
    };
  } else if (etapa === 'desconto') {
    desligado = !r.ativo;
    cartao = {
      cor: '#008CFF',
      texto: `**Espera! Leva com ${pctMenorFaixa(r.faixas)}% de desconto**\nEsse desconto é só seu e vale pelos próximos **${r.validadeMin} minutos**. É só continuar a compra que ele já entra no valor.`,
      botoes: [
        { rotulo: loja ? 'Quero o desconto' : 'Continuar com desconto', estilo: 'success' },
        { rotulo: 'Cancelar mesmo' },
      ],
    };
  } else {
    desligado = !r.pix.ativo;
    const pct = pctMenorFaixa(r.faixas);
    const exemplo = loja
      ? 'A compra de `R$ 50,00` não foi paga a tempo.'
      : 'O pedido de `1.000 Robux` não foi pago a tempo.';
    const oferta =
      pct > 0
        ? `\nSe ainda quiser, a sua próxima compra sai com **${pct}% de desconto** — vale pelas próximas **${r.pix.validadeHoras} horas**.`
        : '';
    cartao = {
      cor: '#008CFF',
      texto: `**Seu PIX venceu, mas ainda dá tempo**\n${exemplo}${oferta}`,
      botoes: loja ? [] : [{ rotulo: 'Comprar de novo' }],
    };
  }
  return (
    <aside
      class={desligado ? 'recuperar-previa desligada' : 'recuperar-previa'}
      data-guia="recuperar-previa"
    >
      <h2 class="recuperar-previa-titulo">
        {etapa === 'pix' ? 'Prévia · DM do cliente' : 'Prévia'}
      </h2>
      <PreviaMensagem nomeBot={nomeBot} canal="carrinho-do-cliente" cartao={cartao} marcas />
    </aside>
  );
}
