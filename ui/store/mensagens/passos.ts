/**
 * The purchase steps: every text the bots send along a purchase, as data. Each
 * field has its key, label, maximum, whether it is a long (formatted) text and
 * the default the bot sends while nothing is stored. Parts group the steps on
 * screen: five on the store's "Mensagens" page, four under the Robux buy panel.
 */

export interface CampoPasso {
  chave: string;
  rotulo: string;
  maximo: number;
  longo: boolean;
  padrao: string;
}

export interface Passo {
  id: string;
  nome: string;
  /** Where the stored texts live: first segment a key of `mensagens`, the second one inside it. */
  rota: string;
  campos: readonly CampoPasso[];
}

export interface ParteMensagens {
  id: string;
  nome: string;
  resumo: string;
  passos: readonly string[];
}

const c = (chave: string, rotulo: string, maximo: number, padrao: string): CampoPasso => ({
  chave,
  rotulo,
  maximo,
  longo: false,
  padrao,
});
const l = (chave: string, rotulo: string, maximo: number, padrao: string): CampoPasso => ({
  chave,
  rotulo,
  maximo,
  longo: true,
  padrao,
});

const NOTA_TERMOS = 'Leia com atenção — aceitar é obrigatório pra continuar.';
const SAUDACAO = '👉 {cliente}, seja muito bem recebido ao seu carrinho de compras!';

const p = (id: string, nome: string, rota: string, campos: CampoPasso[]): Passo => ({
  id,
  nome,
  rota,
  campos,
});

