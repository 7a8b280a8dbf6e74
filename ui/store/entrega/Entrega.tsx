import { useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Carregando,
  FalhaCarregar,
  LinhaStatus,
  Secao,
  Segmentos,
  useAcao,
} from '../../kit';
import { consultaPaineisLoja } from '../consultas';
import { consultaRegrasPainel } from '../paineis/consultas';
import { mudarRegras } from '../paineis/escritas';
import { nomeDoPainel, type PainelLoja } from '../paineis/modelo';
import '../carrinho/carrinho.css';

type PosPagamento = 'dm' | 'atendimento';

const OPCOES: readonly { valor: PosPagamento; rotulo: string }[] = [
  { valor: 'dm', rotulo: 'Bot entrega no privado' },
  { valor: 'atendimento', rotulo: 'Equipe atende no carrinho' },
];

const SUCESSO: Record<PosPagamento, string> = {
  dm: 'Entrega automática no privado.',
  atendimento: 'O carrinho vira atendimento com a equipe.',
};

/** Page "Entrega": where delivery is set, and what each store panel does once the PIX lands. */
export function Entrega({ assinatura: registro, abrirPagina }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const paineis = useConsulta(consultaPaineisLoja, [assinatura], { fresco: 0 });
  const lista = paineis.dados;
  const varios = (lista?.length ?? 0) > 1;
  return (
    <div class="pagina entrega-loja">
      <Cabecalho titulo="Entrega" descricao="Como o item chega pra quem pagou." />
      <Secao rotulo="Produtos">
        <div class="campo-linha">
          <div class="campo-cabeca">
            <span class="campo-rotulo">O jeito de entregar é de cada produto</span>
          </div>
          <p class="campo-dica">Automática, por cargo ou manual.</p>
          <button type="button" class="botao botao-texto" onClick={() => abrirPagina('produtos')}>
            Abrir produtos →
          </button>
        </div>
      </Secao>
      {lista === undefined ? (
        paineis.erro ? (
          <FalhaCarregar aoTentar={() => void paineis.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : (
        lista.map((p) => (
          <PosPagamentoPainel key={p.id} assinatura={assinatura} painel={p} varios={varios} />
        ))
      )}
    </div>
  );
}

function PosPagamentoPainel({
  assinatura,
  painel,
  varios,
}: {
  assinatura: string;
  painel: PainelLoja;
  varios: boolean;
}) {
  const lido = useConsulta(consultaRegrasPainel, [assinatura, painel.id]);
  const acao = useAcao();
  const leitura = lido.dados;
  const atual: PosPagamento =
    leitura?.regras.pos_pagamento === 'atendimento' ? 'atendimento' : 'dm';
  const escolher = (v: PosPagamento) => {
    // The choice in force writes nothing.
    if (!leitura || v === atual) return;
    void acao.rodar(
      () => mudarRegras(assinatura, painel.id, leitura.version, { pos_pagamento: v }),
      SUCESSO[v],
    );
  };
  return (
    <Secao
      rotulo={`Depois que o PIX cai${varios ? ` · painel ${nomeDoPainel(painel)}` : ''}`}
      descricao={varios ? 'Cada painel tem o dele.' : undefined}
      guia={`entrega-painel-${painel.id}`}
    >
      {leitura ? (
        <>
          <div class="entrega-segmentos">
            <Segmentos
              rotulo={`Depois que o PIX cai · painel ${nomeDoPainel(painel)}`}
              opcoes={OPCOES}
              valor={atual}
              aoEscolher={escolher}
            />
          </div>
          <p class="campo-dica">
            {atual === 'atendimento'
              ? 'Todo carrinho pago vira atendimento, seja qual for o produto.'
              : 'Cada produto entrega do jeito escolhido nele (no privado, cargo ou ticket).'}
          </p>
        </>
      ) : null}
      <LinhaStatus erro={acao.erro ?? lido.erro} sucesso={acao.sucesso} />
    </Secao>
  );
}
