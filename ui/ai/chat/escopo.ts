/**
 * Who a question talks about: the bots the chat offers, their product type, and
 * the scope a question names by itself.
 */
import {
  nomeDoBot,
  sistemasDe,
  soVerificacao,
  tiposDoBot,
  type RegistroAssinatura,
} from '../../core';

/** `todos` (every bot together) or a subscription id. */
export type Escopo = string;
export const TODOS = 'todos';

/** The owner's listed bots that are not verification-only. */
export function botsDaIa(listadas: readonly RegistroAssinatura[]): RegistroAssinatura[] {
  return listadas.filter((a) => !soVerificacao(tiposDoBot(a)));
}

/** A bot is connected unless its AI is explicitly off. */
export function conectado(a: RegistroAssinatura): boolean {
  return a.bot?.ia_enabled !== false;
}

export function tipoProduto(a: RegistroAssinatura): string {
  const s = sistemasDe(a);
  if (s.includes('sis-robux')) return 'Kora Delivery';
  if (s.includes('sis-vendas')) return 'Kora Market';
  if (s.includes('sis-tickets')) return 'Tickets';
  return 'Bot';
}

/** Accents off, lower case, every run of other characters one blank, a blank at both ends. */
export function normalizarPergunta(texto: string): string {
  const base = texto
    .normalize('NFD')
    .replace(/\p{M}/gu, '')
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();
  return ` ${base} `;
}

const FRASES_TODOS = [
  'todas as lojas',
  'todos os bots',
  'todas as minhas lojas',
  'todos os meus bots',
  'em geral',
  'no geral',
  'a loja inteira',
];

const PRIMEIRAS_EXCLUIDAS = new Set(['bot', 'loja', 'kora', 'store', 'shop']);

function contemPalavras(pergunta: string, trecho: string): boolean {
  const t = trecho.trim();
  return t !== '' && pergunta.includes(` ${t} `);
}

function botCasa(pergunta: string, a: RegistroAssinatura): boolean {
  const nome = normalizarPergunta(nomeDoBot(a)).trim();
  if (contemPalavras(pergunta, nome)) return true;
  const primeira = nome.split(' ')[0] ?? '';
  const letras = primeira.match(/\p{L}/gu)?.length ?? 0;
  return letras >= 4 && !PRIMEIRAS_EXCLUIDAS.has(primeira) && contemPalavras(pergunta, primeira);
}

/**
 * The scope a question names, or null: `todos` for one of the all-bots phrases
 * (only with more than one connected bot), else the one connected bot it names.
 */
export function detectarEscopo(
  pergunta: string,
  bots: readonly RegistroAssinatura[],
): Escopo | null {
  const p = normalizarPergunta(pergunta);
  const ligados = bots.filter(conectado);
  if (FRASES_TODOS.some((f) => contemPalavras(p, f))) return ligados.length > 1 ? TODOS : null;
  const casados = ligados.filter((a) => botCasa(p, a));
  return casados.length === 1 ? (casados[0]?.assinatura.id ?? null) : null;
}
