import { useConsulta } from '../../core';
import { consultaConfigLoja } from '../consultas';
import { aguardandoBot, lerConfigLoja, type ConfigLoja } from './config';

/** While the bot has not applied the saved version, the record is read again this often. */
export const ESPERA_APLICACAO_MS = 5000;

/**
 * The store settings as a screen shows them: read again on opening, and polled
 * while the bot is behind so the applied-version notice goes away by itself.
 */
export function useConfigLoja(assinatura: string): {
  config: ConfigLoja | null;
  erro: string | null;
} {
  const primeiro = useConsulta(consultaConfigLoja, [assinatura], { fresco: 0 });
  const config = primeiro.dados === undefined ? null : lerConfigLoja(primeiro.dados);
  const esperando = config !== null && aguardandoBot(config);
  useConsulta(consultaConfigLoja, esperando ? [assinatura] : null, {
    intervalo: ESPERA_APLICACAO_MS,
  });
  return { config, erro: primeiro.erro };
}
