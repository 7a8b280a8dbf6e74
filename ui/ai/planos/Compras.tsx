/**
 * The purchase forms of the plans dialog, each a checkout: the account plan (buy
 * or renew), a message package for one bot, and one bot's own plan (back to free
 * applies at once, with no payment).
 */
import { Sparkles } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { Checkout, FormaPagamento, OpcaoTile, type TextosPago } from '../../account';
import { nomeDoBot, useConsulta, type RegistroAssinatura } from '../../core';
import { diaMes, dinheiro, numero } from '../../kit';
import { conectado } from '../chat/escopo';
import { useCompraIa } from './compra';
import { consultaUso } from './consultas';
import {
  avisoCompartilhado,
  compraveis,
  INCLUIDO,
  melhorValor,
  nomePlano,
  subtitulo,
  type PlanoConta,
  type PlanoIa,
} from './planos';

const COR = 'var(--cor-ia)';
const DIA_MS = 86_400_000;
export const TEXTO_PAGO = 'Já vale pra próxima pergunta da IA.';

export interface Fim {
  rotulo: string;
  acao: () => void;
}

function pago(titulo: string, fim: Fim): TextosPago {
  return { titulo, texto: TEXTO_PAGO, botao: { rotulo: fim.rotulo, acao: fim.acao } };
}

function somar30(base: number): Date {
  return new Date(base + 30 * DIA_MS);
}

export function CompraConta({
  plano: inicial,
  planos,
  conta,
  bots,
  voltar,
  fim,
}: {
  plano: string;
  planos: PlanoIa[];
  conta: PlanoConta | null;
  bots: RegistroAssinatura[];
  voltar: () => void;
  fim: Fim;
}) {
  const [slug, setSlug] = useState(inicial);
  const compra = useCompraIa({ tipo: 'conta', plano: slug }, null);
  const p = planos.find((x) => x.slug === slug) ?? null;
  const atual = conta?.atual ?? null;
  const renovacao = atual?.plano === slug;
  const nome = p ? nomePlano(p) : slug;
  const preco = p?.preco_mensal ?? null;
  const fimAtual = atual?.fim ? Date.parse(atual.fim) : NaN;
  const inicio = renovacao && Number.isFinite(fimAtual) ? fimAtual : Date.now();
  const periodo = `${diaMes(new Date(inicio))} a ${diaMes(somar30(inicio))}`;
  const melhor = melhorValor(planos);
  const ligados = bots.filter(conectado);
  const linhas = [
    {
      nome: `Kora IA ${nome}`,
      detalhe: `${numero(p?.mensagens ?? 0)} mensagens por mês, pra conta toda`,
      valor: preco ?? '…',
    },
    {
      nome: 'Período',
      detalhe: renovacao ? 'Começa quando o plano atual acabar' : '30 dias, a partir do PIX',
      valor: periodo,
    },
  ];
  if (atual && !renovacao && atual.restantes > 0)
    linhas.push({
      nome: 'Sobra do plano atual',
      detalhe: `${numero(atual.restantes)} mensagens do ${nomePlano({ slug: atual.plano, nome: atual.plano })} vão junto`,
      valor: 'incluso',
    });
  const aviso = avisoCompartilhado(ligados.length);
  return (
    <Checkout
      cor={COR}
      titulo={renovacao ? 'Renovar plano' : 'Ajustar plano'}
      voltar={{ rotulo: 'Voltar', acao: voltar }}
      secoes={[
        {
          titulo: 'Detalhes do plano',
          conteudo: (
            <div class="opcoes-grade">
              {compraveis(planos).map((x) => (
                <OpcaoTile
                  key={x.slug}
                  nome="ia-plano-conta"
                  marcado={x.slug === slug}
                  aoEscolher={() => setSlug(x.slug)}
                  desativado={!x.disponivel || compra.acao.ocupado}
                  titulo={nomePlano(x)}
                  texto={`${numero(x.mensagens ?? 0)} mensagens por mês · ${subtitulo(x, planos)}`}
                  preco={`${x.preco_mensal === null ? '…' : dinheiro(x.preco_mensal)} a cada 30 dias`}
                  selo={melhor === x.slug ? 'Melhor valor' : undefined}
                  atual={atual?.plano === x.slug}
                  guia={`ia.opcao.${x.slug}`}
                />
              ))}
            </div>
          ),
        },
        {
          titulo: 'Quem usa',
          conteudo: (
            <div>
              <ul class="planos-quem">
                <li>IA do app</li>
                {ligados.map((b) => (
                  <li key={b.assinatura.id}>{nomeDoBot(b)}</li>
                ))}
              </ul>
              {aviso ? <p class="planos-aviso">{aviso}</p> : null}
            </div>
          ),
        },
        { titulo: 'Forma de pagamento', conteudo: <FormaPagamento /> },
      ]}
      resumo={{
        nome: `Kora IA ${nome}`,
        icone: Sparkles,
        linhas,
        total: preco,
        informacao: renovacao
          ? `Renovação adiantada: os 30 dias novos começam em ${diaMes(new Date(inicio))}, quando o plano atual acabar.`
          : 'Vale 30 dias, no app e nos bots com IA. Sem cobrança automática.',
      }}
      rotuloPagar={preco === null ? 'Gerar PIX' : `Gerar PIX de ${dinheiro(preco)}`}
      aoPagar={() =>
        compra.comprar(() => compra.postar('/dashboard/ia/plano-conta', { plano: slug }))
      }
      ocupado={compra.acao.ocupado}
      pronto={preco !== null && p?.disponivel === true}
      termos={false}
      erro={compra.acao.erro}
      pedido={compra.pedido}
      status={compra.status}
      validade={compra.validade}
      aoGerarOutro={compra.gerarOutro}
      pago={pago(`Plano ${nome} ativado`, fim)}
    />
  );
}

