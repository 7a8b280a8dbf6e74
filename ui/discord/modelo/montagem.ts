/**
 * Building the template into the bot's current server: the loop of build calls
 * (skipping what failed, waiting when rate-limited) and the sentence that sums it up.
 */
import { membros } from '../../kit/json';
import { mensagemDeErro } from '../../kit/erro';

/** The build stops after this many calls. */
export const CHAMADAS_MAXIMAS = 300;

export type Motivo = 'sem_permissao' | 'recusado' | 'falhou';

export const TEXTOS_MOTIVO: Readonly<Record<Motivo, string>> = {
  sem_permissao: 'o bot não tem permissão ou o cargo dele está abaixo',
  recusado: 'o Discord recusou o nome ou o ajuste',
  falhou: 'o Discord não respondeu',
};

export interface FalhaItem {
  id: string;
  nome: string;
  motivo: string;
}

export interface RespostaMontar {
  criados: number;
  falhas: FalhaItem[];
  faltam: number;
  rate_limited: boolean;
  espera: number;
  canal_painel_id: string | null;
}

function inteiro(v: unknown): number {
  return typeof v === 'number' && Number.isFinite(v) && v > 0 ? Math.floor(v) : 0;
}

export function lerRespostaMontar(valor: unknown): RespostaMontar {
  const r = membros(valor);
  const falhas = Array.isArray(r.falhas)
    ? r.falhas.map((f): FalhaItem => {
        const x = membros(f);
        return {
          id: typeof x.id === 'string' ? x.id : '',
          nome: typeof x.nome === 'string' ? x.nome : '',
          motivo: typeof x.motivo === 'string' ? x.motivo : 'falhou',
        };
      })
    : [];
  return {
    criados: inteiro(r.criados),
    falhas,
    faltam: inteiro(r.faltam),
    rate_limited: r.rate_limited === true,
    espera: typeof r.espera === 'number' && Number.isFinite(r.espera) ? r.espera : 0,
    canal_painel_id:
      typeof r.canal_painel_id === 'string' && r.canal_painel_id !== '' ? r.canal_painel_id : null,
  };
}

export interface Progresso {
  criados: number;
  faltam: number;
}

export interface ResultadoMontagem {
  criados: number;
  falhas: FalhaItem[];
  canal_painel_id: string | null;
  /** Items still missing when the build stopped before the end. */
  faltam: number;
  /** The message of the call that failed and stopped the build. */
  erro: string | null;
}

interface OpcoesMontagem {
  /** One build call with the ids to skip. */
  chamar: (pular: string[]) => Promise<unknown>;
  esperar: (ms: number) => Promise<void>;
  aoProgresso?: (p: Progresso) => void;
}

/**
 * Calls until nothing is missing. Each call skips every item that failed so far;
 * a rate-limited answer waits `espera` seconds (at least 1) and repeats. The loop
 * also stops on a failed call (keeping what was created and the error), on a call
 * that neither creates nor reports anything new (the rest cannot be made), and
 * after 300 calls.
 */
export async function montarServidor({
  chamar,
  esperar,
  aoProgresso,
}: OpcoesMontagem): Promise<ResultadoMontagem> {
  let criados = 0;
  let faltam = 0;
  const falhas: FalhaItem[] = [];
  let painel: string | null = null;
  for (let chamada = 0; chamada < CHAMADAS_MAXIMAS; chamada += 1) {
    let r: RespostaMontar;
    try {
      r = lerRespostaMontar(await chamar(falhas.map((f) => f.id)));
    } catch (e) {
      return { criados, falhas, canal_painel_id: painel, faltam, erro: mensagemDeErro(e) };
    }
    painel = r.canal_painel_id ?? painel;
    faltam = r.faltam;
    if (r.rate_limited) {
      aoProgresso?.({ criados, faltam });
      await esperar(Math.max(1, r.espera) * 1000);
      continue;
    }
    const novas = r.falhas.filter((f) => !falhas.some((g) => g.id === f.id));
    criados += r.criados;
    falhas.push(...novas);
    aoProgresso?.({ criados, faltam });
    if (faltam === 0) return { criados, falhas, canal_painel_id: painel, faltam: 0, erro: null };
    if (r.criados === 0 && novas.length === 0) break;
  }
  return { criados, falhas, canal_painel_id: painel, faltam, erro: null };
}

export function textoProgresso(p: Progresso): { titulo: string; detalhe: string } {
  return {
    titulo: `Montando… ${p.criados} criados`,
    detalhe: `Criando o que falta, aos poucos pro Discord não travar. Faltam ${p.faltam}.`,
  };
}

/** The panel's part of the result: posted, failed with the error, or nothing to post. */
export type Painel = { publicado: true } | { publicado: false; erro: string } | null;

function criadas(n: number): string {
  return `${n} ${n === 1 ? 'coisa criada' : 'coisas criadas'}`;
}

function naoDeu(falhas: FalhaItem[]): string {
  if (falhas.length === 0) return '';
  const itens = falhas.map((f) => `${f.nome} (${TEXTOS_MOTIVO[f.motivo as Motivo] ?? f.motivo})`);
  return ` Não deu pra criar: ${itens.join(', ')}.`;
}

/** Whether the build ran to the end (nothing missing, no failed call). */
export function terminou(r: ResultadoMontagem): boolean {
  return r.erro === null && r.faltam === 0;
}

/**
 * The result of a finished build: "Pronto: 3 coisas criadas em Loja." (or "Nada
 * pra criar: …"), the panel sentence, then the items that could not be created
 * with their reasons.
 */
export function fraseResultado(r: ResultadoMontagem, servidor: string, painel: Painel): string {
  let frase =
    r.criados === 0 && r.falhas.length === 0
      ? `Nada pra criar: ${servidor} já tem tudo do modelo.`
      : `Pronto: ${criadas(r.criados)} em ${servidor}.`;
  if (painel?.publicado === true) frase += ' O painel de verificação foi publicado.';
  else if (painel) frase += ` O painel não saiu: ${painel.erro}`;
  return frase + naoDeu(r.falhas);
}

/**
 * A build that stopped early (a failed call, or calls that made nothing more): what
 * was created so far, what failed, and the error or what is still missing. Never
 * a success sentence.
 */
export function fraseInterrompida(r: ResultadoMontagem, servidor: string): string {
  const resto = r.erro !== null ? ` ${r.erro}` : ` Ainda faltam ${r.faltam}.`;
  return `A montagem parou: ${criadas(r.criados)} em ${servidor}.${naoDeu(r.falhas)}${resto}`;
}
