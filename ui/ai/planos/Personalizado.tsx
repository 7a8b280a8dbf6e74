/**
 * The custom plan: the request form, and accepting a proposal. A proposal is
 * accepted once; when the purchase after it fails, the retry repeats only the
 * purchase from the kept next step, under the same key.
 */
import { Sparkles } from 'lucide-preact';
import { useId, useRef, useState } from 'preact/hooks';
import { Checkout, FormaPagamento } from '../../account';
import { api, ehDono, invalidarConsulta, type RegistroAssinatura } from '../../core';
import { dinheiro, numero, useAcao } from '../../kit';
import { useCompraIa } from './compra';
import type { Fim } from './Compras';
import { TEXTO_PAGO } from './Compras';
import { consultaPedidosPlano } from './consultas';
import {
  compraDoPasso,
  corpoPedido,
  FAIXAS,
  LIMITES_PEDIDO,
  lerProximoPasso,
  podePedir,
  soDigitos,
  type FaixaOpcao,
  type FormPedido,
  type PedidoPlano,
  type ProximoPasso,
  type Resposta,
} from './planos';

const VAZIO: FormPedido = {
  loja: '',
  servidor: '',
  link: '',
  membros: { tipo: 'nenhuma' },
  online: { tipo: 'nenhuma' },
  mensagens: { tipo: 'nenhuma' },
  observacao: '',
};

function Faixa({
  titulo,
  dica,
  opcoes,
  valor,
  aoMudar,
}: {
  titulo: string;
  dica: string;
  opcoes: readonly FaixaOpcao[];
  valor: Resposta;
  aoMudar: (r: Resposta) => void;
}) {
  const nome = useId();
  return (
    <fieldset class="planos-faixa">
      <legend>{titulo}</legend>
      <p class="planos-sutil">{dica}</p>
      <div class="planos-faixa-opcoes">
        {opcoes.map((o) => (
          <label key={o.rotulo}>
            <input
              type="radio"
              name={nome}
              checked={valor.tipo === 'faixa' && valor.valor === o.valor}
              onChange={() => aoMudar({ tipo: 'faixa', valor: o.valor })}
            />
            {o.rotulo}
          </label>
        ))}
        <label>
          <input
            type="radio"
            name={nome}
            checked={valor.tipo === 'outro'}
            onChange={() => aoMudar({ tipo: 'outro', texto: '' })}
          />
          Outro
        </label>
      </div>
      {valor.tipo === 'outro' ? (
        <label class="planos-campo">
          Quanto, mais ou menos?
          <input
            type="text"
            inputMode="numeric"
            maxLength={9}
            value={valor.texto}
            onInput={(e) => aoMudar({ tipo: 'outro', texto: soDigitos(e.currentTarget.value) })}
          />
        </label>
      ) : null}
    </fieldset>
  );
}

export function PedidoPersonalizado({
  bots,
  voltar,
}: {
  bots: RegistroAssinatura[];
  voltar: () => void;
}) {
  const [f, setF] = useState<FormPedido>(VAZIO);
  const acao = useAcao();
  const [enviado, setEnviado] = useState(false);
  const mudar = (m: Partial<FormPedido>) => setF({ ...f, ...m });
  const enviar = () =>
    void acao
      .rodar(async () => {
        await api(
          'POST',
          '/dashboard/ia/planos/pedidos',
          // Only the account's own bots: a team member's bot is not the account's to plan for.
          corpoPedido(
            f,
            bots.filter(ehDono).map((b) => b.assinatura.id),
          ),
        );
        invalidarConsulta(consultaPedidosPlano);
      })
      .then((ok) => ok && setEnviado(true));
  return (
    <div class="planos" data-guia="ia.pedido-form">
      <button type="button" class="botao-texto" onClick={voltar}>
        Voltar
      </button>
      <header class="planos-topo">
        <h2 class="planos-titulo">Plano personalizado</h2>
        <p>
          Conta como é a loja. A Kora manda a proposta aqui e no sininho, e vale pra conta toda.
        </p>
      </header>
      {enviado ? (
        <p role="status" class="planos-ok">
          Pedido enviado. A proposta chega aqui e no sininho.
        </p>
      ) : (
        <>
          <label class="planos-campo">
            Nome do bot
            <input
              type="text"
              maxLength={LIMITES_PEDIDO.loja}
              value={f.loja}
              onInput={(e) => mudar({ loja: e.currentTarget.value })}
            />
          </label>
          <label class="planos-campo">
            Nome do servidor
            <input
              type="text"
              maxLength={LIMITES_PEDIDO.servidor}
              placeholder="Como o servidor se chama"
              value={f.servidor}
              onInput={(e) => mudar({ servidor: e.currentTarget.value })}
            />
          </label>
          <label class="planos-campo">
            Link do servidor (opcional)
            <input
              type="text"
              maxLength={LIMITES_PEDIDO.link}
              value={f.link}
              onInput={(e) => mudar({ link: e.currentTarget.value })}
            />
          </label>
          <Faixa
            titulo="Membros no servidor"
            dica="Uma média já ajuda."
            opcoes={FAIXAS.membros}
            valor={f.membros}
            aoMudar={(membros) => mudar({ membros })}
          />
          <Faixa
            titulo="Online por dia"
            dica="Mais ou menos, num dia normal."
            opcoes={FAIXAS.online}
            valor={f.online}
            aoMudar={(online) => mudar({ online })}
          />
          <Faixa
            titulo="Mensagens de IA por mês"
            dica="Se não souber, a Kora calcula pelo uso dos seus bots."
            opcoes={FAIXAS.mensagens}
            valor={f.mensagens}
            aoMudar={(mensagens) => mudar({ mensagens })}
          />
          <label class="planos-campo">
            Alguma coisa a mais? (opcional)
            <textarea
              maxLength={LIMITES_PEDIDO.observacao}
              value={f.observacao}
              onInput={(e) => mudar({ observacao: e.currentTarget.value })}
            />
          </label>
          {acao.erro ? (
            <p class="planos-erro" role="alert">
              {acao.erro}
            </p>
          ) : null}
          <button
            type="button"
            class="botao botao-primario"
            data-guia="ia.pedir-proposta"
            disabled={!podePedir(f) || acao.ocupado}
            onClick={enviar}
          >
            {acao.ocupado ? 'Enviando…' : 'Pedir proposta'}
          </button>
        </>
      )}
    </div>
  );
}

