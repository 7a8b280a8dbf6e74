// What other folders use from the Robux store: the health read the bot frame marks pages with.
export { consultaSaudeRobux, PERIODO_SAUDE_MS } from './consultas';
