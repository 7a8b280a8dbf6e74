/**
 * Rules of the AI settings panel: the tool grid (group state, the disallowed
 * list after a change, one write at a time), own keys (lines, status words,
 * when the form may test), memories, the bot's Discord summary and the opening
 * section of the panel.
 */
import { objeto } from '../../kit/json';

// ---- tool grid -------------------------------------------------------------

export interface ItemFerramenta {
  nome: string;
  rotulo: string;
  resumo: string;
}

export interface GrupoFerramentas {
  id: string;
  rotulo: string;
  resumo: string;
  itens: ItemFerramenta[];
}

export interface Grade {
  grupos: GrupoFerramentas[];
  desativadas: string[];
}

const txt = (v: unknown): string => (typeof v === 'string' ? v : '');

export function lerGrade(v: unknown): Grade {
  const o = objeto(v) ?? {};
  const grupos = Array.isArray(o.grupos) ? o.grupos : [];
  return {
    grupos: grupos.flatMap((g) => {
      const x = objeto(g);
      if (!x) return [];
      const itens = Array.isArray(x.itens) ? x.itens : [];
      return [
        {
          id: txt(x.id),
          rotulo: txt(x.rotulo),
          resumo: txt(x.resumo),
          itens: itens.flatMap((i) => {
            const y = objeto(i);
            return y && typeof y.nome === 'string'
              ? [{ nome: y.nome, rotulo: txt(y.rotulo) || y.nome, resumo: txt(y.resumo) }]
              : [];
          }),
        },
      ];
    }),
    desativadas: Array.isArray(o.desativadas)
      ? o.desativadas.filter((x): x is string => typeof x === 'string')
      : [],
  };
}

export interface EstadoGrupo {
  ligadas: number;
  total: number;
  /** The switch: on when any tool is allowed. */
  ligado: boolean;
  /** Some allowed, some not. */
  parcial: boolean;
}

export function estadoGrupo(g: GrupoFerramentas, desativadas: readonly string[]): EstadoGrupo {
  const total = g.itens.length;
  const ligadas = g.itens.filter((i) => !desativadas.includes(i.nome)).length;
  return { ligadas, total, ligado: ligadas > 0, parcial: ligadas > 0 && ligadas < total };
}

/** The whole disallowed list after switching a group: off disallows all its tools, on allows all. */
export function alternarGrupo(
  g: GrupoFerramentas,
  desativadas: readonly string[],
  ligar: boolean,
): string[] {
  const nomes = g.itens.map((i) => i.nome);
  const sem = desativadas.filter((n) => !nomes.includes(n));
  return ligar ? sem : [...sem, ...nomes];
}

/** The whole disallowed list after switching one tool. */
export function alternarItem(
  desativadas: readonly string[],
  nome: string,
  ligar: boolean,
): string[] {
  const sem = desativadas.filter((n) => n !== nome);
  return ligar ? sem : [...sem, nome];
}

/**
 * Serialises writes of a whole list: one at a time; a list asked for while one
 * is on its way waits, and only the newest waiting list is sent after it. So an
 * older list never lands after a newer one.
 */
export function filaDeEscrita<T>(enviar: (valor: T) => Promise<void>) {
  let emVoo: Promise<void> | null = null;
  let proximo: { valor: T } | null = null;
  let esperando: { resolver: () => void; rejeitar: (e: unknown) => void }[] = [];

  const rodar = (valor: T): Promise<void> => {
    emVoo = enviar(valor).finally(() => {
      emVoo = null;
      if (proximo) {
        const v = proximo.valor;
        const quem = esperando;
        proximo = null;
        esperando = [];
        rodar(v).then(
          () => quem.forEach((q) => q.resolver()),
          (e: unknown) => quem.forEach((q) => q.rejeitar(e)),
        );
      }
    });
    return emVoo;
  };

  return (valor: T): Promise<void> => {
    if (emVoo === null) return rodar(valor);
    proximo = { valor };
    return new Promise<void>((resolver, rejeitar) => esperando.push({ resolver, rejeitar }));
  };
}

// ---- keys --------------------------------------------------------------------

export type Provedor = 'gemini' | 'openai' | 'anthropic' | 'deepseek';

export const NOMES_PROVEDOR: Record<string, string> = {
  gemini: 'Google (Gemini)',
  openai: 'OpenAI',
  anthropic: 'Anthropic',
  deepseek: 'DeepSeek',
};

export interface ChaveIa {
  id: string;
  rotulo: string | null;
  sufixo: string;
  provedor: string;
  status: string;
  ultimo_erro: string | null;
}

export interface ListaChaves {
  lista: ChaveIa[];
  limite: number;
  pode_remover: boolean;
}

