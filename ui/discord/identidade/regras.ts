/**
 * Pure rules of the bot's identity screens: the token shape, the bot status pill,
 * Discord ids, the image check before upload, the status write-back decision,
 * people records and the slash-command switch list.
 */
import type { TomPilula } from '../../kit';
import { membros, texto as textoOuNada } from '../../kit/json';

const lista = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const texto = (v: unknown): string => textoOuNada(v) ?? '';

/** Three dot-separated parts of 20–40, 5–10 and 25–60 letters, digits, "_" or "-". */
const FORMA_TOKEN = /^[A-Za-z0-9_-]{20,40}\.[A-Za-z0-9_-]{5,10}\.[A-Za-z0-9_-]{25,60}$/;

/** Whether a pasted text has the shape of a Discord bot token (after trimming, ≥ 50). */
export function tokenValido(bruto: string): boolean {
  const t = bruto.trim();
  return t.length >= 50 && FORMA_TOKEN.test(t);
}

const STATUS_BOT: Readonly<Record<string, [string, TomPilula]>> = {
  online: ['Recebendo eventos', 'ok'],
  provisionando: ['Ligando', 'atencao'],
  aguardando_convite: ['Aguardando convite', 'atencao'],
  offline: ['Bot desligado', 'neutro'],
  suspenso: ['Suspenso', 'alerta'],
};

/** The status pill of `guild.bot_status`: a known value's text and tone, else verbatim, else "—". */
export function pilulaStatus(status: unknown): { texto: string; tom: TomPilula } {
  if (typeof status !== 'string' || status === '') return { texto: '—', tom: 'neutro' };
  const conhecido = Object.hasOwn(STATUS_BOT, status) ? STATUS_BOT[status] : undefined;
  return conhecido ? { texto: conhecido[0], tom: conhecido[1] } : { texto: status, tom: 'neutro' };
}

/** Keeps digits only, at most `maximo`. */
export function soDigitos(t: string, maximo = 20): string {
  return t.replace(/\D/g, '').slice(0, maximo);
}

/** A Discord user id: 17 to 20 digits. */
export function idDiscordValido(t: string): boolean {
  return /^\d{17,20}$/.test(t);
}

/** The image limit: 2 × 1024 × 1024 bytes. */
export const IMAGEM_MAXIMA = 2 * 1024 * 1024;
const TIPOS_IMAGEM = ['image/png', 'image/jpeg', 'image/webp'];

/** Why a chosen file cannot be sent, or null when it can. */
export function problemaDaImagem(arquivo: { type: string; size: number }): string | null {
  if (!TIPOS_IMAGEM.includes(arquivo.type)) return 'Use PNG, JPEG ou WEBP.';
  if (arquivo.size > IMAGEM_MAXIMA) return 'Imagem acima de 2 MB — diminua e tente de novo.';
  return null;
}

/**
 * The status to write back, or undefined when it did not change. Blank means no
 * custom status (null); the stored value is compared the same way.
 */
export function mudancaDeStatus(guardado: unknown, digitado: string): string | null | undefined {
  const novo = digitado.trim() === '' ? null : digitado.trim();
  const antes = typeof guardado === 'string' && guardado.trim() !== '' ? guardado.trim() : null;
  return novo === antes ? undefined : novo;
}

export interface Pessoa {
  id: string;
  discord_id: string;
  username: string | null;
  avatar_url: string | null;
}

/** One person of a people answer (`persons` or the record itself), or null. */
export function lerPessoa(v: unknown): Pessoa | null {
  const p = membros(v);
  const id = texto(p.id);
  const discordId = texto(p.discord_id);
  if (id === '' && discordId === '') return null;
  const nome = texto(p.username);
  const avatar = texto(p.avatar_url);
  return {
    id: id === '' ? discordId : id,
    discord_id: discordId,
    username: nome === '' ? null : nome,
    avatar_url: /^https:\/\//i.test(avatar) ? avatar : null,
  };
}

/** The people of GET …/confianca or …/moderadores. */
export function lerPessoas(v: unknown): Pessoa[] {
  const fonte = Array.isArray(v) ? v : membros(v).persons;
  return lista(fonte)
    .map(lerPessoa)
    .filter((p): p is Pessoa => p !== null);
}

export interface Comando {
  nome: string;
  descricao: string;
  admin: boolean;
}
export interface GrupoComandos {
  grupo: string;
  comandos: Comando[];
}
export interface ListaComandos {
  grupos: GrupoComandos[];
  desativados: string[];
}

/** GET …/comandos, in the service's order; malformed entries dropped. */
export function lerComandos(v: unknown): ListaComandos {
  const r = membros(v);
  const grupos = lista(r.grupos).map((g) => {
    const m = membros(g);
    return {
      grupo: texto(m.grupo),
      comandos: lista(m.comandos)
        .map((c) => {
          const k = membros(c);
          return { nome: texto(k.nome), descricao: texto(k.descricao), admin: k.admin === true };
        })
        .filter((c) => c.nome !== ''),
    };
  });
  const desativados = lista(r.desativados).filter((x): x is string => typeof x === 'string');
  return { grupos, desativados };
}

/** `{ligados, total}`: total over all groups, minus the names switched off. */
export function contagem(l: ListaComandos): { ligados: number; total: number } {
  const nomes = l.grupos.flatMap((g) => g.comandos.map((c) => c.nome));
  const desligados = nomes.filter((n) => l.desativados.includes(n)).length;
  return { ligados: nomes.length - desligados, total: nomes.length };
}

/** The new `desativados`: the name removed (others keep their order), or appended. */
export function alternarComando(desativados: readonly string[], nome: string): string[] {
  return desativados.includes(nome)
    ? desativados.filter((n) => n !== nome)
    : [...desativados, nome];
}
