/**
 * Saving a product: the pending-change registry's entries composed into one
 * record change, and the full record the service takes.
 */
import { membros } from '../../kit/json';
import type { Produto } from './modelo';

/** A partial product record: fields to replace, `variacoes` whole when present. */
export type Mudanca = Record<string, unknown>;

/**
 * One tab's unsaved edits. `transformar` gets the change built so far and the
 * stored product, and answers the change with its own fields applied.
 */
export interface EntradaPendente {
  nome: string;
  ordem: number;
  /** The reason the save must stop, or null. */
  checar?: () => string | null;
  transformar?: (mudanca: Mudanca, produto: Produto) => Mudanca;
  /** Runs after the record was saved (or when nothing in it changed). */
  depois?: () => Promise<void>;
}

/** Name, emoji and description: shared by "Geral" and the card; a difference counts as "Geral". */
export interface Compartilhados {
  nome: string;
  emoji: string;
  descricao: string;
}

export const NOME_GERAL = 'Geral';

/** The shared fields that differ from the stored product (trimmed texts, empty emoji as null). */
export function compartilhadosMudados(p: Produto, c: Compartilhados): Mudanca {
  const m: Mudanca = {};
  if (c.nome.trim() !== p.nome.trim()) m.nome = c.nome.trim();
  const emoji = c.emoji === '' ? null : c.emoji;
  if (emoji !== p.emoji) m.emoji = emoji;
  if (c.descricao.trim() !== (p.descricao ?? '').trim()) m.descricao = c.descricao.trim();
  return m;
}

/** "a", "a e b", "a, b e c". */
export function listaNatural(nomes: readonly string[]): string {
  if (nomes.length <= 1) return nomes.join('');
  return `${nomes.slice(0, -1).join(', ')} e ${nomes[nomes.length - 1] ?? ''}`;
}

/** The names the "Mudou em" bar lists, in registry order, each once. */
export function nomesMudados(entradas: readonly EntradaPendente[], geralMudou: boolean): string[] {
  const todas = geralMudou ? [{ nome: NOME_GERAL, ordem: 0 }, ...entradas] : [...entradas];
  return [...new Set(todas.sort((a, b) => a.ordem - b.ordem).map((e) => e.nome))];
}

export type Composicao =
  { erro: string } | { mudanca: Mudanca | null; depois: (() => Promise<void>)[] };

/**
 * Steps 1–3 of "Salvar tudo": the name, each check in entry order (stopping at
 * the first as "{entry}: {message}"), then the shared fields and each transform
 * in order. `mudanca` is null when the record itself is unchanged.
 */
export function comporSalvamento(
  produto: Produto,
  compartilhados: Compartilhados,
  entradas: readonly EntradaPendente[],
): Composicao {
  if (compartilhados.nome.trim() === '') return { erro: 'Dê um nome pro produto (aba Geral).' };
  const ordenadas = [...entradas].sort((a, b) => a.ordem - b.ordem);
  for (const e of ordenadas) {
    const msg = e.checar?.() ?? null;
    if (msg) return { erro: `${e.nome}: ${msg}` };
  }
  let mudanca = compartilhadosMudados(produto, compartilhados);
  for (const e of ordenadas) if (e.transformar) mudanca = e.transformar(mudanca, produto);
  const depois = ordenadas.flatMap((e) => (e.depois ? [e.depois] : []));
  return { mudanca: Object.keys(mudanca).length ? mudanca : null, depois };
}

const CAMPOS_UNIDADE = [
  'apelido',
  'nome',
  'precoCentavos',
  'tipoEntrega',
  'modoEstoque',
  'estoqueAtual',
  'maxPorCarrinho',
  'cargoEntregaId',
  'emoji',
  'ativo',
  'ordem',
] as const;

const UNIDADE_SEM_NOME = CAMPOS_UNIDADE.filter(
  (c) => c !== 'nome' && c !== 'apelido' && c !== 'emoji' && c !== 'ativo' && c !== 'ordem',
);

function campoUnidade(u: Record<string, unknown>, c: string): unknown {
  const v = u[c];
  if (v !== undefined) return v;
  if (c === 'estoqueAtual' || c === 'cargoEntregaId' || c === 'emoji') return null;
  if (c === 'maxPorCarrinho') return 1;
  return v;
}

/** A version as sent: `id` only when it has one, `conteudoEntrega` only when this edit set it. */
function versaoDoCorpo(v: unknown): Record<string, unknown> {
  const m = membros(v);
  const saida: Record<string, unknown> = {};
  if (typeof m.id === 'string' && m.id !== '') saida.id = m.id;
  if (typeof m.conteudoEntrega === 'string') saida.conteudoEntrega = m.conteudoEntrega;
  for (const c of CAMPOS_UNIDADE) saida[c] = campoUnidade(m, c);
  return saida;
}

/**
 * The full record of a save: the product as served merged with the change, so
 * untouched fields go back as read. The goods (`conteudoEntrega`) are never read
 * back, so they are sent only when the change carries them.
 */
export function corpoDoProduto(
  produto: Produto,
  mudanca: Mudanca,
  version: number,
): Record<string, unknown> {
  const { conteudoEntrega: _lido, ...servido } = produto.bruto;
  const r: Record<string, unknown> = { ...servido, ...mudanca };
  const corpo: Record<string, unknown> = {
    version,
    apelido: r.apelido,
    nome: r.nome,
    descricao: r.descricao ?? '',
    emoji: r.emoji ?? null,
    temVariacoes: r.temVariacoes === true,
    ativo: r.ativo !== false,
    ordem: r.ordem ?? 0,
    limitePorUsuario: r.limitePorUsuario ?? 0,
    limiteJanelaDias: r.limiteJanelaDias ?? 0,
    descontosQtd: r.descontosQtd ?? [],
    adicionaisIds: r.adicionaisIds ?? [],
  };
  if (corpo.temVariacoes) {
    const lidas: unknown[] = Array.isArray(r.variacoes) ? r.variacoes : [];
    // Versions as served may not carry goods back; only a changed list may hold new ones.
    const vindas =
      'variacoes' in mudanca
        ? lidas
        : lidas.map((v) => ({ ...membros(v), conteudoEntrega: undefined }));
    corpo.variacoes = vindas.map(versaoDoCorpo);
  } else {
    if (typeof mudanca.conteudoEntrega === 'string')
      corpo.conteudoEntrega = mudanca.conteudoEntrega;
    for (const c of UNIDADE_SEM_NOME) corpo[c] = campoUnidade(r, c);
  }
  return corpo;
}
