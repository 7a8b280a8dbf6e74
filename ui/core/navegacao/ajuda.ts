/** The help dialog's questions and answers, in order. */
import { normalizar } from '../../kit/formato';

export interface Pergunta {
  pergunta: string;
  resposta: string;
}

export const PERGUNTAS: readonly Pergunta[] = [
  {
    pergunta: 'Como colo o token do bot?',
    resposta:
      'Abra o bot › Bot › Nome e credenciais › Token do bot. Pegue o token no Discord Developer Portal › seu app › Bot › Reset Token. O token fica guardado cifrado; ninguém vê depois.',
  },
  {
    pergunta: 'Como coloco o bot no meu servidor?',
    resposta:
      "Bot › Nome e credenciais › Adicionar bot ao servidor. Depois de adicionar no Discord, clique em 'Já adicionei — verificar agora' pra Kora achar o servidor.",
  },
  {
    pergunta: 'O bot está fora do ar. E agora?',
    resposta:
      "No Início do bot, o 'Precisa de você' diz o que falta: token recusado = cole de novo em Bot › Nome e credenciais; bot desligado = clique em Ligar, no alto da lateral. Se continuar, Reiniciar.",
  },
  {
    pergunta: 'Como ligo o PIX automático?',
    resposta:
      'Na seção Pagamento (no Market: Compra › Pagamento), clique no Mercado Pago, na Efí ou no PagBank, cole as credenciais, salve e deixe ele ligado. Depois clique em Testar.',
  },
  {
    pergunta: 'E o PIX manual (minha chave)?',
    resposta:
      "Na mesma página de Pagamento, linha PIX manual › Configurar. O cliente paga e você confere; em Vendas › Pedidos o botão 'PIX caiu' libera o pedido.",
  },
  {
    pergunta: 'Como publico o painel da loja?',
    resposta:
      'Robux: Mensagens › Painel de compra. Market: Compra › Painéis. Ajuste o texto, escolha o canal e clique em Publicar. Mudou depois? Atualizar no Discord.',
  },
  {
    pergunta: 'Como crio uma mensagem (regras, avisos)?',
    resposta:
      'Mensagens livres (no Robux fica em Mensagens; no Market, em Extras) › + Nova mensagem. A prévia mostra como fica no Discord. Salvar guarda o rascunho; Publicar manda pro canal.',
  },
  {
    pergunta: 'Como cadastro produtos no Market?',
    resposta:
      'Compra › Produtos › + Novo produto. Na entrega, escolha a automática e adicione o estoque: o bot manda um item no privado de cada comprador.',
  },
  {
    pergunta: 'Como dou permissão pra minha equipe?',
    resposta:
      'Discord › Cargos. Escolha o cargo do Discord e marque o que ele pode fazer. Na mesma página, + Adicionar pessoa dá acesso de admin a alguém pelo ID.',
  },
  {
    pergunta: 'Como reembolso um pedido?',
    resposta:
      'Vendas › Pedidos › abra o pedido › Reembolsar. A Kora pede o código do seu e-mail antes — é dinheiro saindo.',
  },
  {
    pergunta: 'Como conecto a conta Roblox de estoque?',
    resposta:
      'Loja › Kora Bypass › Conectar conta Roblox. Use uma conta só pra estoque. O cookie vai cifrado direto pro bot.',
  },
  {
    pergunta: 'Onde vejo o que mudou no bot?',
    resposta:
      "Rodapé da lateral do bot: 'Bot versão X'. Clique pra ver as versões e atualizar quando quiser.",
  },
  {
    pergunta: 'Como renovo o plano?',
    resposta:
      "Início do bot › selo 'Vence em…' (ou Minha conta › Pagamentos). Gera o PIX ali mesmo.",
  },
  {
    pergunta: 'Atalhos do app',
    resposta:
      'Ctrl+K: ir pra qualquer lugar · Esc: voltar · F1: esta ajuda · botão ↔ no topo: tela inteira.',
  },
];

/** Questions whose question and answer contain the query. */
export function filtrarAjuda(consulta: string): Pergunta[] {
  const q = normalizar(consulta);
  return PERGUNTAS.filter((x) => normalizar(`${x.pergunta} ${x.resposta}`).includes(q));
}
