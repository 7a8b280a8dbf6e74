// What other folders use from the Discord message editor: the model and its
// rules, the editing components, the previews and the server pickers.
import './mensagem.css';

export {
  COR_PADRAO,
  COR_PADRAO_EMBED,
  FORMATO_PADRAO,
  LIMITES_CARTAO_PRODUTO,
  LIMITES_MENSAGEM_LIVRE,
  LIMITES_PAINEL,
  ROTULOS_BLOCO,
  ROTULOS_PARTE,
  ehEnderecoHttps,
  ehParte,
  lerBlocos,
  lerItensCartao,
  moverItem,
  novoBloco,
  novoBotao,
  normalizarBlocos,
  semPartes,
  validarBlocos,
  type Bloco,
  type BotaoBloco,
  type EstiloBotao,
  type FormatoMensagem,
  type ItemCartao,
  type Limites,
  type ParteLayout,
  type TipoBloco,
  type TipoParte,
} from './modelo';
export {
  EMOJIS_COMUNS,
  MARCAS,
  lerEmoji,
  tokenCustom,
  tokenMarca,
  trocarPorMarcas,
  type Emoji,
} from './emoji';
export { analisar, analisarInline, type Inline, type Linha } from './markdown';
export {
  FERRAMENTAS,
  aplicarFerramenta,
  inserirNoCursor,
  type Edicao,
  type Ferramenta,
  type Selecao,
} from './ferramentas';
export { canalDeTexto, corDoCargo, type Canal, type Cargo, type EmojiServidor } from './servidor';
export { consultaCanais, consultaCargos } from './consultas';
export { TextoDiscord, InlineDiscord } from './Markdown';
export { EmojiVisual } from './EmojiVisual';
export { CampoTexto } from './CampoTexto';
export { CampoLinhaEmoji } from './CampoLinhaEmoji';
export { SeletorEmoji } from './SeletorEmoji';
export { CampoImagem } from './CampoImagem';
export { CampoCor, corValida } from './CampoCor';
export { EscolhaFormato, type ContextoFormato, type Formato } from './EscolhaFormato';
export { EditorBlocos } from './EditorBlocos';
export {
  Blocos as BlocosPrevia,
  Botao as BotaoDiscord,
  imagemSegura,
  PreviaFormulario,
  PreviaMensagem,
  type BotaoPrevia,
  type CampoEmbed,
  type CampoFormulario,
  type CartaoPrevia,
  type EmbedPrevia,
  type OpcaoPrevia,
  type PropsPrevia,
} from './Previa';
export { SeletorCanal, nomeCanal, useCanais, type TipoCanal } from './SeletorCanal';
export { AdicionarCargo, SeletorCargo } from './Cargos';
export { BotaoPublicar } from './BotaoPublicar';
export { useArrastePonteiro, type PropsAlca } from './useArrastePonteiro';
