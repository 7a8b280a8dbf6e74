/**
 * Host events for features: they listen here and never reach the bridge
 * themselves, so the bridge stays the shell's business.
 */
import { listen } from './ponte';

/** Subscribes to a host event; returns the operation that unsubscribes. */
export function ouvirHost<T = unknown>(evento: string, aoChegar: (payload: T) => void): () => void {
  return listen<T>(evento, aoChegar);
}
