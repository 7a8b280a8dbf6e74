/**
 * Automations as the screen edits them: reading each kind's stored settings with
 * their defaults, the checks a switch-on or a save runs (first failure wins), the
 * body a save sends, the mention-control wording and the blocked-bank set rules.
 */
import { membros, numeroFinito, objeto, texto } from '../../kit';
import {
  LIMITES_PAINEL,
  lerBlocos,
  normalizarBlocos,
  validarBlocos,
  type Bloco,
} from '../mensagem/modelo';

export type TipoAutomacao = 'welcome' | 'auto_react' | 'controle_pings' | 'calculadora';

/** A stored automation; a kind without one is off with default settings. */
export interface Automacao {
  kind: TipoAutomacao;
  enabled: boolean;
  config: Record<string, unknown>;
}

const TIPOS: readonly TipoAutomacao[] = ['welcome', 'auto_react', 'controle_pings', 'calculadora'];

export function lerAutomacoes(v: unknown): Automacao[] {
  const lista = Array.isArray(v) ? v : (membros(v).itens ?? membros(v).automacoes);
  if (!Array.isArray(lista)) return [];
  return lista.flatMap((e): Automacao[] => {
    const o = objeto(e);
    const kind = o?.kind;
    if (!o || typeof kind !== 'string' || !(TIPOS as readonly string[]).includes(kind)) return [];
    return [
      { kind: kind as TipoAutomacao, enabled: o.enabled === true, config: membros(o.config) },
    ];
  });
}

const textoOuVazio = (v: unknown): string => texto(v) ?? '';
const idOuNulo = (v: unknown): string | null => {
  const t = typeof v === 'number' ? String(v) : texto(v);
  return t && t !== '' ? t : null;
};

// Welcome message.

export type FormatoBoasVindas = 'componentsv2' | 'embed' | 'texto';
export const COR_BOAS_VINDAS = '#4CC9F0';

export interface BoasVindas {
  channel_id: string | null;
  formato: FormatoBoasVindas;
  /** The plain text, or the card's main text. */
  message: string;
  titulo: string;
  descricao: string;
  /** As typed; may be invalid (the field keeps it, the well shows the default). */
  cor: string;
  blocos: Bloco[];
}

/**
 * The stored format when it names one; otherwise a record that exists predates
 * formats and was plain text, and a bot that never had one starts with the card.
 */
export function lerBoasVindas(a: Automacao | undefined): BoasVindas {
  const c = a?.config ?? {};
  const guardado = c.formato;
  const formato: FormatoBoasVindas =
    guardado === 'embed' || guardado === 'componentsv2' || guardado === 'texto'
      ? guardado
      : a
        ? 'texto'
        : 'componentsv2';
  const embed = membros(c.embed);
  const corGuardada = formato === 'embed' ? texto(embed.cor) : texto(c.cor);
  return {
    channel_id: idOuNulo(c.channel_id),
    formato,
    message: textoOuVazio(c.message),
    titulo: textoOuVazio(embed.titulo),
    descricao: textoOuVazio(embed.descricao),
    cor: corGuardada && corGuardada !== '' ? corGuardada : COR_BOAS_VINDAS,
    blocos: lerBlocos(c.blocos),
  };
}

export const corHexValida = (cor: string): boolean => /^#[0-9a-fA-F]{6}$/.test(cor);

export function validarBoasVindas(b: BoasVindas): string | null {
  if (!b.channel_id) return 'Escolha o canal das boas-vindas.';
  if (b.formato === 'texto' && b.message.trim() === '') return 'Escreva a mensagem de boas-vindas.';
  if (b.formato === 'embed' && b.titulo.trim() === '' && b.descricao.trim() === '')
    return 'O embed precisa de título ou descrição.';
  if (b.formato === 'componentsv2' && b.message.trim() === '' && b.blocos.length === 0)
    return 'O cartão precisa do texto ou de um bloco.';
  if (b.formato !== 'texto' && !corHexValida(b.cor))
    return 'A cor precisa estar no formato #RRGGBB.';
  if (b.formato === 'componentsv2')
    return validarBlocos(normalizarBlocos(b.blocos), LIMITES_PAINEL);
  return null;
}

/** The welcome settings as a save sends them: only the chosen format's parts filled. */
export function configBoasVindas(b: BoasVindas): Record<string, unknown> {
  const cor = b.cor.toUpperCase();
  return {
    channel_id: b.channel_id,
    formato: b.formato,
    message: b.message.trim(),
    embed:
      b.formato === 'embed'
        ? { titulo: b.titulo, descricao: b.descricao, cor, imagem_url: '', rodape: '' }
        : {},
    cor: b.formato === 'componentsv2' ? cor : '',
    blocos: b.formato === 'componentsv2' ? normalizarBlocos(b.blocos) : [],
  };
}