export const PASSOS: readonly Passo[] = [
  p('rbx_boasvindas', 'Boas-vindas do carrinho', 'robux/rbx_boasvindas', [
    l('saudacao', 'Saudação', 300, SAUDACAO),
    l(
      'instrucoes',
      'Instruções',
      500,
      'Clique em **Iniciar compra**, diga seu nick do Roblox e quantos Robux quer. O resto a gente faz por você. 🪙',
    ),
    c('iniciarTexto', 'Botão: Iniciar compra', 40, 'Iniciar compra'),
    c('cancelarTexto', 'Botão: Cancelar compra', 40, 'Cancelar compra'),
  ]),
  p('rbx_modal', 'Comprar Robux (janela)', 'robux/rbx_modal', [
    c('tituloModal', 'Título da janela', 45, 'Comprar Robux'),
    c('labelNick', 'Rótulo · nick', 45, 'Seu nick no Roblox'),
    c('placeholderNick', 'Dica · nick', 100, 'Ex.: rezuviri'),
    c('labelQtd', 'Rótulo · quantidade', 45, 'Quantos Robux?'),
    c('placeholderQtd', 'Dica · quantidade', 100, 'Ex.: 1000'),
  ]),
  p('rbx_perfil', 'Confirmar perfil', 'robux/rbx_perfil', [
    l(
      'intro',
      'Frase de introdução',
      200,
      'Esse é o seu perfil, **{nick}**? Confira antes de seguir. 👤',
    ),
    c('confirmarTexto', 'Botão: Confirmar', 40, 'Sou eu, confirmar'),
    c('editarTexto', 'Botão: Editar', 40, 'Editar'),
    c('cancelarTexto', 'Botão: Cancelar', 40, 'Cancelar'),
  ]),
  p('rbx_revisao', 'Revisar pedido', 'robux/rbx_revisao', [
    c('titulo', 'Título', 100, 'Confira seu pedido'),
    c('subtitulo', 'Subtítulo', 100, 'Tá tudo certo? Depois é só pagar.'),
    c('pagarTexto', 'Botão: Ir pro pagamento', 40, 'Ir pro pagamento'),
    c('trocarTexto', 'Botão: Trocar informações', 40, 'Trocar informações'),
    c('cancelarTexto', 'Botão: Cancelar', 40, 'Cancelar'),
    c('clienteTexto', 'Rótulo · Cliente', 40, 'Cliente'),
    c('pedidoTexto', 'Rótulo · Pedido', 40, 'Pedido'),
  ]),
  p('rbx_termos', 'Termos de compra', 'robux/rbx_termos', [
    c('tituloTexto', 'Título do cartão', 200, 'Termos de compra'),
    l('notaTexto', 'Aviso abaixo dos termos', 600, NOTA_TERMOS),
    c('aceitarTexto', 'Botão: Aceitar', 40, 'Aceitar e continuar'),
    c('voltarTexto', 'Botão: Voltar', 40, 'Voltar'),
  ]),
  p('rbx_pagamento', 'Pagamento PIX', 'robux/rbx_pagamento', [
    l(
      'aviso',
      'Texto de instruções',
      400,
      'Pague o PIX abaixo pelo app do seu banco. Assim que cair, a gente segue sozinho. 💸',
    ),
    c('statusTexto', 'Etiqueta de status', 300, 'Aguardando pagamento…'),
    c('copiaColaTexto', 'Botão: Copia e Cola', 40, 'Copia e Cola'),
    c('valorTexto', 'Rótulo · Valor', 40, 'Valor'),
    c('qtdTexto', 'Rótulo · Quantidade adquirida', 40, 'Quantidade adquirida'),
  ]),
  p('rbx_criar', 'Criar gamepass', 'robux/rbx_criar', [
    c('titulo', 'Título', 100, 'Crie sua gamepass'),
    l(
      'instrucoes',
      'Instruções',
      500,
      'Crie uma gamepass com o valor de **{robux}** Robux e clique em **Já criei**. A gente compra e você recebe. 🎮',
    ),
    c('jaCrieiTexto', 'Botão: Já criei', 40, 'Já criei'),
    c('comoCriarTexto', 'Botão: Como criar', 40, 'Como criar'),
    c('naoEncontradaTexto', 'Etiqueta · Gamepass não encontrada', 40, 'Gamepass não encontrada'),
  ]),
  p('rbx_concluida', 'Compra concluída', 'robux/rbx_concluida', [
    c('titulo', 'Título', 100, 'Compra concluída! 🎉'),
    l(
      'mensagem',
      'Mensagem',
      400,
      'Prontinho, {cliente}! Seus **{robux}** Robux estão a caminho. Obrigado pela confiança!',
    ),
    c('fecharTexto', 'Botão: Fechar ticket', 40, 'Fechar ticket'),
  ]),
  p('rbx_dm_entregue', 'DM · Compra entregue', 'robux/rbx_dm_entregue', [
    c('titulo', 'Título', 100, 'Compra entregue'),
    l(
      'dica',
      'Aviso do comprovante',
      300,
      'Guarde essa mensagem: ela é o comprovante da sua compra.',
    ),
    l('agradecimento', 'Mensagem final', 200, 'Obrigado por comprar com a gente! 💙'),
    c('produtoTexto', 'Rótulo · Produto', 40, 'Produto'),
    c('perfilTexto', 'Rótulo · Entregue no perfil', 40, 'Entregue no perfil'),
    c('valorTexto', 'Rótulo · Valor pago', 40, 'Valor pago'),
  ]),
  p('gp_boasvindas', 'Boas-vindas do carrinho', 'gamepass/gp_boasvindas', [
    l('saudacao', 'Saudação', 300, SAUDACAO),
    l(
      'instrucoes',
      'Instruções',
      500,
      'Clique em **Iniciar compra**, escolha o jogo e os passes que quer. A gente entrega no seu perfil. 🎮',
    ),
    c('iniciarTexto', 'Botão: Iniciar compra', 40, 'Iniciar compra'),
    c('cancelarTexto', 'Botão: Cancelar compra', 40, 'Cancelar compra'),
  ]),
  p('gp_jogo', 'Escolher jogo', 'gamepass/gp_jogo', [
    c('titulo', 'Título', 100, 'Escolha o jogo'),
    l('instrucoes', 'Instruções', 500, 'Escolha no menu o jogo dos passes que você quer.'),
    c('placeholderSelect', 'Texto do menu', 100, 'Escolha um jogo'),
    c('naoAcheiTexto', 'Botão: Não vejo meu jogo', 40, 'Não vejo meu jogo'),
    c('fecharTexto', 'Botão: Fechar carrinho', 40, 'Fechar carrinho'),
  ]),
  p('gp_produtos', 'Escolher produtos', 'gamepass/gp_produtos', [
    l('cabecalho', 'Texto acima do menu', 200, 'Escolha os passes que vão pro seu carrinho.'),
    c('placeholderSelect', 'Texto do menu', 100, 'Escolha os passes'),
    c('voltarTexto', 'Botão: Voltar', 40, 'Voltar'),
    c('cupomTexto', 'Botão: Adicionar cupom', 40, 'Adicionar cupom'),
    c('carrinhoTexto', 'Botão: Ir para o carrinho', 40, 'Ir para o carrinho'),
  ]),
  p('gp_carrinho', 'Carrinho', 'gamepass/gp_carrinho', [
    c('continuarTexto', 'Botão: Continuar comprando', 40, 'Continuar comprando'),
    c('cupomTexto', 'Botão: Adicionar cupom', 40, 'Adicionar cupom'),
    c('pagarTexto', 'Botão: Ir para o pagamento', 40, 'Ir para o pagamento'),
    c('esvaziarTexto', 'Botão: Esvaziar carrinho', 40, 'Esvaziar carrinho'),
  ]),
  p('gp_perfil', 'Perfil de entrega', 'gamepass/gp_perfil', [
    l('intro', 'Frase de introdução', 200, 'A entrega vai pro perfil **{nick}**. Confere? 👤'),
    c('confirmarTexto', 'Botão: Confirmar', 40, 'Confirmar'),
    c('trocarTexto', 'Botão: Trocar nick', 40, 'Trocar nick'),
    c('fecharTexto', 'Botão: Fechar carrinho', 40, 'Fechar carrinho'),
  ]),
  p('gp_pagamento', 'Pagamento PIX', 'gamepass/gp_pagamento', [
    l(
      'aviso',
      'Texto de instruções',
      400,
      'Pague o PIX abaixo pelo app do seu banco. Assim que cair, seu pedido entra na fila. 💸',
    ),
    c('statusTexto', 'Etiqueta de status', 300, 'Aguardando pagamento…'),
    c('copiaColaTexto', 'Botão: Copia e Cola', 40, 'Copia e Cola'),
  ]),
  p('gp_aprovado', 'Pagamento aprovado (fila)', 'gamepass/gp_aprovado', [
    c('titulo', 'Título', 100, 'Pagamento aprovado! ✅'),
    l(
      'mensagem',
      'Mensagem',
      400,
      'Seu pedido **#{numero}** entrou na fila. A equipe entrega e te avisa aqui.',
    ),
  ]),
  p('gp_entrega', 'Entrega da equipe', 'gamepass/gp_entrega', [
    c('titulo', 'Título', 100, 'Pedido #{numero} pra entregar'),
    c('entregueTexto', 'Botão: Marcar entregue', 40, 'Marcar entregue'),
  ]),
  p('gp_dm_entregue', 'DM · Compra entregue', 'gamepass/gp_dm_entregue', [
    c('titulo', 'Título', 100, 'Compra entregue'),
    l(
      'dica',
      'Aviso do comprovante',
      300,
      'Guarde essa mensagem: ela é o comprovante da sua compra.',
    ),
    l('agradecimento', 'Mensagem final', 200, 'Obrigado por comprar com a gente! 💙'),
    c('jogoTexto', 'Rótulo · Jogo', 40, 'Jogo'),
    c('perfilTexto', 'Rótulo · Entregue no perfil', 40, 'Entregue no perfil'),
    c('valorTexto', 'Rótulo · Valor pago', 40, 'Valor pago'),
  ]),
  p('vitrine', 'Painel da loja', 'vitrine', [
    c('chamadaTexto', 'Chamada acima do menu', 200, 'Escolha um produto no menu abaixo. 🛒'),
    c(
      'vazioTexto',
      'Quando não há produto',
      200,
      'Nenhum produto à venda agora. Volte daqui a pouco!',
    ),
    c('menuVazioPlaceholder', 'Texto dentro do menu vazio', 200, 'Nada por aqui ainda'),
    c('duvidaTexto', 'Abertura da resposta', 200, 'Ficou com dúvida? A gente ajuda. ❓'),
    c('duvidaEquipeTexto', 'Quando existe equipe de vendas', 200, 'Chame a equipe: {equipe}'),
    c(
      'duvidaSemEquipeTexto',
      'Quando não há equipe configurada',
      200,
      'Abra um ticket que alguém da loja te responde.',
    ),
    c('duvidaSugestoesTexto', 'Linha do canal de sugestões', 200, 'Sugestões e feedback: {canal}'),
  ]),
  p('abertura', 'Carrinho aberto', 'abertura', [
    c('tituloTexto', 'Título do aviso', 200, 'Carrinho aberto! 🛒'),
    c(
      'prontoTexto',
      'Aviso de carrinho pronto',
      200,
      'Seu carrinho está pronto: {canal}. Clique no botão abaixo pra ir até ele.',
    ),
    c('botaoLabel', 'Texto do botão', 80, 'Ir pro carrinho'),
  ]),
  p('carrinho', 'Carrinho', 'carrinho', [
    c('tituloTexto', 'Título do cartão', 200, 'Carrinho de {comprador}'),
    l(
      'dicasTexto',
      'Explicação dos botões',
      1000,
      'Use os botões abaixo pra mudar a quantidade, pôr um cupom ou seguir pro pagamento.',
    ),
    c('compradorRotulo', 'Rótulo “Comprador”', 200, 'Comprador'),
    c('produtoRotulo', 'Rótulo “Produto”', 200, 'Produto'),
    c(
      'vazioTexto',
      'Quando o carrinho está vazio',
      200,
      'Seu carrinho está vazio. Escolha um produto no menu.',
    ),
    c('subtotalRotulo', 'Rótulo “Subtotal”', 200, 'Subtotal'),
    c('cupomRotulo', 'Rótulo “Cupom”', 200, 'Cupom'),
    c('totalRotulo', 'Rótulo “Total”', 200, 'Total'),
    c('adicionarPlaceholder', 'Texto do menu “adicionar item”', 200, 'Adicionar outro item'),
    c(
      'expiraTexto',
      'Aviso de expiração',
      200,
      'Este carrinho expira {prazo} e o estoque volta pra loja.',
    ),
    l(
      'congeladoTexto',
      'Aviso de carrinho travado',
      1000,
      'Carrinho travado enquanto o pagamento é conferido. Espere um pouquinho. 🔒',
    ),
    c('botaoContinuarLabel', 'Texto do botão', 200, 'Continuar'),
    c('botaoQuantidadeLabel', 'Texto do botão', 200, 'Alterar quantidade'),
    c('botaoCupomLabel', 'Texto do botão', 200, 'Cupom'),
    c('botaoCancelarLabel', 'Texto do botão', 200, 'Cancelar'),
  ]),
  p('revisao', 'Revisão', 'revisao', [
    c('tituloTexto', 'Título do cartão', 200, 'Confira antes de pagar'),
    c('botaoConfirmarLabel', 'Texto do botão', 200, 'Confirmar e pagar'),
    c('botaoVoltarLabel', 'Texto do botão', 200, 'Voltar'),
  ]),
  p('termos', 'Termos de compra', 'termos', [
    c('tituloTexto', 'Título do cartão', 200, 'Termos de compra'),
    l('notaTexto', 'Aviso abaixo dos termos', 1000, NOTA_TERMOS),
    c('botaoAceitarLabel', 'Texto do botão', 200, 'Aceitar e continuar'),
    c('botaoVoltarLabel', 'Texto do botão', 200, 'Voltar'),
  ]),
  p('pagamento', 'Pagamento', 'pagamento', [
    c('tituloTexto', 'Título do cartão', 200, 'Pagamento via Pix'),
    c('compradorRotulo', 'Rótulo “Comprador”', 200, 'Comprador'),
    c('itensRotulo', 'Rótulo “Itens”', 200, 'Itens'),
    c('valorRotulo', 'Rótulo “Valor”', 200, 'Valor'),
    c('txidRotulo', 'Rótulo do ID do Pix', 200, 'ID do Pix'),
    c('expiraTexto', 'Aviso de expiração do QR', 200, 'O QR Code expira {prazo}.'),
    l(
      'notaAutomaticoTexto',
      'Aviso quando o Pix é automático',
      1000,
      'Pagou? A confirmação chega sozinha em alguns segundos.',
    ),
    l(
      'notaManualTexto',
      'Aviso quando a equipe confirma na mão',
      1000,
      'Pagou? Mande o comprovante aqui que a equipe confirma.',
    ),
    c('botaoCopiarLabel', 'Texto do botão', 200, 'Copia e Cola'),
    c('botaoAguardandoLabel', 'Texto da etiqueta', 200, 'Aguardando pagamento'),
    c('botaoConfirmarLabel', 'Texto do botão', 200, 'Confirmar pagamento'),
    c('botaoCancelarLabel', 'Texto do botão', 200, 'Cancelar'),
  ]),
  p('aprovado', 'Pagamento aprovado', 'aprovado', [
    c('tituloTexto', 'Título do cartão', 200, 'Pagamento aprovado! ✅'),
    c(
      'automaticoTexto',
      'Frase quando o provedor confirmou',
      200,
      '**{valor}** confirmado automaticamente pela **{provedor}**.',
    ),
    c(
      'manualTexto',
      'Frase quando a equipe confirmou',
      200,
      '**{valor}** confirmado por {responsavel}.',
    ),
    c('preparandoTexto', 'Frase de “preparando”', 200, 'Preparando sua entrega…'),
  ]),
  p('entrega_dm', 'Entrega no privado', 'entrega_dm', [
    c('tituloTexto', 'Título do recibo', 200, 'Compra entregue · {loja}'),
    c('valorRotulo', 'Rótulo “Valor”', 200, 'Valor'),
    c('txidRotulo', 'Rótulo do ID do Pix', 200, 'ID do Pix'),
    c('dataRotulo', 'Rótulo “Data”', 200, 'Data'),
    c('cargoTexto', 'Aviso de cargo entregue', 200, 'Você ganhou um cargo novo no servidor. 🎁'),
    l('notaTexto', 'Aviso do pé do recibo', 1000, 'Guarde essa mensagem: ela é o seu recibo.'),
    c('arquivoTexto', 'Frase antes dos arquivos', 200, 'Seus arquivos:'),
  ]),
  p('entregue', 'Entregue (canal)', 'entregue', [
    c('tituloTexto', 'Título do cartão', 200, 'Pedido entregue! ✅'),
    l(
      'corpoTexto',
      'Aviso de entrega feita',
      1000,
      'Entregamos no seu privado, {comprador}. Confere lá!',
    ),
    c('valorRotulo', 'Rótulo “Valor”', 200, 'Valor'),
    c('txidRotulo', 'Rótulo do ID do Pix', 200, 'ID do Pix'),
    l('notaTexto', 'Aviso de fechamento', 1000, 'Este canal fecha em {minutos} min.'),
  ]),
  p('retirada', 'Retirada no canal', 'retirada', [
    c('tituloTexto', 'Título do cartão', 200, 'Retire sua compra aqui'),
    l(
      'corpoTexto',
      'Explicação do que aconteceu',
      1000,
      'Não deu pra mandar no seu privado, então a entrega ficou aqui no canal.',
    ),
    c('botaoLabel', 'Texto do botão', 200, 'Retirar'),
    l(
      'pingTexto',
      'Aviso que marca o comprador',
      1000,
      '{comprador}, sua compra está esperando aqui!',
    ),
    c('conteudoTexto', 'Frase antes do conteúdo', 200, 'Sua entrega:'),
    c('arquivoTexto', 'Frase quando são arquivos', 200, 'Seus arquivos:'),
  ]),
  p('atendimento', 'Atendimento', 'atendimento', [
    c('tituloTexto', 'Título do cartão', 200, 'Entrega pela equipe'),
    l(
      'corpoTexto',
      'Explicação pro comprador',
      1000,
      'Esse produto é entregue por alguém da equipe. Já avisamos!',
    ),
    c('botaoLabel', 'Texto do botão', 200, 'Marcar como entregue'),
    l(
      'pingTexto',
      'Chamado da equipe',
      1000,
      '{equipe}, tem entrega esperando no pedido #{numero}.',
    ),
  ]),
  p('concluida', 'Atendimento concluído', 'concluida', [
    c('tituloTexto', 'Título do cartão', 200, 'Atendimento concluído'),
    l(
      'corpoTexto',
      'Frase de encerramento',
      1000,
      'Atendimento finalizado por {responsavel}. Obrigado pela compra, {comprador}! 💙',
    ),
    l('notaTexto', 'Recibo do rodapé', 1000, 'Pedido #{numero} · {valor}'),
  ]),
  p('falha_entrega', 'Falha na entrega', 'falha_entrega', [
    c('tituloTexto', 'Título do cartão', 200, 'Não deu pra entregar'),
    l(
      'corpoTexto',
      'Explicação do problema',
      1000,
      'Algo deu errado na entrega. Calma: a equipe já foi avisada.',
    ),
    l(
      'notaTexto',
      'Instrução pra equipe',
      1000,
      '{equipe}, confira o pedido #{numero} e entregue na mão.',
    ),
    c('botaoLabel', 'Texto do botão', 200, 'Chamar a equipe'),
  ]),
  p('cancelado', 'Carrinho cancelado', 'cancelado', [
    c('tituloTexto', 'Título do cartão', 200, 'Carrinho cancelado'),
    c('corpoTexto', 'Frase do motivo', 200, 'Motivo: **{motivo}**.'),
    l('notaTexto', 'Aviso do rodapé', 1000, 'Este canal fecha em {minutos} min.'),
  ]),
  p('avaliacao', 'Convite pra avaliar', 'avaliacao', [
    c('tituloTexto', 'Título do convite', 200, 'Como foi sua compra? ⭐'),
    l(
      'corpoTexto',
      'Convite',
      1000,
      '{comprador}, conta pra gente o que achou. Leva só um clique!',
    ),
    c('botaoLabel', 'Texto do botão', 200, 'Avaliar'),
  ]),
  p('tk_termos', 'Termos de atendimento', 'tk_termos', [
    c('tituloTexto', 'Título do cartão', 200, 'Termos de atendimento'),
    l('notaTexto', 'Aviso abaixo dos termos', 600, NOTA_TERMOS),
    c('aceitarTexto', 'Botão: Aceitar', 40, 'Aceitar e abrir ticket'),
    c('voltarTexto', 'Botão: Voltar', 40, 'Voltar'),
  ]),
];

