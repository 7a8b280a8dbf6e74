/** The text a screen shows for a failure: an Error's message, else the value as text. */
export function mensagemDeErro(erro: unknown): string {
  if (erro instanceof Error) return erro.message;
  if (typeof erro === 'object' && erro !== null && 'message' in erro) {
    if (typeof erro.message === 'string') return erro.message;
  }
  return String(erro);
}