// Automatic reaction.

export interface Reacao {
  channel_id: string | null;
  emoji: string;
}

export function lerReacao(a: Automacao | undefined): Reacao {
  const c = a?.config ?? {};
  return { channel_id: idOuNulo(c.channel_id), emoji: textoOuVazio(c.emoji) };
}

export function validarReacao(r: Reacao): string | null {
  if (!r.channel_id) return 'Escolha o canal da reação.';
  if (r.emoji.trim() === '') return 'Escolha o emoji.';
  return null;
}

// Mention control.

export interface RegraPings {
  cargo_id: string;
  limite: number;
  janela_horas: number;
}

export interface Pings {
  regras: RegraPings[];
  silenciar_min: number;
  canal_log_id: string | null;
}

export const MAX_REGRAS = 20;
export const SILENCIO_PADRAO = 10;

export const JANELAS: readonly { horas: number; rotulo: string }[] = [
  { horas: 1, rotulo: '1 hora' },
  { horas: 6, rotulo: '6 horas' },
  { horas: 12, rotulo: '12 horas' },
  { horas: 24, rotulo: '24 horas' },
  { horas: 72, rotulo: '3 dias' },
  { horas: 168, rotulo: '7 dias' },
  { horas: 720, rotulo: '30 dias' },
];

export const SILENCIOS: readonly { minutos: number; rotulo: string }[] = [
  { minutos: 5, rotulo: '5 minutos' },
  { minutos: 10, rotulo: '10 minutos' },
  { minutos: 30, rotulo: '30 minutos' },
  { minutos: 60, rotulo: '1 hora' },
  { minutos: 360, rotulo: '6 horas' },
  { minutos: 1440, rotulo: '24 horas' },
];

/** A stored window outside the list shows as 24 hours. */
export function janelaConhecida(horas: number): number {
  return JANELAS.some((j) => j.horas === horas) ? horas : 24;
}

export function rotuloJanela(horas: number): string {
  return JANELAS.find((j) => j.horas === janelaConhecida(horas))?.rotulo ?? '24 horas';
}

export function rotuloSilencio(minutos: number): string {
  return SILENCIOS.find((s) => s.minutos === minutos)?.rotulo ?? `${minutos} minutos`;
}

/** A typed limit as stored: whole, clamped to 0–100; anything unreadable is 0. */
export function limiteDigitado(valor: string | number): number {
  const n = typeof valor === 'number' ? valor : Number(valor.trim().replace(',', '.'));
  if (!Number.isFinite(n)) return 0;
  return Math.min(100, Math.max(0, Math.trunc(n)));
}

export const novaRegra = (cargo_id: string): RegraPings => ({
  cargo_id,
  limite: 2,
  janela_horas: 24,
});

export function lerPings(a: Automacao | undefined): Pings {
  const c = a?.config ?? {};
  const regras = (Array.isArray(c.regras) ? c.regras : []).flatMap((e): RegraPings[] => {
    const o = objeto(e);
    const cargo = idOuNulo(o?.cargo_id);
    if (!o || !cargo) return [];
    return [
      {
        cargo_id: cargo,
        limite: numeroFinito(o.limite) ?? 2,
        janela_horas: janelaConhecida(numeroFinito(o.janela_horas) ?? 24),
      },
    ];
  });
  return {
    regras,
    silenciar_min: numeroFinito(c.silenciar_min) ?? SILENCIO_PADRAO,
    canal_log_id: idOuNulo(c.canal_log_id),
  };
}

export function validarPings(p: Pings): string | null {
  if (p.regras.length === 0) return 'Adicione pelo menos um cargo.';
  if (p.regras.some((r) => !Number.isInteger(r.limite) || r.limite < 0 || r.limite > 100))
    return 'O limite vai de 0 a 100.';
  if (p.regras.some((r) => !(r.janela_horas >= 1 && r.janela_horas <= 720)))
    return 'A janela vai de 1 hora a 30 dias.';
  if (!(p.silenciar_min >= 0 && p.silenciar_min <= 1440)) return 'Silenciar vai até 24 horas.';
  return null;
}

/** "não pode marcar todo mundo" or "pode marcar todo mundo {n} vez(es) a cada {janela}". */
export function fraseRegra(r: RegraPings): string {
  if (r.limite === 0) return 'não pode marcar todo mundo';
  return `pode marcar todo mundo ${r.limite} ${r.limite === 1 ? 'vez' : 'vezes'} a cada ${rotuloJanela(r.janela_horas)}`;
}