function linhaBot(b: RegistroAssinatura, planos: PlanoIa[]): string {
  const motor = b.bot?.motor_ia ?? INCLUIDO;
  const p = planos.find((x) => x.slug === motor);
  const m = b.ia_mensagens ?? {};
  const restantes = typeof m.restantes === 'number' ? m.restantes : null;
  const limite = typeof m.limite === 'number' ? m.limite : null;
  const nome = p ? nomePlano(p) : nomePlano({ slug: motor, nome: motor });
  return restantes !== null && limite !== null
    ? `Plano ${nome} · ${numero(restantes)} de ${numero(limite)} sobrando`
    : `Plano ${nome}`;
}

export function CompraPacote({
  id: inicial,
  bots,
  voltar,
  fim,
}: {
  id: string;
  bots: RegistroAssinatura[];
  voltar: () => void;
  fim: Fim;
}) {
  const donos = bots.filter((b) => b.is_owner !== false);
  const [id, setId] = useState(inicial);
  const uso = useConsulta(consultaUso, [id]);
  const opcoes = uso.dados?.recarga_opcoes ?? [];
  const [saldo, setSaldo] = useState<number | null>(null);
  const opcao = opcoes.find((o) => o.saldo_brl === saldo) ?? opcoes[0] ?? null;
  const compra = useCompraIa({ tipo: 'pacote', assinatura: id, saldo: opcao?.saldo_brl ?? 0 }, id);
  const bot = bots.find((b) => b.assinatura.id === id);
  const nome = bot ? nomeDoBot(bot) : '';
  const secoes = [];
  if (donos.length > 1)
    secoes.push({
      titulo: 'Em qual bot?',
      conteudo: (
        <div class="opcoes-grade">
          {donos.map((b) => (
            <OpcaoTile
              key={b.assinatura.id}
              nome="ia-pacote-bot"
              marcado={b.assinatura.id === id}
              aoEscolher={() => {
                setId(b.assinatura.id);
                setSaldo(null);
              }}
              desativado={compra.acao.ocupado}
              titulo={nomeDoBot(b)}
              texto={linhaBot(b, [])}
            />
          ))}
        </div>
      ),
    });
  secoes.push({
    titulo: 'Quantas mensagens',
    conteudo:
      uso.dados !== undefined && opcoes.length === 0 ? (
        <p class="planos-aviso" data-guia="ia.sem-recarga">
          Recarga indisponível pra esse bot agora.
        </p>
      ) : (
        <div class="opcoes-grade">
          {opcoes.map((o) => (
            <OpcaoTile
              key={o.saldo_brl}
              nome="ia-pacote"
              marcado={o === opcao}
              aoEscolher={() => setSaldo(o.saldo_brl)}
              desativado={compra.acao.ocupado}
              titulo={`${numero(o.mensagens)} mensagens`}
              preco={dinheiro(o.cobrado_brl)}
              rodape="com a taxa do PIX"
            />
          ))}
        </div>
      ),
  });
  secoes.push({ titulo: 'Forma de pagamento', conteudo: <FormaPagamento /> });
  return (
    <Checkout
      cor={COR}
      titulo="Pacote de mensagens"
      voltar={{ rotulo: 'Voltar', acao: voltar }}
      secoes={secoes}
      resumo={{
        nome: 'Pacote de mensagens',
        icone: Sparkles,
        linhas: opcao
          ? [
              {
                nome: `${numero(opcao.mensagens)} mensagens`,
                detalhe: `Só pra ${nome}. Não vencem.`,
                valor: opcao.saldo_brl,
              },
              {
                nome: 'Taxa do PIX',
                detalhe: 'O que o banco cobra pra receber',
                valor: opcao.taxa_brl,
              },
            ]
          : [],
        total: opcao ? opcao.cobrado_brl : null,
        informacao: 'Entram depois que as mensagens do mês acabarem, e ficam até usar.',
      }}
      rotuloPagar={opcao ? `Gerar PIX de ${dinheiro(opcao.cobrado_brl)}` : 'Gerar PIX'}
      aoPagar={() => {
        if (!opcao) return;
        compra.comprar(() =>
          compra.postar(`/dashboard/assinaturas/${encodeURIComponent(id)}/ia/recarga`, {
            valor: opcao.saldo_brl,
          }),
        );
      }}
      ocupado={compra.acao.ocupado}
      pronto={opcao !== null}
      termos={false}
      erro={compra.acao.erro ?? uso.erro}
      pedido={compra.pedido}
      status={compra.status}
      validade={compra.validade}
      aoGerarOutro={compra.gerarOutro}
      pago={pago('Pacote liberado', fim)}
    />
  );
}

