/** Step-up confirmation: purpose texts and the context digest bound to the code. */

export const TEXTO_CANCELADA = 'Ação cancelada — nada foi feito.';
export const TEXTO_SUBSTITUIDA = 'Outra confirmação foi aberta.';

const PROPOSITOS: Readonly<Record<string, string>> = {
  'roblox:trocar_cookie': 'conectar ou trocar a conta Roblox',
  'roblox:corrigir_rota': 'tirar o pedido da fila de payout e voltar pro Game Pass',
  'roblox:desconectar': 'desconectar a conta Roblox e apagar os segredos',
  'conta:revogar_sessoes': 'derrubar as outras sessões da sua conta',
  'runtime:rotacionar_token': 'trocar a credencial privada do bot',
  'pedido:reembolsar': 'reembolsar o pedido e devolver o dinheiro ao cliente',
  'roblox:grupo': 'mudar a entrega por grupo',
  'pagamento:destino': 'trocar pra onde vai o dinheiro das vendas (PIX, banco ou credencial)',
  'assinatura:transferir': 'transferir o bot pra outra conta',
};

/** The words that complete "Pra … , digite o código". */
export function textoDoProposito(purpose: string): string {
  return Object.hasOwn(PROPOSITOS, purpose) ? (PROPOSITOS[purpose] ?? '') : 'fazer essa ação';
}

/** Lower-case hexadecimal SHA-256 of the UTF-8 text. */
export async function resumoDoContexto(contexto: string): Promise<string> {
  const bytes = new TextEncoder().encode(contexto);
  const resumo = await crypto.subtle.digest('SHA-256', bytes);
  return Array.from(new Uint8Array(resumo), (b) => b.toString(16).padStart(2, '0')).join('');
}

/** Keeps only digits, at most six. */
export function limparCodigo(texto: string): string {
  return texto.replace(/\D/g, '').slice(0, 6);
}
