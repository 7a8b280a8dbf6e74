/**
 * Ticket panel records and their two editable halves: reading a panel, the
 * forms each editor edits, the bodies they save, their validation, the step
 * detail lines and the staff buttons and message variables of the inside half.
 */
import { membros, mesmoJson, plural, texto } from '../../kit';
import {
  LIMITES_PAINEL,
  lerBlocos,
  normalizarBlocos,
  validarBlocos,
  type Bloco,
} from '../mensagem';
import {
  AVISO_PARADO,
  REABRIR,
  fechaMostrado,
  inatividadeEnviada,
  lerOpcoes,
  normalizarOpcoes,
  normalizarOrdem,
  type OpcaoTicket,
  type ParteCartao,
} from './regras';

export type EstiloAbrir = 'primary' | 'secondary' | 'success' | 'danger';

export interface PainelTicket {
  id: string;
  nome: string;
  mensagem_id: string | null;
  publicado_canal_id: string | null;
  canal_destino_id: string | null;
  categoria_ticket_id: string | null;
  embed_titulo: string;
  embed_descricao: string;
  embed_cor: string;
  embed_rodape: string | null;
  embed_imagem: string | null;
  thumbnail_url: string | null;
  tipo_abertura: 'botao' | 'select';
  botao_texto: string;
  botao_estilo: EstiloAbrir;
  botao_emoji: string | null;
  select_placeholder: string;
  opcoes: OpcaoTicket[];
  pergunta: string;
  pergunta_placeholder: string;
  blocos: Bloco[];
  ordem: ParteCartao[] | null;
  updated_at: string | null;
  msg_abertura: string | null;
  msg_assumido: string | null;
  msg_fechado: string | null;
  botoes_ticket: BotaoEquipe[];
  inatividade_aviso_min: number;
  inatividade_fechar_min: number;
  canal_logs_id: string | null;
  avaliacao_ativa: boolean;
  reabrir_dias: number;
}

export type BotaoEquipe =
  'assumir' | 'transferir' | 'prioridade' | 'adicionar_membro' | 'fechar' | 'fechar_motivo';

/** Staff buttons inside a ticket, in the order they are offered. */
export const BOTOES_EQUIPE: readonly { id: BotaoEquipe; rotulo: string; estilo: string }[] = [
  { id: 'assumir', rotulo: 'Assumir', estilo: 'secondary' },
  { id: 'transferir', rotulo: 'Transferir', estilo: 'secondary' },
  { id: 'prioridade', rotulo: 'Prioridade', estilo: 'secondary' },
  { id: 'adicionar_membro', rotulo: 'Adicionar', estilo: 'secondary' },
  { id: 'fechar', rotulo: 'Fechar', estilo: 'danger' },
  { id: 'fechar_motivo', rotulo: 'Fechar c/ motivo', estilo: 'secondary' },
];
export const BOTOES_PADRAO: readonly BotaoEquipe[] = [
  'assumir',
  'transferir',
  'prioridade',
  'fechar',
  'fechar_motivo',
];

export const VARIAVEIS: readonly { nome: string; significado: string }[] = [
  { nome: '{usuario}', significado: 'quem abriu' },
  { nome: '{servidor}', significado: 'o servidor' },
  { nome: '{cargo_suporte}', significado: 'a equipe' },
  { nome: '{atendente}', significado: 'quem assumiu' },
];

export const TEXTOS_PADRAO = {
  abertura:
    'Olá {usuario}! Obrigado por abrir um ticket em **{servidor}**.\n{cargo_suporte} vai te atender em breve. Descreva seu problema com o máximo de detalhes.',
  assumido: 'Este ticket foi assumido por {atendente}.',
  fechado: 'Ticket fechado. Obrigado pelo contato, {usuario}!',
  titulo: 'Central de Atendimento',
  descricao: 'Clique abaixo para abrir um ticket.',
  botao: 'Abrir ticket',
  pergunta: 'Qual sua dúvida?',
  exemplo: 'Descreva sua dúvida',
  nome: 'Suporte',
} as const;

/** What a new panel is created with. */
export const corpoNovoPainel = (nome: string) => ({
  tipo: 'ticket',
  nome: nome.trim(),
  embed_titulo: TEXTOS_PADRAO.titulo,
  embed_descricao: TEXTOS_PADRAO.descricao,
  botao_texto: TEXTOS_PADRAO.botao,
});

/** A panel name the create dialog accepts: 2–50 characters after trimming. */
export const nomeNovoValido = (nome: string): boolean => {
  const n = [...nome.trim()].length;
  return n >= 2 && n <= 50;
};

const nulo = (v: unknown): string | null => {
  const t = typeof v === 'number' ? String(v) : texto(v);
  return t === undefined || t === '' ? null : t;
};
const inteiro = (v: unknown, padrao: number): number =>
  typeof v === 'number' && Number.isFinite(v) ? Math.round(v) : padrao;
const ESTILOS: readonly string[] = ['primary', 'secondary', 'success', 'danger'];

