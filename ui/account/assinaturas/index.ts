// Subscription rules and the shared subscriptions read, for the home screen, the
// bots list and the payment dialogs.
export * from './assinaturas';
export { PERIODO_ASSINATURAS_MS } from './consultas';
