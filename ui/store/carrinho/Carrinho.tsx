import { useConsulta, type PropsPagina } from '../../core';
import { Cabecalho, Secao } from '../../kit';
import { InterruptorLoja } from '../config/InterruptorLoja';
import { consultaPaineisLoja } from '../consultas';
import { AberturaCarrinho } from './AberturaCarrinho';
import { InterruptorVendas } from './InterruptorVendas';
import { PrazoLoja } from './PrazoLoja';
import './carrinho.css';

/** Page "Carrinho": sales and help switches, where carts open, the idle-cart deadline. */
export function Carrinho({ assinatura: registro, abrirPagina }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const paineis = useConsulta(consultaPaineisLoja, [assinatura]);
  return (
    <div class="pagina carrinho-loja">
      <Cabecalho
        titulo="Carrinho"
        descricao="Onde o cliente confere o que vai comprar, muda a quantidade e junta mais produtos."
      />
      <Secao rotulo="Carrinho" guia="interruptores-carrinho">
        <InterruptorVendas assinatura={assinatura} abrirPagina={abrirPagina} />
        <InterruptorLoja assinatura={assinatura} campo="botao_duvida_ativo" />
      </Secao>
      <AberturaCarrinho assinatura={assinatura} paineis={paineis.dados?.length ?? 0} />
      <PrazoLoja assinatura={assinatura} qual="carrinho" />
    </div>
  );
}

/** The store's PIX deadline, below the payment page. */
export function PrazoPix({ assinatura }: PropsPagina) {
  return <PrazoLoja assinatura={assinatura.assinatura.id} qual="pix" />;
}

/** "Comandos públicos", in the automations page's "Comandos" section. */
export function ComandosPublicos({ assinatura }: PropsPagina) {
  return <InterruptorLoja assinatura={assinatura.assinatura.id} campo="comandos_publicos" />;
}
