/**
 * Which bot the pages on screen belong to. The bot frame provides it; anything
 * rendered outside a bot's pages (account screen, home) reads null, so controls
 * that need a subscription (emoji buttons, uploads) can leave themselves out.
 */
import { createContext } from 'preact';
import { useContext } from 'preact/hooks';

export interface BotAtual {
  /** Subscription id. */
  assinatura: string;
}

export const ContextoBot = createContext<BotAtual | null>(null);

/** The bot whose pages are on screen, or null outside them. */
export function useBotAtual(): BotAtual | null {
  return useContext(ContextoBot);
}