export function PlanoDoBot({
  id,
  plano,
  planos,
  bots,
  voltar,
  fim,
}: {
  id: string;
  plano: string;
  planos: PlanoIa[];
  bots: RegistroAssinatura[];
  voltar: () => void;
  fim: Fim;
}) {
  const compra = useCompraIa({ tipo: 'bot', assinatura: id, plano }, id);
  const bot = bots.find((b) => b.assinatura.id === id);
  const nomeBot = bot ? nomeDoBot(bot) : '';
  const p = planos.find((x) => x.slug === plano) ?? null;
  const nome = p ? nomePlano(p) : plano;
  const mesmo = (bot?.bot?.motor_ia ?? INCLUIDO) === plano;
  const gratis = plano === INCLUIDO;
  const preco = gratis ? 0 : (p?.preco_mensal ?? null);
  const trocar = () =>
    compra.comprar(() =>
      compra.postar(`/dashboard/assinaturas/${encodeURIComponent(id)}/motor-ia/trocar`, {
        motor_slug: plano,
      }),
    );
  if (gratis && compra.status === 'pago' && compra.pedido) {
    return (
      <div class="planos" data-guia="ia.plano-aplicado">
        <p role="status">Plano aplicado.</p>
        <button type="button" class="botao botao-primario" onClick={fim.acao}>
          {fim.rotulo}
        </button>
      </div>
    );
  }
  return (
    <Checkout
      cor={COR}
      titulo={gratis ? 'Voltar pro grátis' : 'Plano só pra um bot'}
      voltar={{ rotulo: 'Voltar', acao: voltar }}
      secoes={gratis ? [] : [{ titulo: 'Forma de pagamento', conteudo: <FormaPagamento /> }]}
      resumo={{
        nome: `Kora IA ${nome}`,
        icone: Sparkles,
        linhas: [
          {
            nome: `Kora IA ${nome}`,
            detalhe: `${numero(p?.mensagens ?? 0)} mensagens por mês só pra ${nomeBot}`,
            valor: gratis ? 'gratis' : (preco ?? '…'),
          },
          { nome: 'Período', detalhe: 'Renova junto com o bot', valor: '30 dias' },
        ],
        total: preco,
        informacao: mesmo
          ? 'Esse bot já está nesse plano.'
          : gratis
            ? 'Aplica na hora. O que já foi pago não volta.'
            : 'Vale assim que o PIX cair e soma com o plano da conta, se tiver. Não renova sozinho.',
      }}
      rotuloPagar={
        gratis
          ? 'Voltar pro grátis'
          : preco === null
            ? 'Gerar PIX'
            : `Gerar PIX de ${dinheiro(preco)}`
      }
      aoPagar={trocar}
      ocupado={compra.acao.ocupado}
      pronto={!mesmo && preco !== null}
      termos={false}
      erro={compra.acao.erro}
      pedido={compra.pedido}
      status={compra.status}
      validade={compra.validade}
      aoGerarOutro={compra.gerarOutro}
      pago={pago(`Plano ${nome} ativado`, fim)}
    />
  );
}