export function lerChaves(v: unknown): ListaChaves {
  const o = objeto(v) ?? {};
  const lista = Array.isArray(o.lista) ? o.lista : [];
  return {
    lista: lista.flatMap((k) => {
      const x = objeto(k);
      if (!x) return [];
      return [
        {
          id: txt(x.id),
          rotulo: typeof x.rotulo === 'string' && x.rotulo !== '' ? x.rotulo : null,
          sufixo: txt(x.sufixo),
          provedor: txt(x.provedor),
          status: txt(x.status),
          ultimo_erro:
            typeof x.ultimo_erro === 'string' && x.ultimo_erro !== '' ? x.ultimo_erro : null,
        },
      ];
    }),
    limite: typeof o.limite === 'number' && o.limite >= 0 ? o.limite : 5,
    pode_remover: o.pode_remover === true,
  };
}

/** "{rotulo} •••• {sufixo} · {provider}" (no name: starts at the dots). */
export function linhaChave(k: ChaveIa): string {
  const nome = NOMES_PROVEDOR[k.provedor] ?? k.provedor;
  return `${k.rotulo ? `${k.rotulo} ` : ''}•••• ${k.sufixo} · ${nome}`;
}

export function statusChave(k: ChaveIa): string {
  if (k.status === 'ativa') return 'funcionando';
  if (k.status === 'quarentena') return 'no limite, volta sozinha';
  return k.ultimo_erro ?? k.status;
}

export const MIN_CHAVE = 20;
export const MAX_NOME_CHAVE = 40;

/** "Testar e guardar" from 20 characters (trimmed), with a name of at most 40. */
export function podeTestarChave(chave: string, nome: string): boolean {
  return chave.trim().length >= MIN_CHAVE && Array.from(nome).length <= MAX_NOME_CHAVE;
}

/** The key write: the name is null when empty. */
export function corpoDaChave(
  chave: string,
  nome: string,
  provedor: 'gemini' | 'anthropic',
): { chave: string; rotulo: string | null; provedor: 'gemini' | 'anthropic' } {
  const r = nome.trim();
  return { chave: chave.trim(), rotulo: r === '' ? null : r, provedor };
}

// ---- memories ----------------------------------------------------------------

export interface Memorias {
  memorias: { id: string; texto: string }[];
  limite: number;
}

export function lerMemorias(v: unknown): Memorias {
  const o = objeto(v) ?? {};
  const lista = Array.isArray(o.memorias) ? o.memorias : [];
  return {
    memorias: lista.flatMap((m) => {
      const x = objeto(m);
      return x && typeof x.texto === 'string' ? [{ id: txt(x.id), texto: x.texto }] : [];
    }),
    limite: typeof o.limite === 'number' && o.limite >= 0 ? o.limite : 30,
  };
}

export const MAX_MEMORIA = 200;

/** From 3 characters (trimmed), at most 200, while below the limit. */
export function podeAnotar(texto: string, m: Memorias): boolean {
  const n = Array.from(texto.trim()).length;
  return n >= 3 && n <= MAX_MEMORIA && m.memorias.length < m.limite;
}

// ---- bots ----------------------------------------------------------------------

/** "fala em 1 canal", "fala em {n} canais", "pausada no Discord" or "sem canal no Discord". */
export function resumoDiscord(regras: readonly { ativo: boolean }[]): string {
  if (regras.length === 0) return 'sem canal no Discord';
  const ativas = regras.filter((r) => r.ativo).length;
  if (ativas === 0) return 'pausada no Discord';
  return ativas === 1 ? 'fala em 1 canal' : `fala em ${ativas} canais`;
}

export function textoConversas(n: number): string {
  if (n === 0) return 'Nenhuma.';
  return n === 1 ? '1 conversa' : `${n} conversas.`;
}

export type SecaoPainel = 'visao' | 'uso' | 'bots' | 'memoria' | 'privacidade' | 'apps';

export interface Abertura {
  secao: SecaoPainel;
  /** Bot page to show inside "Dudi conectados". */
  bot: string | null;
  /** Scroll to the keys after opening. */
  rolarChaves: boolean;
}

/** Where the panel opens: keys, usage, a named bot, else the overview. */
export function abertura(pedido: { assinatura?: string; aba?: string }): Abertura {
  if (pedido.aba === 'chaves') return { secao: 'uso', bot: null, rolarChaves: true };
  if (pedido.aba === 'uso') return { secao: 'uso', bot: null, rolarChaves: false };
  if (pedido.assinatura !== undefined && pedido.assinatura !== '')
    return { secao: 'bots', bot: pedido.assinatura, rolarChaves: false };
  return { secao: 'visao', bot: null, rolarChaves: false };
}