/** The summary of the first rule, as the dialog shows it. */
export function resumoPings(r: RegraPings, nomeCargo: string, silenciarMin: number): string {
  let s = `Resumo: @${nomeCargo} ${fraseRegra(r)}.`;
  if (r.limite > 0) {
    s += ` Na ${r.limite + 1}ª vez, o bot apaga`;
    if (silenciarMin > 0) s += ` e silencia por ${rotuloSilencio(silenciarMin)}`;
    s += '.';
  }
  return s;
}

// Robux price calculator.

export interface Calculadora {
  channel_id: string | null;
  robux_minimo: number;
  robux_maximo: number;
}

export function lerCalculadora(a: Automacao | undefined): Calculadora {
  const c = a?.config ?? {};
  return {
    channel_id: idOuNulo(c.channel_id),
    robux_minimo: numeroFinito(c.robux_minimo) ?? 100,
    robux_maximo: numeroFinito(c.robux_maximo) ?? 100000,
  };
}

export function validarCalculadora(c: Calculadora): string | null {
  if (!c.channel_id) return 'Escolha o canal da calculadora.';
  if (!(c.robux_minimo >= 1) || !(c.robux_maximo > c.robux_minimo))
    return 'O máximo precisa ser maior que o mínimo.';
  return null;
}

// Every kind through one door, for the rows and the switch.

export type Formulario =
  | { kind: 'welcome'; dados: BoasVindas }
  | { kind: 'auto_react'; dados: Reacao }
  | { kind: 'controle_pings'; dados: Pings }
  | { kind: 'calculadora'; dados: Calculadora };

export function formularioDe(kind: TipoAutomacao, a: Automacao | undefined): Formulario {
  switch (kind) {
    case 'welcome':
      return { kind, dados: lerBoasVindas(a) };
    case 'auto_react':
      return { kind, dados: lerReacao(a) };
    case 'controle_pings':
      return { kind, dados: lerPings(a) };
    case 'calculadora':
      return { kind, dados: lerCalculadora(a) };
  }
}

export function validar(f: Formulario): string | null {
  switch (f.kind) {
    case 'welcome':
      return validarBoasVindas(f.dados);
    case 'auto_react':
      return validarReacao(f.dados);
    case 'controle_pings':
      return validarPings(f.dados);
    case 'calculadora':
      return validarCalculadora(f.dados);
  }
}

export function configDe(f: Formulario): Record<string, unknown> {
  switch (f.kind) {
    case 'welcome':
      return configBoasVindas(f.dados);
    case 'controle_pings':
      return {
        regras: f.dados.regras.map((r) => ({ ...r })),
        silenciar_min: f.dados.silenciar_min,
        canal_log_id: f.dados.canal_log_id,
      };
    default:
      return { ...f.dados };
  }
}

// Blocked banks.

export interface Banco {
  ispb: string;
  nome: string;
}

export interface BancosBloqueados {
  bloqueados: string[];
  catalogo: Banco[];
}

export function lerBancosBloqueados(v: unknown): BancosBloqueados {
  const o = membros(v);
  const bloqueados = (Array.isArray(o.bloqueados) ? o.bloqueados : []).flatMap((x) => {
    const t = typeof x === 'number' ? String(x) : texto(x);
    return t ? [t] : [];
  });
  const catalogo = (Array.isArray(o.catalogo) ? o.catalogo : []).flatMap((e): Banco[] => {
    const b = objeto(e);
    const ispb = typeof b?.ispb === 'number' ? String(b.ispb) : texto(b?.ispb);
    if (!b || !ispb) return [];
    return [{ ispb, nome: texto(b.nome) ?? ispb }];
  });
  return { bloqueados, catalogo };
}

/** Same banks whatever the order (and however often one is listed). */
export function mesmoConjunto(a: readonly string[], b: readonly string[]): boolean {
  const sa = new Set(a);
  const sb = new Set(b);
  return sa.size === sb.size && [...sa].every((x) => sb.has(x));
}

/** The row's text: the blocked banks' names, or the open-to-all sentence. */
export function textoBloqueados(d: BancosBloqueados): string {
  if (d.bloqueados.length === 0) return 'Nenhum. Todo banco pode pagar.';
  return d.bloqueados
    .map((ispb) => d.catalogo.find((b) => b.ispb === ispb)?.nome ?? ispb)
    .join(', ');
}

export function contadorBloqueados(n: number): string {
  if (n === 0) return 'Nenhum bloqueado';
  return `${n} ${n === 1 ? 'bloqueado' : 'bloqueados'}`;
}
