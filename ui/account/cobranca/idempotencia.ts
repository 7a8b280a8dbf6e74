/**
 * The `Idempotency-Key` of a purchase: one random key per distinct choice, reused
 * only by retries of that same choice. Changing the choice, a success, or asking
 * for another PIX drops it, so a changed choice never travels under an old key
 * and a retry never makes a second order.
 */
import { useRef } from 'preact/hooks';

export const CABECALHO_IDEMPOTENCIA = 'Idempotency-Key';

function uuid(): string {
  return crypto.randomUUID();
}

export class ChaveIdempotencia {
  private escolha: string | null = null;
  private chave: string | null = null;

  constructor(private readonly gerar: () => string = uuid) {}

  /** Tells the current choice; a different one than before drops the key. */
  escolher(escolha: string): void {
    if (escolha !== this.escolha) {
      this.escolha = escolha;
      this.chave = null;
    }
  }

  /** The key for the current choice, made on its first attempt. */
  atual(): string {
    this.chave ??= this.gerar();
    return this.chave;
  }

  /** Drops the key (success, "Gerar outro PIX", "Mudar o pedido"). */
  esquecer(): void {
    this.chave = null;
  }
}

/**
 * A component's key, following `escolha` (a text naming the whole choice, such
 * as kind + period + name) on every render.
 */
export function useChaveIdempotencia(escolha: string): ChaveIdempotencia {
  const ref = useRef<ChaveIdempotencia | null>(null);
  ref.current ??= new ChaveIdempotencia();
  ref.current.escolher(escolha);
  return ref.current;
}

/** The request header carrying the key. */
export function cabecalhoIdempotencia(chave: string): Record<string, string> {
  return { [CABECALHO_IDEMPOTENCIA]: chave };
}