export function lerPainelTicket(v: unknown): PainelTicket {
  const o = membros(v);
  const botoes = Array.isArray(o.botoes_ticket)
    ? o.botoes_ticket.filter((b): b is BotaoEquipe => BOTOES_EQUIPE.some((x) => x.id === b))
    : [];
  const estilo = texto(o.botao_estilo) ?? '';
  return {
    id: nulo(o.id) ?? '',
    nome: texto(o.nome) ?? '',
    mensagem_id: nulo(o.mensagem_id),
    publicado_canal_id: nulo(o.publicado_canal_id),
    canal_destino_id: nulo(o.canal_destino_id),
    categoria_ticket_id: nulo(o.categoria_ticket_id),
    embed_titulo: texto(o.embed_titulo) ?? '',
    embed_descricao: texto(o.embed_descricao) ?? '',
    embed_cor: texto(o.embed_cor) || '#5865F2',
    embed_rodape: nulo(o.embed_rodape),
    embed_imagem: nulo(o.embed_imagem),
    thumbnail_url: nulo(o.thumbnail_url),
    tipo_abertura: o.tipo_abertura === 'select' ? 'select' : 'botao',
    botao_texto: texto(o.botao_texto) ?? '',
    botao_estilo: (ESTILOS.includes(estilo) ? estilo : 'secondary') as EstiloAbrir,
    botao_emoji: nulo(o.botao_emoji),
    select_placeholder: texto(o.select_placeholder) ?? '',
    opcoes: lerOpcoes(o.opcoes),
    pergunta: texto(o.pergunta) ?? '',
    pergunta_placeholder: texto(o.pergunta_placeholder) ?? '',
    blocos: lerBlocos(o.blocos),
    ordem: normalizarOrdem(o.ordem),
    updated_at: nulo(o.updated_at),
    msg_abertura: nulo(o.msg_abertura),
    msg_assumido: nulo(o.msg_assumido),
    msg_fechado: nulo(o.msg_fechado),
    botoes_ticket: botoes.length > 0 ? botoes : [...BOTOES_PADRAO],
    inatividade_aviso_min: inteiro(o.inatividade_aviso_min, 0),
    inatividade_fechar_min: inteiro(o.inatividade_fechar_min, 0),
    canal_logs_id: nulo(o.canal_logs_id),
    avaliacao_ativa: o.avaliacao_ativa === true,
    reabrir_dias: inteiro(o.reabrir_dias, 7),
  };
}

/** Ticket panels of a panel-collection answer. */
export const lerPaineisTicket = (lista: readonly unknown[]): PainelTicket[] =>
  lista.map(lerPainelTicket);

// ---- Public half -------------------------------------------------------------------

export type FormPublico = Pick<
  PainelTicket,
  | 'nome'
  | 'embed_titulo'
  | 'embed_descricao'
  | 'embed_cor'
  | 'embed_rodape'
  | 'embed_imagem'
  | 'thumbnail_url'
  | 'tipo_abertura'
  | 'botao_texto'
  | 'botao_estilo'
  | 'botao_emoji'
  | 'select_placeholder'
  | 'opcoes'
  | 'pergunta'
  | 'pergunta_placeholder'
  | 'categoria_ticket_id'
  | 'canal_destino_id'
  | 'blocos'
  | 'ordem'
>;

export const formPublico = (p: PainelTicket): FormPublico => ({
  nome: p.nome,
  embed_titulo: p.embed_titulo,
  embed_descricao: p.embed_descricao,
  embed_cor: p.embed_cor,
  embed_rodape: p.embed_rodape,
  embed_imagem: p.embed_imagem,
  thumbnail_url: p.thumbnail_url,
  tipo_abertura: p.tipo_abertura,
  botao_texto: p.botao_texto,
  botao_estilo: p.botao_estilo,
  botao_emoji: p.botao_emoji,
  select_placeholder: p.select_placeholder,
  opcoes: p.opcoes,
  pergunta: p.pergunta,
  pergunta_placeholder: p.pergunta_placeholder,
  categoria_ticket_id: p.categoria_ticket_id,
  canal_destino_id: p.canal_destino_id,
  blocos: p.blocos,
  ordem: p.ordem,
});

const vazioNulo = (v: string | null | undefined): string | null => {
  const t = (v ?? '').trim();
  return t === '' ? null : t;
};

/** The public half as the service takes it; `guardado` is the stored name (kept when blank). */
export function corpoPublico(f: FormPublico, guardado: string): Record<string, unknown> {
  return {
    nome: f.nome.trim() === '' ? guardado : f.nome.trim(),
    embed_titulo: f.embed_titulo,
    embed_descricao: f.embed_descricao,
    embed_cor: f.embed_cor,
    embed_imagem: vazioNulo(f.embed_imagem),
    thumbnail_url: vazioNulo(f.thumbnail_url),
    embed_rodape: vazioNulo(f.embed_rodape),
    blocos: normalizarBlocos(f.blocos),
    tipo_abertura: f.tipo_abertura,
    botao_texto: f.botao_texto,
    select_placeholder: f.select_placeholder,
    botao_estilo: f.botao_estilo,
    botao_emoji: vazioNulo(f.botao_emoji),
    pergunta: f.pergunta,
    pergunta_placeholder: f.pergunta_placeholder,
    categoria_ticket_id: vazioNulo(f.categoria_ticket_id),
    canal_destino_id: vazioNulo(f.canal_destino_id),
    opcoes: normalizarOpcoes(f.opcoes),
    ordem: normalizarOrdem(f.ordem),
  };
}

