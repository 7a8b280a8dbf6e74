/**
 * Ticket rules with no screen attached: the card part order, option and idle
 * normalisation, the inputs of the ticket commands, durations and the list filters.
 */
import { membros, normalizar, texto } from '../../kit';

export type ParteCartao = 'banner' | 'cabecalho' | 'blocos' | 'abrir';
export const ORDEM_USUAL: readonly ParteCartao[] = ['banner', 'cabecalho', 'blocos', 'abrir'];

/**
 * Repeats and unknown names go; each missing part goes right after its usual
 * predecessor wherever that one stands (or first when that one is missing too).
 * Empty → null.
 */
export function normalizarOrdem(ordem: unknown): ParteCartao[] | null {
  if (!Array.isArray(ordem)) return null;
  const saida: ParteCartao[] = [];
  for (const p of ordem)
    if ((ORDEM_USUAL as readonly unknown[]).includes(p) && !saida.includes(p as ParteCartao))
      saida.push(p as ParteCartao);
  if (saida.length === 0) return null;
  ORDEM_USUAL.forEach((parte, i) => {
    if (saida.includes(parte)) return;
    const antes = i > 0 ? ORDEM_USUAL[i - 1] : undefined;
    const onde = antes === undefined ? -1 : saida.indexOf(antes);
    saida.splice(onde + 1, 0, parte);
  });
  return saida;
}

/** The order to draw: the normalised one, or the usual. */
export const ordemDesenho = (ordem: unknown): ParteCartao[] =>
  normalizarOrdem(ordem) ?? [...ORDEM_USUAL];

export interface OpcaoTicket {
  id: string;
  rotulo: string;
  descricao: string | null;
  emoji: string | null;
  cargos: string[];
}

export const MAX_OPCOES = 25;
export const MAX_CARGOS_OPCAO = 10;

const ALFABETO = '0123456789abcdefghijklmnopqrstuvwxyz';

/** 8 random base-36 characters, unique among `usados`. */
export function novoIdOpcao(usados: readonly string[], aleatorio = Math.random): string {
  for (;;) {
    let id = '';
    for (let i = 0; i < 8; i++) id += ALFABETO[Math.floor(aleatorio() * 36) % 36];
    if (!usados.includes(id)) return id;
  }
}

const cortar = (t: string, n: number): string => [...t].slice(0, n).join('');
const ouNulo = (t: string | null | undefined): string | null => {
  const v = (t ?? '').trim();
  return v === '' ? null : v;
};

/** Options as the service takes them: blank labels dropped, trims and cuts, roles once. */
export function normalizarOpcoes(opcoes: readonly OpcaoTicket[]): OpcaoTicket[] {
  return opcoes
    .filter((o) => o.rotulo.trim() !== '')
    .map((o) => {
      const descricao = ouNulo(o.descricao);
      return {
        id: o.id,
        rotulo: cortar(o.rotulo.trim(), 100),
        descricao: descricao === null ? null : cortar(descricao, 100),
        emoji: ouNulo(o.emoji),
        cargos: [...new Set(o.cargos)].slice(0, MAX_CARGOS_OPCAO),
      };
    });
}

/** Options read from a panel record (tolerant of missing members). */
export function lerOpcoes(v: unknown): OpcaoTicket[] {
  if (!Array.isArray(v)) return [];
  return v.map((x) => {
    const o = membros(x);
    return {
      id: texto(o.id) ?? '',
      rotulo: texto(o.rotulo) ?? '',
      descricao: texto(o.descricao) ?? null,
      emoji: texto(o.emoji) ?? null,
      cargos: Array.isArray(o.cargos)
        ? o.cargos.filter((c): c is string => typeof c === 'string')
        : [],
    };
  });
}

// Idle choices the screen offers.
export const AVISO_PARADO = [0, 30, 60, 360, 1440] as const;
export const FECHA_PARADO = [30, 60, 360, 1440] as const;
export const REABRIR = [0, 1, 3, 7, 30] as const;
export const FECHA_PADRAO = 60;

/** The close time shown: the service's 0 (warnings off) reads as 1 hour. */
export const fechaMostrado = (min: number | null | undefined): number =>
  !min ? FECHA_PADRAO : min;

/** The idle pair sent: off sends 0 as the close time. */
export function inatividadeEnviada(aviso: number, fecha: number) {
  return { inatividade_aviso_min: aviso, inatividade_fechar_min: aviso === 0 ? 0 : fecha };
}

/** Transfer input: digits only. */
export const soDigitos = (t: string): string => t.replace(/\D/g, '');
export const transferenciaValida = (id: string): boolean => /^\d{15,20}$/.test(id);

/** PIX input: digits, comma and dot. */
export const limparValorPix = (t: string): string => t.replace(/[^\d.,]/g, '');
/** 1–6 digits, an optional comma or dot with 1–2 decimals, above zero. */
export function valorPixValido(t: string): boolean {
  if (!/^\d{1,6}([.,]\d{1,2})?$/.test(t)) return false;
  return Number(t.replace(',', '.')) > 0;
}

