/**
 * The store catalogue as the screens use it: one versioned document per
 * subscription. Money is integer cents; `estoqueAtual` null means unlimited.
 * `conteudoEntrega` (the goods themselves) is never read back, so it has no field here.
 */
import { membros, numeroFinito, objeto, texto } from '../../kit/json';

export type TipoEntrega = 'texto' | 'cargo' | 'manual' | 'arquivo';
export type ModoEstoque = 'itens' | 'contador';

/** A product without versions, or one of its versions. */
export interface UnidadeVenda {
  id: string;
  apelido: string;
  nome: string;
  precoCentavos: number;
  tipoEntrega: string;
  modoEstoque: string;
  estoqueAtual: number | null;
  maxPorCarrinho: number;
  cargoEntregaId: string | null;
  emoji: string | null;
  ativo: boolean;
  ordem: number;
}

export interface FaixaDesconto {
  min: number;
  pct: number;
}

export interface VisualNoPainel {
  nome: string | null;
  emoji: string | null;
  descricao: string | null;
}

export interface Postagem {
  canalId: string | null;
  mensagemId: string | null;
  erro: string | null;
}

export interface Produto extends UnidadeVenda {
  descricao: string | null;
  temVariacoes: boolean;
  variacoes: UnidadeVenda[];
  limitePorUsuario: number;
  limiteJanelaDias: number;
  descontosQtd: FaixaDesconto[];
  adicionaisIds: string[];
  precoMinimoCentavos: number | null;
  imagemUrl: string | null;
  thumbnailUrl: string | null;
  embedCor: string | null;
  blocos: unknown[];
  postagem: Postagem;
  painelIds: string[];
  painelOrdem: Record<string, number>;
  painelVisual: Record<string, VisualNoPainel>;
  /** The record as served, so a save can send back every field it does not edit. */
  bruto: Record<string, unknown>;
}

export interface Catalogo {
  version: number;
  produtos: Produto[];
}

const textoOuNulo = (v: unknown): string | null => texto(v) ?? null;
const inteiro = (v: unknown, padrao = 0): number => {
  const n = numeroFinito(v);
  return n === null ? padrao : Math.trunc(n);
};
const textos = (v: unknown): string[] =>
  Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];

function lerUnidade(v: unknown): UnidadeVenda {
  const m = membros(v);
  const estoque = numeroFinito(m.estoqueAtual);
  return {
    id: texto(m.id) ?? '',
    apelido: texto(m.apelido) ?? '',
    nome: texto(m.nome) ?? '',
    precoCentavos: inteiro(m.precoCentavos),
    tipoEntrega: texto(m.tipoEntrega) ?? 'manual',
    modoEstoque: texto(m.modoEstoque) ?? 'contador',
    estoqueAtual: estoque === null ? null : Math.trunc(estoque),
    maxPorCarrinho: inteiro(m.maxPorCarrinho, 1),
    cargoEntregaId: textoOuNulo(m.cargoEntregaId),
    emoji: textoOuNulo(m.emoji),
    ativo: m.ativo !== false,
    ordem: inteiro(m.ordem),
  };
}

function lerVisual(v: unknown): Record<string, VisualNoPainel> {
  const saida: Record<string, VisualNoPainel> = {};
  for (const [painel, visual] of Object.entries(membros(v))) {
    const m = membros(visual);
    saida[painel] = {
      nome: textoOuNulo(m.nome),
      emoji: textoOuNulo(m.emoji),
      descricao: textoOuNulo(m.descricao),
    };
  }
  return saida;
}

export function lerProduto(v: unknown): Produto {
  const m = membros(v);
  const ordemPainel: Record<string, number> = {};
  for (const [painel, n] of Object.entries(membros(m.painelOrdem)))
    ordemPainel[painel] = inteiro(n);
  const postagem = membros(m.postagem);
  const descontos = Array.isArray(m.descontosQtd) ? m.descontosQtd : [];
  return {
    ...lerUnidade(m),
    descricao: textoOuNulo(m.descricao),
    temVariacoes: m.temVariacoes === true,
    variacoes: Array.isArray(m.variacoes) ? m.variacoes.map(lerUnidade) : [],
    limitePorUsuario: inteiro(m.limitePorUsuario),
    limiteJanelaDias: inteiro(m.limiteJanelaDias),
    descontosQtd: descontos.map((f) => ({
      min: inteiro(membros(f).min),
      pct: inteiro(membros(f).pct),
    })),
    adicionaisIds: textos(m.adicionaisIds),
    precoMinimoCentavos: numeroFinito(m.precoMinimoCentavos),
    imagemUrl: textoOuNulo(m.imagemUrl),
    thumbnailUrl: textoOuNulo(m.thumbnailUrl),
    embedCor: textoOuNulo(m.embedCor),
    blocos: Array.isArray(m.blocos) ? m.blocos : [],
    postagem: {
      canalId: textoOuNulo(postagem.canalId),
      mensagemId: textoOuNulo(postagem.mensagemId),
      erro: textoOuNulo(postagem.erro),
    },
    painelIds: textos(m.painelIds),
    painelOrdem: ordemPainel,
    painelVisual: lerVisual(m.painelVisual),
    bruto: m,
  };
}

/** Reads the catalogue answer; products keep the order served. */
export function lerCatalogo(v: unknown): Catalogo {
  const m = objeto(v) ?? {};
  return {
    version: inteiro(m.version),
    produtos: Array.isArray(m.produtos) ? m.produtos.map(lerProduto) : [],
  };
}