/** The first problem of the public half, in the order the owner is told of them. */
export function problemaPublico(f: FormPublico): string | null {
  const blocos = validarBlocos(normalizarBlocos(f.blocos), LIMITES_PAINEL);
  if (blocos) return blocos;
  if (f.embed_titulo.trim() === '') return 'Escreva o título do painel.';
  if ([...f.nome.trim()].length < 2) return 'Dê um nome pro painel (pelo menos 2 letras).';
  return null;
}

// ---- Inside half -------------------------------------------------------------------

export interface FormInterno {
  msg_abertura: string;
  msg_assumido: string;
  msg_fechado: string;
  botoes_ticket: BotaoEquipe[];
  /** 0 = warnings off. */
  aviso: number;
  /** The close time shown (kept while warnings are off, so switching on shows it again). */
  fecha: number;
  canal_logs_id: string;
  avaliacao_ativa: boolean;
  reabrir_dias: number;
}

export const formInterno = (p: PainelTicket): FormInterno => ({
  msg_abertura: p.msg_abertura ?? '',
  msg_assumido: p.msg_assumido ?? '',
  msg_fechado: p.msg_fechado ?? '',
  botoes_ticket: [...p.botoes_ticket],
  aviso: (AVISO_PARADO as readonly number[]).includes(p.inatividade_aviso_min)
    ? p.inatividade_aviso_min
    : 0,
  fecha: fechaMostrado(p.inatividade_fechar_min),
  canal_logs_id: p.canal_logs_id ?? '',
  avaliacao_ativa: p.avaliacao_ativa,
  reabrir_dias: (REABRIR as readonly number[]).includes(p.reabrir_dias) ? p.reabrir_dias : 7,
});

export function corpoInterno(f: FormInterno): Record<string, unknown> {
  return {
    msg_abertura: vazioNulo(f.msg_abertura),
    msg_assumido: vazioNulo(f.msg_assumido),
    msg_fechado: vazioNulo(f.msg_fechado),
    botoes_ticket: BOTOES_EQUIPE.map((b) => b.id).filter((id) => f.botoes_ticket.includes(id)),
    ...inatividadeEnviada(f.aviso, f.fecha),
    canal_logs_id: vazioNulo(f.canal_logs_id),
    avaliacao_ativa: f.avaliacao_ativa,
    reabrir_dias: f.reabrir_dias,
  };
}

export const problemaInterno = (f: FormInterno): string | null =>
  f.botoes_ticket.length === 0 ? 'Deixe pelo menos um botão da equipe.' : null;

/** Whether a form differs from the copy it was made from, compared as a whole. */
export const formMudou = <T>(atual: T, base: T): boolean => !mesmoJson(atual, base);

/** A variable link's effect: appended, after a blank unless the text already ends with one. */
export function anexarVariavel(atual: string, variavel: string): string {
  if (atual === '' || /\s$/.test(atual)) return atual + variavel;
  return `${atual} ${variavel}`;
}

// ---- Step detail lines -----------------------------------------------------------------

/** Options that will reach Discord: those with a label. */
export const opcoesValidas = (opcoes: readonly OpcaoTicket[]): OpcaoTicket[] =>
  opcoes.filter((o) => o.rotulo.trim() !== '');

export function linhaPainel(p: PainelTicket, nomeCanal: string | null): string {
  const estado = p.mensagem_id ? `publicado em ${nomeCanal ?? 'um canal'}` : 'ainda não publicado';
  const n = Math.max(1, opcoesValidas(p.opcoes).length);
  const como =
    p.tipo_abertura === 'select'
      ? plural(n, 'lista de {n} opção', 'lista de {n} opções')
      : 'um botão';
  return `${estado} · O cartão do canal que o membro usa pra abrir ticket, com ${como}.`;
}

export function linhaInterno(p: PainelTicket): string {
  const estado = p.msg_abertura ? 'editado por você' : 'texto padrão';
  const n = p.botoes_ticket.length;
  return `${estado} · A mensagem de dentro do ticket, com ${plural(n, '{n} botão', '{n} botões')} da equipe.`;
}

/** Sample values the inside preview puts in place of the variables. */
export function trocarVariaveis(t: string, servidor: string | null): string {
  return t
    .replace(/\{usuario\}/g, '@membro')
    .replace(/\{atendente\}/g, '@atendente')
    .replace(/\{cargo_suporte\}/g, '@Suporte')
    .replace(/\{servidor\}/g, servidor?.trim() ? servidor : 'seu servidor');
}