/** "menos de 1 min", "{n} min", "{h} h {m} min", "{n} dia(s)"; null "—". */
export function duracao(min: number | null | undefined): string {
  if (min === null || min === undefined || !Number.isFinite(min)) return '—';
  if (min < 1) return 'menos de 1 min';
  if (min < 60) return `${Math.round(min)} min`;
  if (min < 1440) {
    let h = Math.floor(min / 60);
    let m = Math.round(min - h * 60);
    if (m === 60) {
      h += 1;
      m = 0;
    }
    return m === 0 ? `${h} h` : `${h} h ${m} min`;
  }
  const d = Math.round(min / 1440);
  return `${d} ${d === 1 ? 'dia' : 'dias'}`;
}

export interface Ticket {
  id: string;
  numero: number | null;
  painelId: string | null;
  status: string;
  autorNome: string | null;
  autorId: string | null;
  avatar: string | null;
  canal: string | null;
  prioridade: string | null;
  atendente: string | null;
  avaliacao: number | null;
  abertoEm: string | null;
  fechadoEm: string | null;
  atualizadoEm: string | null;
  motivo: string | null;
  eventos: { tipo: string; extra: string | null; em: string | null }[];
}

const t = (v: unknown): string | null => {
  const s = typeof v === 'number' ? String(v) : texto(v);
  return s === undefined || s === '' ? null : s;
};

export function lerTickets(v: unknown): Ticket[] {
  if (!Array.isArray(v)) return [];
  return v.map((x) => {
    const o = membros(x);
    const numero = typeof o.ticket_local_id === 'number' ? o.ticket_local_id : null;
    const avaliacao = typeof o.avaliacao === 'number' ? o.avaliacao : null;
    return {
      id: t(o.id) ?? String(numero),
      numero,
      painelId: t(o.painel_id),
      status: t(o.status) ?? 'aberto',
      autorNome: t(o.autor_nome),
      autorId: t(o.autor_discord_id),
      avatar: t(o.autor_avatar_url),
      canal: t(o.canal_nome),
      prioridade: t(o.prioridade),
      atendente: t(o.assumido_por_nome),
      avaliacao,
      abertoEm: t(o.aberto_em),
      fechadoEm: t(o.fechado_em),
      atualizadoEm: t(o.atualizado_em),
      motivo: t(o.motivo_fechamento),
      eventos: Array.isArray(o.eventos)
        ? o.eventos.map((e) => {
            const m = membros(e);
            return { tipo: t(m.tipo) ?? '', extra: t(m.extra), em: t(m.em) };
          })
        : [],
    };
  });
}

/** Tickets of ticket panels only; every ticket while the panels are loading (null). */
export function soDePaineisTicket(lista: readonly Ticket[], idsTicket: readonly string[] | null) {
  if (idsTicket === null) return [...lista];
  return lista.filter((x) => x.painelId !== null && idsTicket.includes(x.painelId));
}

/** Case-insensitive on name or channel; the Discord id as a substring. */
export function buscarTickets(lista: readonly Ticket[], busca: string): Ticket[] {
  const b = normalizar(busca.trim());
  if (b === '') return [...lista];
  return lista.filter(
    (x) =>
      normalizar(x.autorNome ?? '').includes(b) ||
      normalizar(x.canal ?? '').includes(b) ||
      (x.autorId ?? '').includes(busca.trim()),
  );
}

export type AbaTickets = 'abertos' | 'fechados' | 'todos';
export function daAba(lista: readonly Ticket[], aba: AbaTickets): Ticket[] {
  if (aba === 'todos') return [...lista];
  return lista.filter((x) => (aba === 'fechados') === (x.status === 'fechado'));
}

export const STATUS_TICKET: Record<string, { texto: string; tom: 'atencao' | 'ok' | 'neutro' }> = {
  aberto: { texto: 'Aberto', tom: 'atencao' },
  assumido: { texto: 'Em atendimento', tom: 'ok' },
  aguardando_pagamento: { texto: 'Esperando PIX', tom: 'atencao' },
  fechado: { texto: 'Fechado', tom: 'neutro' },
};

export const PRIORIDADES: Record<string, string> = {
  baixa: 'Baixa',
  media: 'Média',
  alta: 'Alta',
  urgente: 'Urgente',
};

const EVENTOS: Record<string, string> = {
  aberto: 'Abriu',
  assumido: 'Assumiu',
  transferido: 'Transferiu',
  prioridade: 'Mudou a prioridade',
  fechado: 'Fechou',
  reaberto: 'Reabriu',
  membro_adicionado: 'Pôs alguém no ticket',
  inatividade_aviso: 'Aviso de ticket parado',
};
export const rotuloEvento = (tipo: string): string => EVENTOS[tipo] ?? tipo.replace(/_/g, ' ');

/** "★★★☆☆" for 3. */
export const estrelas = (n: number): string => '★'.repeat(n) + '☆'.repeat(Math.max(0, 5 - n));
