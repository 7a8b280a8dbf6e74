/**
 * The store AI's rules: channel rules (at most 20, one per channel, ids only
 * when stored), the persona record with its defaults, when the AI counts as on
 * in the store and what switching it on does, ready answers, forbidden topics
 * and how a fixed rule splits into title and body.
 */
import { objeto } from '../../kit/json';
import type { RegistroAssinatura } from '../../core';

export type Gatilho = 'perguntas' | 'todas' | 'mencao';

export const GATILHOS: readonly { id: Gatilho; rotulo: string; descricao: string }[] = [
  { id: 'perguntas', rotulo: 'Só perguntas', descricao: 'Responde o que parece dúvida.' },
  { id: 'todas', rotulo: 'Toda mensagem', descricao: 'Responde tudo que escreverem no canal.' },
  {
    id: 'mencao',
    rotulo: 'Quando marcarem o bot',
    descricao: 'Só com @ no bot. Funciona sem a permissão de ler mensagens.',
  },
];

export const MAX_REGRAS = 20;

export interface RegraCanal {
  id?: string;
  tipo: 'responder_canal';
  canal_id: string;
  ativo: boolean;
  permissoes: { gatilho?: Gatilho; [membro: string]: unknown };
}

const ehGatilho = (v: unknown): v is Gatilho =>
  v === 'perguntas' || v === 'todas' || v === 'mencao';

/** A rule without a trigger counts as "todas". */
export function gatilhoDe(r: RegraCanal): Gatilho {
  return r.permissoes.gatilho ?? 'todas';
}

/** The bot's channel rules as sent; malformed entries are skipped. */
export function lerRegras(v: unknown): RegraCanal[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((e) => {
    const o = objeto(e);
    const canal = o?.canal_id;
    if (!o || (typeof canal !== 'string' && typeof canal !== 'number')) return [];
    const p = objeto(o.permissoes) ?? {};
    const r: RegraCanal = {
      tipo: 'responder_canal',
      canal_id: String(canal),
      ativo: o.ativo === true,
      permissoes: { ...p },
    };
    if (!ehGatilho(p.gatilho)) delete r.permissoes.gatilho;
    if (typeof o.id === 'string' && o.id !== '') r.id = o.id;
    return [r];
  });
}

/** What the write carries: `id` only when the rule has one. */
export function regrasParaEnviar(regras: readonly RegraCanal[]): RegraCanal[] {
  return regras.map((r) => {
    const copia: RegraCanal = {
      tipo: 'responder_canal',
      canal_id: r.canal_id,
      ativo: r.ativo,
      permissoes: { ...r.permissoes },
    };
    if (r.id !== undefined && r.id !== '') copia.id = r.id;
    return copia;
  });
}

export type ProblemaCanal = 'limite' | 'repetido' | 'sem-canal';

/** Why a channel cannot be added, or null. */
export function problemaAoAdicionar(
  regras: readonly RegraCanal[],
  canal: string,
): ProblemaCanal | null {
  if (regras.length >= MAX_REGRAS) return 'limite';
  if (canal === '') return 'sem-canal';
  if (regras.some((r) => r.canal_id === canal)) return 'repetido';
  return null;
}

/** The list with a new active rule, or null when it cannot be added. */
export function adicionarRegra(
  regras: readonly RegraCanal[],
  canal: string,
  gatilho: Gatilho,
): RegraCanal[] | null {
  if (problemaAoAdicionar(regras, canal) !== null) return null;
  return [
    ...regras,
    { tipo: 'responder_canal', canal_id: canal, ativo: true, permissoes: { gatilho } },
  ];
}

/** Connected (AI not explicitly off) and at least one active rule. */
export function iaNaLojaLigada(a: RegistroAssinatura): boolean {
  return a.bot?.ia_enabled !== false && lerRegras(a.bot?.ia_atuacoes).some((r) => r.ativo);
}

export interface ContextoLigar {
  /** The account has an AI plan of its own. */
  planoConta: boolean;
  /** The account has own keys. */
  temChaves: boolean;
  /** The bot's plan slug. */
  motor: string;
}

/** The "Ligar a IA no Discord" question comes first: no account plan, no keys, the included plan. */
export function perguntarAntes(c: ContextoLigar): boolean {
  return !c.planoConta && !c.temChaves && c.motor === 'ia-incluido';
}

export interface PlanoLigar {
  /** Send `ia_enabled: true` first. */
  conectar: boolean;
  /** No rules: open "Canais" with the add button emphasised, write no rule. */
  abrirCanais: boolean;
  /** The rules to write (all active), or null when none are written. */
  regras: RegraCanal[] | null;
}

