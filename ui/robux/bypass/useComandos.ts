import { useEffect, useRef } from 'preact/hooks';
import { geracao, rodarComando, vigente, type ComandoBot } from '../../core';
import { caminhoKd } from '../consultas';

/** How long each of this page's bot commands is waited for, in seconds. */
export const ESPERA_COMANDO = {
  grupo_listar: 18,
  grupo_testar_conexao: 20,
  trocar_cookie: 25,
  roblox_desconectar: 20,
} as const;

export type AcaoBypass = keyof typeof ESPERA_COMANDO;

/** Thrown when the page or the session went away while the bot worked: nothing is shown. */
export class ResultadoDescartado extends Error {
  constructor() {
    super('');
    this.name = 'ResultadoDescartado';
  }
}

/**
 * Runs this page's bot commands through the command runner. A result that lands
 * after the page was left or the session ended is dropped.
 */
export function useComandosBypass(assinatura: string) {
  const montado = useRef(true);
  useEffect(() => {
    montado.current = true;
    return () => {
      montado.current = false;
    };
  }, []);
  return async (
    acao: AcaoBypass,
    extra: Record<string, unknown> = {},
    contextoStepUp?: string,
  ): Promise<ComandoBot> => {
    const g = geracao();
    const opcoes: { segundos: number; contextoStepUp?: string } = {
      segundos: ESPERA_COMANDO[acao],
    };
    if (contextoStepUp !== undefined) opcoes.contextoStepUp = contextoStepUp;
    try {
      const r = await rodarComando(caminhoKd(assinatura, '/comandos'), { acao, ...extra }, opcoes);
      if (!montado.current || !vigente(g)) throw new ResultadoDescartado();
      return r;
    } catch (e) {
      if (!montado.current || !vigente(g)) throw new ResultadoDescartado();
      throw e;
    }
  };
}
