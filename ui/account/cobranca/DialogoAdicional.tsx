import { Puzzle } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { invalidarConsulta, useConsulta, consultaAssinaturas } from '../../core';
import { Carregando, data, dinheiro, Dialogo } from '../../kit';
import { consultaFeatures } from '../catalogo/consultas';
import { Checkout, FormaPagamento, OpcaoTile } from './Checkout';
import { useCompraPix } from './compra';
import { DIAS_MENSAL, somarDias } from './periodos';

interface Props {
  /** Subscription id. */
  assinatura: string;
  /** Add-on slug of the catalogue, such as `bio`. */
  adicional: string;
  /** Colour of the product. */
  cor: string;
  aoFechar: () => void;
  /** After a confirmed payment. */
  aoPagar: () => void;
}

/** Buys one add-on for a bot: with the monthly fee or for 30 days only. */
export function DialogoAdicional({ assinatura, adicional, cor, aoFechar, aoPagar }: Props) {
  const features = useConsulta(consultaFeatures, []);
  const [recorrente, setRecorrente] = useState(true);
  const { pedido, validade, status, acao, gerarOutro, comprar, postar } = useCompraPix(
    `adicional|${assinatura}|${adicional}|${String(recorrente)}`,
  );
  const item = features.dados?.adicionais.find((a) => a.slug === adicional) ?? null;

  const pagar = () =>
    comprar(() =>
      postar(`/dashboard/assinaturas/${encodeURIComponent(assinatura)}/addons/comprar`, {
        adicionais: [adicional],
        recorrente,
      }),
    );

  let corpo;
  if (!item) {
    corpo = features.erro ? (
      <p class="checkout-erro" role="alert">
        {features.erro}
      </p>
    ) : (
      <Carregando />
    );
  } else {
    const preco = item.preco_mensal;
    const textoPreco = preco === null ? '…' : dinheiro(preco);
    corpo = (
      <Checkout
        cor={cor}
        secoes={[
          { titulo: 'O que é', conteudo: <p class="checkout-texto">{item.descricao}</p> },
          {
            titulo: 'Como pagar',
            conteudo: (
              <div class="opcoes-grade">
                <OpcaoTile
                  nome="adicional-como"
                  marcado={recorrente}
                  aoEscolher={() => setRecorrente(true)}
                  desativado={acao.ocupado}
                  titulo="Junto da mensalidade"
                  texto="Fica ligado e renova com o bot."
                  preco={`${textoPreco} por mês`}
                  guia="adicional-recorrente"
                />
                <OpcaoTile
                  nome="adicional-como"
                  marcado={!recorrente}
                  aoEscolher={() => setRecorrente(false)}
                  desativado={acao.ocupado}
                  titulo="Só 30 dias"
                  texto="Paga uma vez e desliga sozinho."
                  preco={`${textoPreco} uma vez`}
                  guia="adicional-30-dias"
                />
              </div>
            ),
          },
          { titulo: 'Forma de pagamento', conteudo: <FormaPagamento /> },
        ]}
        resumo={{
          nome: item.nome,
          icone: Puzzle,
          linhas: [
            {
              nome: item.nome,
              detalhe: recorrente ? 'Junto da mensalidade do bot' : 'Só por 30 dias',
              valor: preco ?? '…',
            },
          ],
          total: preco,
          informacao: recorrente
            ? 'Fica ligado enquanto o bot estiver pago e entra na próxima renovação.'
            : `Vale até ${data(somarDias(new Date(), DIAS_MENSAL))} e desliga sozinho.`,
        }}
        rotuloPagar={preco === null ? 'Gerar PIX' : `Gerar PIX de ${dinheiro(preco)}`}
        aoPagar={pagar}
        ocupado={acao.ocupado}
        pronto={preco !== null}
        erro={acao.erro}
        pedido={pedido}
        status={status}
        validade={validade}
        aoGerarOutro={gerarOutro}
        pago={{
          titulo: 'Adicional liberado',
          texto: `${item.nome} já está ligado neste bot.`,
          botao: {
            rotulo: 'Voltar pro bot',
            acao: () => {
              invalidarConsulta(consultaAssinaturas);
              aoPagar();
              aoFechar();
            },
          },
        }}
      />
    );
  }

  return (
    <Dialogo titulo="Comprar adicional" aoFechar={aoFechar} classe="dialogo-largo dialogo-cobranca">
      {corpo}
    </Dialogo>
  );
}