/** What switching the store AI on does for this bot. */
export function planoLigar(a: RegistroAssinatura): PlanoLigar {
  const conectar = a.bot?.ia_enabled === false;
  const regras = lerRegras(a.bot?.ia_atuacoes);
  if (regras.length === 0) return { conectar, abrirCanais: true, regras: null };
  if (regras.some((r) => r.ativo)) return { conectar, abrirCanais: false, regras: null };
  return { conectar, abrirCanais: false, regras: regras.map((r) => ({ ...r, ativo: true })) };
}

/** Every rule paused. */
export function regrasDesligadas(regras: readonly RegraCanal[]): RegraCanal[] {
  return regras.map((r) => ({ ...r, ativo: false }));
}

// ---- persona -------------------------------------------------------------

export type Tom = 'neutro' | 'amigavel' | 'direto' | 'animado';
export type Dia = 'seg' | 'ter' | 'qua' | 'qui' | 'sex' | 'sab' | 'dom';

export const DIAS: readonly { id: Dia; rotulo: string }[] = [
  { id: 'seg', rotulo: 'Seg' },
  { id: 'ter', rotulo: 'Ter' },
  { id: 'qua', rotulo: 'Qua' },
  { id: 'qui', rotulo: 'Qui' },
  { id: 'sex', rotulo: 'Sex' },
  { id: 'sab', rotulo: 'Sáb' },
  { id: 'dom', rotulo: 'Dom' },
];
const DIAS_UTEIS: Dia[] = ['seg', 'ter', 'qua', 'qui', 'sex'];

export const TONS: readonly { id: Tom; rotulo: string; descricao: string }[] = [
  { id: 'neutro', rotulo: 'Neutro', descricao: 'Profissional, sem firula.' },
  { id: 'amigavel', rotulo: 'Amigável', descricao: 'Próximo, como quem já conhece o cliente.' },
  { id: 'direto', rotulo: 'Direto', descricao: 'Uma ou duas frases, sem rodeio.' },
  { id: 'animado', rotulo: 'Animado', descricao: 'Com energia, sem virar palhaçada.' },
];

export const LIMITES_TEXTO = { como_comprar: 800, prazo_entrega: 400, observacoes: 400 } as const;
export const MAX_MENSAGEM_FORA = 300;
export const MAX_NUNCA_DIZER = 10;
export const MAX_ASSUNTO = 80;
export const MAX_INSTRUCOES = 2000;

export interface Conteudo {
  estilo: { tom: Tom; tamanho: string; emoji: boolean; nunca_dizer: string[] };
  textos: { como_comprar: string | null; prazo_entrega: string | null; observacoes: string | null };
  horario: {
    ativo: boolean;
    dias: Dia[];
    abre: string;
    fecha: string;
    mensagem_fora: string | null;
  };
}

const texto = (v: unknown): string | null => (typeof v === 'string' ? v : null);
const hora = (v: unknown, padrao: string): string =>
  typeof v === 'string' && /^\d{2}:\d{2}$/.test(v) ? v : padrao;

/** The stored persona with every missing part at its default. */
export function lerConteudo(v: unknown): Conteudo {
  const o = objeto(v) ?? {};
  const e = objeto(o.estilo) ?? {};
  const t = objeto(o.textos) ?? {};
  const h = objeto(o.horario) ?? {};
  const tom = TONS.some((x) => x.id === e.tom) ? (e.tom as Tom) : 'neutro';
  const nunca = Array.isArray(e.nunca_dizer)
    ? e.nunca_dizer.filter((x): x is string => typeof x === 'string')
    : [];
  const dias = Array.isArray(h.dias)
    ? DIAS.map((d) => d.id).filter((d) => (h.dias as unknown[]).includes(d))
    : DIAS_UTEIS;
  return {
    estilo: {
      tom,
      tamanho: typeof e.tamanho === 'string' ? e.tamanho : 'curta',
      emoji: e.emoji === true,
      nunca_dizer: nunca,
    },
    textos: {
      como_comprar: texto(t.como_comprar),
      prazo_entrega: texto(t.prazo_entrega),
      observacoes: texto(t.observacoes),
    },
    horario: {
      ativo: h.ativo === true,
      dias,
      abre: hora(h.abre, '09:00'),
      fecha: hora(h.fecha, '18:00'),
      mensagem_fora: texto(h.mensagem_fora),
    },
  };
}

/** A text field as stored: emptied (or only blanks) is null. */
export function textoOuNulo(v: string | null): string | null {
  return v === null || v.trim() === '' ? null : v;
}

