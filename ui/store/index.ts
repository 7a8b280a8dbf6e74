// What other folders use from the store: its reads and the catalogue rules the bot overview counts with.
export {
  consultaCarrinhosRecentes,
  consultaCatalogo,
  consultaConfigLoja,
  consultaHojeLoja,
  consultaPaineisLoja,
  consultaRecuperadasLoja,
  PERIODO_VENDAS_MS,
} from './consultas';
export {
  lerCatalogo,
  lerProduto,
  type Catalogo,
  type Produto,
  type UnidadeVenda,
} from './catalogo/modelo';
export {
  contarNiveis,
  estoqueDoProduto,
  nivelDoEstoque,
  type NivelEstoque,
} from './catalogo/estoque';
export { nomeDoPainel, produtosDoPainel, type PainelLoja } from './paineis/modelo';
export { textoDoPreco } from './catalogo/preco';
export {
  carrinhosVendidos,
  contarCarrinhos,
  lerCarrinhos,
  textoDosItens,
  type Carrinho,
  type ContagemCarrinhos,
} from './carrinhos';
export { lerHojeLoja, ticketMedio, type HojeLoja } from './hoje';
export { telaPaineisLoja } from './paineis';
export { gravarProdutosDoPainel, TEXTO_CATALOGO_MUDOU } from './paineis/produtosDoPainel';
export {
  AVISO_APLICACAO,
  InterruptorLoja,
  gravarConfigLoja,
  lerConfigLoja,
  TEXTO_SWITCH_CONFLITO,
  type CampoInterruptor,
} from './config';
export { telaCarrinho } from './carrinho';
export { telaEntrega } from './entrega';
export { telaPromocoes } from './promocoes';
export { telaRecuperar } from './recuperar';
export { telaProdutos } from './produtos';
export {
  telaMensagens,
  PASSOS,
  PARTES_ROBUX,
  ListaPassos,
  PassoUnico,
  PreviaPasso,
  passo,
  useTextos,
  contagemDaParte,
  type CampoTermos,
  type ParteMensagens,
  type Passo,
  type TextosCompra,
} from './mensagens';
export { telaTermos } from './termos';
