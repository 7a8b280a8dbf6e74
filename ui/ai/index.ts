// What other folders use from the AI assistant: the chat screen the route table
// mounts, and the openers of the AI settings and plans.
export { TelaIa } from './chat/TelaIa';
export { abrirConfigIa, abrirPlanosIa, type PedidoConfigIa } from './abrir';
// The store AI's row on the automations page (through the page table's slot).
export { telaIaNaLoja } from './loja';
