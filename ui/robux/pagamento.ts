/** Rules over the payment setup and the Robux settings that more than one screen needs. */
import { membros } from '../kit/json';

/** A bank "receives" when it is the active one and its credential is stored. */
function algumBancoRecebe(pagamento: unknown): boolean {
  const p = membros(pagamento);
  const ativo = p.bancoAtivo;
  if (typeof ativo !== 'string' || !Array.isArray(p.bancos)) return false;
  return p.bancos.some((b) => {
    const banco = membros(b);
    return banco.id === ativo && banco.configurado === true;
  });
}

/**
 * Nobody can pay: no bank receives and manual PIX (`pix.enabled` of the runtime
 * settings) is off. Null until both reads are known: an unknown setup is never
 * reported as broken.
 */
export function ninguemConseguePagar(pagamento: unknown, runtime: unknown): boolean | null {
  if (pagamento === undefined || pagamento === null || runtime === undefined || runtime === null)
    return null;
  return !algumBancoRecebe(pagamento) && membros(membros(runtime).pix).enabled !== true;
}

/** Both Robux and Game Pass sales are paused (the store is closed). */
export function lojaPausada(settings: unknown): boolean {
  const s = membros(settings);
  return s.pausaRobux === true && s.pausaGamepass === true;
}