/** The persona as written: emptied texts become null. */
export function conteudoParaEnviar(c: Conteudo): Conteudo {
  return {
    estilo: { ...c.estilo, nunca_dizer: [...c.estilo.nunca_dizer] },
    textos: {
      como_comprar: textoOuNulo(c.textos.como_comprar),
      prazo_entrega: textoOuNulo(c.textos.prazo_entrega),
      observacoes: textoOuNulo(c.textos.observacoes),
    },
    horario: {
      ...c.horario,
      dias: [...c.horario.dias],
      mensagem_fora: textoOuNulo(c.horario.mensagem_fora),
    },
  };
}

/**
 * A persona save is possible when what would be written differs from what is
 * stored, the texts fit, and opening hours that are on have at least one day.
 */
export function podeSalvarConteudo(salvo: Conteudo, rascunho: Conteudo): boolean {
  const novo = conteudoParaEnviar(rascunho);
  if (JSON.stringify(novo) === JSON.stringify(conteudoParaEnviar(salvo))) return false;
  if (novo.horario.ativo && novo.horario.dias.length === 0) return false;
  const t = novo.textos;
  const cabe = (v: string | null, max: number) => v === null || Array.from(v).length <= max;
  return (
    cabe(t.como_comprar, LIMITES_TEXTO.como_comprar) &&
    cabe(t.prazo_entrega, LIMITES_TEXTO.prazo_entrega) &&
    cabe(t.observacoes, LIMITES_TEXTO.observacoes) &&
    cabe(novo.horario.mensagem_fora, MAX_MENSAGEM_FORA)
  );
}

/** Adds a forbidden topic: trimmed, at most 80, repeats (any case) ignored, at most 10. */
export function adicionarAssunto(lista: readonly string[], novo: string): string[] {
  const t = novo.trim();
  if (t === '' || Array.from(t).length > MAX_ASSUNTO || lista.length >= MAX_NUNCA_DIZER)
    return [...lista];
  if (lista.some((x) => x.toLocaleLowerCase('pt-BR') === t.toLocaleLowerCase('pt-BR')))
    return [...lista];
  return [...lista, t];
}

// ---- ready answers ---------------------------------------------------------

export const MAX_FAQ = 40;

export interface RespostaPronta {
  id?: string;
  pergunta: string;
  resposta: string;
  ativo: boolean;
}

export function lerFaq(v: unknown): RespostaPronta[] {
  const lista = Array.isArray(v) ? v : (objeto(v)?.itens ?? []);
  if (!Array.isArray(lista)) return [];
  return lista.flatMap((e) => {
    const o = objeto(e);
    if (!o) return [];
    const r: RespostaPronta = {
      pergunta: typeof o.pergunta === 'string' ? o.pergunta : '',
      resposta: typeof o.resposta === 'string' ? o.resposta : '',
      ativo: o.ativo !== false,
    };
    if (typeof o.id === 'string') r.id = o.id;
    return [r];
  });
}

/** Changed, every question 3–200 and every answer 1–1000 characters once trimmed. */
export function podeSalvarFaq(
  salvo: readonly RespostaPronta[],
  rascunho: readonly RespostaPronta[],
): boolean {
  if (JSON.stringify(salvo) === JSON.stringify(rascunho)) return false;
  if (rascunho.length > MAX_FAQ) return false;
  return rascunho.every((r) => {
    const p = Array.from(r.pergunta.trim()).length;
    const s = Array.from(r.resposta.trim()).length;
    return p >= 3 && p <= 200 && s >= 1 && s <= 1000;
  });
}

/** The write's body: trimmed questions and answers with their switch. */
export function faqParaEnviar(lista: readonly RespostaPronta[]): {
  itens: { pergunta: string; resposta: string; ativo: boolean }[];
} {
  return {
    itens: lista.map((r) => ({
      pergunta: r.pergunta.trim(),
      resposta: r.resposta.trim(),
      ativo: r.ativo,
    })),
  };
}

/** A fixed rule holding ". " splits there: the first sentence is the title, the rest the body. */
export function dividirRegra(regra: string): { titulo: string; corpo: string | null } {
  const i = regra.indexOf('. ');
  if (i < 0) return { titulo: regra, corpo: null };
  return { titulo: regra.slice(0, i + 1), corpo: regra.slice(i + 2) };
}

/** The instructions as written: empty (or blanks) is null. */
export function instrucoesParaEnviar(v: string): string | null {
  return v.trim() === '' ? null : v;
}
