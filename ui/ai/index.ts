// What other folders use from the AI assistant: the chat screen the route table
// mounts, and the openers of the AI settings and plans.
export { TelaIa } from './chat/TelaIa';
export { abrirConfigIa, abrirPlanosIa, type PedidoConfigIa } from './abrir';
// The store AI's row on the automations page (through the page table's slot).
export { telaIaNaLoja } from './loja';
// The AI plans page, the chat's plan badge and a bot's "Plano e uso" tab.
export { TelaPlanosIa, SeloPlano } from './planos';
