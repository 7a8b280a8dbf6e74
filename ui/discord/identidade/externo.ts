/**
 * Opens a service-given address in the system browser. Only https addresses go
 * out; the host hands a new-window request to the default browser.
 */
export function abrirFora(endereco: unknown): void {
  if (typeof endereco !== 'string' || !/^https:\/\//i.test(endereco)) {
    throw new Error('O convite veio sem um endereço válido.');
  }
  window.open(endereco, '_blank', 'noopener,noreferrer');
}