export function AceitarProposta({
  pedido,
  bots,
  voltar,
  fim,
}: {
  pedido: PedidoPlano | null;
  bots: RegistroAssinatura[];
  voltar: () => void;
  fim: Fim;
}) {
  const id = pedido?.id ?? '';
  const compra = useCompraIa({ tipo: 'proposta', pedido: id }, null);
  const passo = useRef<ProximoPasso | null>(null);
  const bot = pedido?.assinatura_id ?? bots[0]?.assinatura.id ?? '';
  const p = pedido?.proposta ?? null;
  const aceitar = () =>
    compra.comprar(async () => {
      if (passo.current === null) {
        const r = await api<unknown>(
          'POST',
          `/dashboard/ia/planos/pedidos/${encodeURIComponent(id)}/aceitar`,
          { assinatura_id: bot },
        );
        passo.current = lerProximoPasso(r);
        invalidarConsulta(consultaPedidosPlano);
      }
      const c = compraDoPasso(passo.current, bot);
      await compra.postar(c.caminho, c.corpo);
    });
  return (
    <Checkout
      cor="var(--cor-ia)"
      titulo="Proposta da Kora"
      voltar={{ rotulo: 'Voltar', acao: voltar }}
      secoes={[
        {
          titulo: 'O que foi combinado',
          conteudo: p ? (
            <p class="checkout-texto">
              {pedido?.loja}: {numero(p.mensagens)} mensagens por mês por {dinheiro(p.preco_brl)}.
            </p>
          ) : (
            <p class="checkout-texto">A proposta ainda não chegou.</p>
          ),
        },
        { titulo: 'Forma de pagamento', conteudo: <FormaPagamento /> },
      ]}
      resumo={{
        nome: 'Plano personalizado',
        icone: Sparkles,
        linhas: [
          {
            nome: 'Plano personalizado',
            detalhe: `${numero(p?.mensagens ?? 0)} mensagens por mês, pra conta toda`,
            valor: p?.preco_brl ?? '…',
          },
          { nome: 'Período', detalhe: '30 dias, a partir do PIX', valor: '30 dias' },
        ],
        total: p?.preco_brl ?? null,
        informacao: p?.observacao ?? 'Montado pra sua loja. Vale assim que o PIX cair.',
      }}
      rotuloPagar="Aceitar e gerar PIX"
      aoPagar={aceitar}
      ocupado={compra.acao.ocupado}
      pronto={p !== null}
      termos={false}
      erro={compra.acao.erro}
      pedido={compra.pedido}
      status={compra.status}
      validade={compra.validade}
      aoGerarOutro={compra.gerarOutro}
      pago={{
        titulo: 'Plano personalizado ativado',
        texto: TEXTO_PAGO,
        botao: { rotulo: fim.rotulo, acao: fim.acao },
      }}
    />
  );
}
