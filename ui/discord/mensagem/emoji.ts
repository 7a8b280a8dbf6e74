/**
 * Emoji values of the message model: parsing a stored value, the product's brand
 * icon tokens, the Unicode → brand swap for default texts, the common emoji list
 * and the image address of a custom Discord emoji.
 */

export type Emoji =
  | { tipo: 'nenhum' }
  | { tipo: 'unicode'; texto: string }
  | { tipo: 'custom'; nome: string; id: string; animado: boolean }
  | { tipo: 'marca'; nome: string; arquivo: string };

/** The whole trimmed value against the token form (custom id or brand). */
export const TOKEN_EMOJI = /^<(a?):([\w~]{1,32}):(\d{15,25}|marca)>$/;

/** Short brand name → image file name, in the product's order. */
export const MARCAS: Readonly<Record<string, string>> = {
  avancar: 'seta_direita_linha',
  voltar: 'seta_esquerda_linha',
  check: 'check_linha',
  cancelar: 'cancelar_linha',
  aprovado: 'aprovado_cheio',
  recusado: 'recusado_cheio',
  carrinho: 'carrinho_linha',
  robux: 'robux_dourado_cheio',
  gamepass: 'gamepass_linha',
  presente: 'presente_linha',
  cupom: 'cupom_linha',
  pix: 'pix_linha',
  entregue: 'entrega_linha',
  entregador: 'entregador_linha',
  alerta: 'alerta_linha',
  info: 'info_linha',
  pagamento: 'pagamento_linha',
  estrela: 'estrela_linha',
  bot: 'bot_linha',
  floco: 'floco_linha',
  coroa: 'coroa_linha',
  cadeado: 'cadeado_linha',
  perfil: 'membro_linha',
  config: 'config_linha',
  notificacao: 'notificacao_linha',
  loading: 'carregando_animado',
  relogio: 'relogio_linha',
  ajuda: 'ajuda_linha',
  remover: 'remover_linha',
  lapis: 'lapis_linha',
  dado: 'dado_linha',
  loja: 'loja_linha',
  estoque: 'estoque_linha',
  sucesso: 'sucesso_linha',
  ticket: 'ticket_linha',
  festa: 'confetes_cheio',
  log: 'log_linha',
};

/** Whether a file name is one of the brand icons. */
export function ehArquivoMarca(arquivo: string): boolean {
  return Object.values(MARCAS).includes(arquivo);
}

/** The brand token of a short name (`avancar` → `<:seta_direita_linha:marca>`); "" when unknown. */
export function tokenMarca(curto: string): string {
  const arquivo = Object.hasOwn(MARCAS, curto) ? MARCAS[curto] : undefined;
  return arquivo ? `<:${arquivo}:marca>` : '';
}

/** Reads an emoji value: empty, "none" and "null" (any case, blanks around) are none. */
export function lerEmoji(valor: string | null | undefined): Emoji {
  const v = (valor ?? '').trim();
  const minusculo = v.toLowerCase();
  if (v === '' || minusculo === 'none' || minusculo === 'null') return { tipo: 'nenhum' };
  const m = TOKEN_EMOJI.exec(v);
  if (!m) return { tipo: 'unicode', texto: v };
  const nome = m[2] ?? '';
  const id = m[3] ?? '';
  if (id === 'marca') return { tipo: 'marca', nome, arquivo: nome };
  return { tipo: 'custom', nome, id, animado: m[1] === 'a' };
}

/** The token a choice of a custom emoji yields. */
export function tokenCustom(nome: string, id: string, animado: boolean): string {
  return animado ? `<a:${nome}:${id}>` : `<:${nome}:${id}>`;
}

/** Discord's image address of a custom emoji, built from its digit id alone. */
export function enderecoEmoji(id: string, animado: boolean): string | null {
  if (!/^\d{15,25}$/.test(id)) return null;
  return `https://cdn.discordapp.com/emojis/${id}.${animado ? 'gif' : 'png'}?size=48`;
}

/** The "Comuns" tab, in its order. */
// prettier-ignore
export const EMOJIS_COMUNS: readonly string[] = [
  '✅', '❌', '⭐', '🔥', '💎', '💰', '💸', '🪙',
  '🛒', '🛍️', '🎁', '🎉', '🚀', '⚡', '❄️', '🧊',
  '🤖', '🎮', '🕹️', '🏆', '👑', '💳', '📦', '🔔',
  '📢', '📌', '❗', '❓', '💬', '👋', '🙏', '❤️',
  '💙', '💜', '🖤', '🤍', '✨', '🌟', '🍀', '🎯',
  '🧾', '🔒', '🔑', '⏰', '📅', '🏷️', '💯', '➡️',
  '⬅️', '⬆️', '⬇️', '🔄', '✔️', '🟢', '🔴', '🟡',
  '🔵', '⚫', '⚪', '👀', '😎', '🥶', '💪', '🎫',
];

const TROCAS: readonly (readonly [string, string])[] = [
  ['👉', 'avancar'],
  ['➡', 'avancar'],
  ['⬅', 'voltar'],
  ['✅', 'aprovado'],
  ['❌', 'recusado'],
  ['✖', 'cancelar'],
  ['🛒', 'carrinho'],
  ['🪙', 'robux'],
  ['🎮', 'gamepass'],
  ['🎁', 'presente'],
  ['🏷', 'cupom'],
  ['🎟', 'ticket'],
  ['💠', 'pix'],
  ['📦', 'entregue'],
  ['🚚', 'entregador'],
  ['⚠', 'alerta'],
  ['ℹ', 'info'],
  ['💳', 'pagamento'],
  ['⭐', 'estrela'],
  ['🤖', 'bot'],
  ['❄', 'floco'],
  ['👑', 'coroa'],
  ['🔒', 'cadeado'],
  ['👤', 'perfil'],
  ['⚙', 'config'],
  ['🔔', 'notificacao'],
  ['⏳', 'loading'],
  ['🕐', 'relogio'],
  ['❓', 'ajuda'],
  ['🗑', 'remover'],
  ['✏', 'lapis'],
  ['🎲', 'dado'],
  ['🏬', 'loja'],
  ['🎉', 'festa'],
  ['📋', 'log'],
];

function escaparRegex(s: string): string {
  return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// Built on first use (keeps the module free of start-up work).
let trocas: { mapa: Map<string, string>; regex: RegExp } | null = null;
function tabelaTrocas(): { mapa: Map<string, string>; regex: RegExp } {
  if (trocas) return trocas;
  const mapa = new Map(TROCAS);
  // Longest first so a sequence is never cut by a shorter one; an optional
  // variation selector after the emoji is swallowed.
  const regex = new RegExp(
    `(${[...mapa.keys()]
      .sort((a, b) => b.length - a.length)
      .map(escaparRegex)
      .join('|')})\\uFE0F?`,
    'gu',
  );
  trocas = { mapa, regex };
  return trocas;
}

/** Swaps the Unicode emoji of default texts for the brand icons that stand for them. */
export function trocarPorMarcas(texto: string): string {
  const { mapa, regex } = tabelaTrocas();
  return texto.replace(regex, (_t, e: string) => tokenMarca(mapa.get(e) ?? ''));
}