export const PARTES_LOJA: readonly ParteMensagens[] = [
  {
    id: 'paineis',
    nome: 'Painéis',
    resumo:
      'A chamada em cima do menu de produtos e a resposta do botão Dúvida. Vale pra todos os painéis.',
    passos: ['vitrine'],
  },
  {
    id: 'carrinho',
    nome: 'Carrinho e pagamento',
    resumo: 'Carrinho aberto, o carrinho, a revisão, o Pix e o pagamento aprovado.',
    passos: ['abertura', 'carrinho', 'revisao', 'pagamento', 'aprovado'],
  },
  {
    id: 'termos',
    nome: 'Termos',
    resumo: 'A moldura do aceite dos termos (quando ligados).',
    passos: ['termos'],
  },
  {
    id: 'entrega',
    nome: 'Entrega',
    resumo: 'Entrega no privado, no canal, atendimento e falha.',
    passos: ['entrega_dm', 'entregue', 'retirada', 'atendimento', 'concluida', 'falha_entrega'],
  },
  {
    id: 'pos',
    nome: 'Pós-compra',
    resumo: 'Carrinho cancelado e o pedido de avaliação depois da entrega.',
    passos: ['cancelado', 'avaliacao'],
  },
];

export const PARTES_ROBUX: readonly ParteMensagens[] = [
  {
    id: 'robux-carrinho',
    nome: 'Robux · carrinho',
    resumo: 'Do clique em Comprar até o cliente revisar o pedido.',
    passos: ['rbx_boasvindas', 'rbx_modal', 'rbx_perfil', 'rbx_revisao'],
  },
  {
    id: 'robux-pagamento',
    nome: 'Robux · pagamento e entrega',
    resumo: 'O PIX, a criação do gamepass, a compra concluída e a mensagem no privado.',
    passos: ['rbx_pagamento', 'rbx_criar', 'rbx_concluida', 'rbx_dm_entregue'],
  },
  {
    id: 'gamepass-carrinho',
    nome: 'Game Pass · carrinho',
    resumo: 'Escolher o jogo e os passes, o carrinho e o perfil de entrega.',
    passos: ['gp_boasvindas', 'gp_jogo', 'gp_produtos', 'gp_carrinho', 'gp_perfil'],
  },
  {
    id: 'gamepass-pagamento',
    nome: 'Game Pass · pagamento e entrega',
    resumo: 'O PIX, a fila depois de aprovado, a entrega da equipe e a mensagem no privado.',
    passos: ['gp_pagamento', 'gp_aprovado', 'gp_entrega', 'gp_dm_entregue'],
  },
];

const porId = new Map(PASSOS.map((x) => [x.id, x]));

/** The step of an id; the tables are fixed, so an unknown id is a programming error. */
export function passo(id: string): Passo {
  const x = porId.get(id);
  if (!x) throw new Error(`passo desconhecido: ${id}`);
  return x;
}

/** The step every store shares unchanged (the Discord form asking nick and amount). */
export const PASSO_FIXO = 'rbx_modal';
