/**
 * Free messages: which library a bot keeps them in, the working record and the
 * three wire forms (what the service sent is passed back untouched), the card
 * title convention, the steps of the editor, the save checks, finding a saved
 * message again and waiting for the store bot to post.
 */
import { membros, objeto, texto } from '../../kit';
import {
  LIMITES_MENSAGEM_LIVRE,
  lerBlocos,
  normalizarBlocos,
  validarBlocos,
  type Bloco,
} from '../mensagem/modelo';

export type Fonte = 'robux' | 'loja' | 'outro';
export type TipoMensagem = 'componentsv2' | 'embed' | 'normal';
export type EstiloMensagem = 'secondary' | 'primary' | 'success' | 'danger';

export interface AcaoBotao {
  valor: string;
  rotulo: string;
}

export const ACOES: Record<Fonte, readonly AcaoBotao[]> = {
  robux: [
    { valor: 'link', rotulo: 'Abrir link' },
    { valor: 'comprar_robux', rotulo: 'Comprar Robux' },
    { valor: 'loja_gamepass', rotulo: 'Loja de Game Pass' },
  ],
  loja: [
    { valor: 'link', rotulo: 'Abrir link' },
    { valor: 'desativado', rotulo: 'Só enfeite (sem clique)' },
  ],
  outro: [
    { valor: 'link', rotulo: 'Abrir link' },
    { valor: 'desativado', rotulo: 'Só enfeite (sem clique)' },
  ],
};

export const ESTILOS: readonly { valor: EstiloMensagem; rotulo: string }[] = [
  { valor: 'secondary', rotulo: 'Cinza' },
  { valor: 'primary', rotulo: 'Azul' },
  { valor: 'success', rotulo: 'Verde' },
  { valor: 'danger', rotulo: 'Vermelho' },
];

export const COR_LIVRE = '#4cc9f0';
export const MAX_CAMPOS = 25;
export const MAX_BOTOES_MENSAGEM = 5;

/** The library of a bot's systems: the Robux bot's, the store-only bot's, or the generic one. */
export function fonteDe(sistemas: readonly string[]): Fonte {
  if (sistemas.includes('sis-robux')) return 'robux';
  if (sistemas.length === 1 && sistemas[0] === 'sis-vendas') return 'loja';
  return 'outro';
}

export interface BotaoMensagem {
  rotulo: string;
  emoji: string;
  estilo: EstiloMensagem;
  acao: string;
  destino: string;
}

export interface CampoMensagem {
  nome: string;
  valor: string;
  emLinha: boolean;
}

export interface MensagemLivre {
  id: string | null;
  nome: string;
  tipo: TipoMensagem;
  canalId: string | null;
  cor: string;
  conteudo: string;
  autor: string;
  titulo: string;
  descricao: string;
  url: string;
  campos: CampoMensagem[];
  miniaturaUrl: string;
  imagemUrl: string;
  rodape: string;
  botoes: BotaoMensagem[];
  blocos: Bloco[];
  publicadaEm: string | null;
  /** The item as the service sent it, passed back on write. */
  original: Record<string, unknown>;
}

const str = (v: unknown): string =>
  typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '';
const idOuNulo = (v: unknown): string | null => {
  const t = str(v);
  return t === '' ? null : t;
};

function lerTipo(v: unknown): TipoMensagem {
  return v === 'componentsv2' || v === 'embed' || v === 'normal' ? v : 'embed';
}

function lerEstilo(v: unknown): EstiloMensagem {
  return v === 'primary' || v === 'success' || v === 'danger' ? v : 'secondary';
}

function lerBotoes(v: unknown): BotaoMensagem[] {
  return (Array.isArray(v) ? v : []).flatMap((e): BotaoMensagem[] => {
    const o = objeto(e);
    if (!o) return [];
    return [
      {
        rotulo: str(o.rotulo),
        emoji: str(o.emoji),
        estilo: lerEstilo(o.estilo),
        acao: str(o.acao) || 'link',
        destino: str(o.destino),
      },
    ];
  });
}

function lerCampos(v: unknown): CampoMensagem[] {
  return (Array.isArray(v) ? v : []).flatMap((e): CampoMensagem[] => {
    const o = objeto(e);
    return o ? [{ nome: str(o.nome), valor: str(o.valor), emLinha: o.emLinha === true }] : [];
  });
}

function corOuPadrao(v: unknown): string {
  const c = str(v);
  return /^#[0-9a-fA-F]{6}$/.test(c) ? c : COR_LIVRE;
}

/** An item of the Robux or the generic library. */
export function lerMensagem(v: unknown, agora: () => string = () => new Date().toISOString()) {
  const o = membros(v);
  const publicada = idOuNulo(o.mensagemId) !== null;
  const m: MensagemLivre = {
    id: idOuNulo(o.id),
    nome: str(o.nome) || 'Mensagem',
    tipo: lerTipo(o.tipo),
    canalId: idOuNulo(o.canalId),
    cor: corOuPadrao(o.cor),
    conteudo: str(o.conteudo),
    autor: str(o.autor),
    titulo: str(o.titulo),
    descricao: str(o.descricao),
    url: str(o.url),
    campos: lerCampos(o.campos),
    miniaturaUrl: str(o.miniaturaUrl),
    imagemUrl: str(o.imagemUrl),
    rodape: str(o.rodape),
    botoes: lerBotoes(o.botoes),
    blocos: lerBlocos(o.blocos),
    publicadaEm: publicada ? (texto(o.atualizadaEm) ?? agora()) : null,
    original: o,
  };
  return m;
}

/** An item of the store library; null for one with a special role elsewhere in the store. */
export function lerEmbed(v: unknown): MensagemLivre | null {
  const o = membros(v);
  if (o.papelEspecial !== undefined && o.papelEspecial !== null) return null;
  const e = membros(o.embed);
  return {
    id: idOuNulo(o.id),
    nome: str(o.nome) || 'Embed',
    tipo: lerTipo(o.tipo),
    canalId: idOuNulo(o.canalId),
    cor: corOuPadrao(o.cor),
    conteudo: str(o.conteudo),
    autor: str(e.autor),
    titulo: str(e.titulo),
    descricao: str(e.descricao),
    url: str(e.url),
    campos: lerCampos(e.campos),
    miniaturaUrl: str(e.miniaturaUrl),
    imagemUrl: str(e.imagemUrl),
    rodape: str(e.rodape),
    botoes: lerBotoes(o.botoes),
    blocos: lerBlocos(o.blocos),
    publicadaEm: texto(o.publicadoEm) ?? null,
    original: o,
  };
}

export interface Biblioteca {
  version: unknown;
  mensagens: MensagemLivre[];
}

export function lerBiblioteca(fonte: Fonte, v: unknown): Biblioteca {
  const o = membros(v);
  const itens = fonte === 'loja' ? o.embeds : o.mensagens;
  const lista = Array.isArray(itens) ? itens : [];
  const mensagens =
    fonte === 'loja'
      ? lista.flatMap((e) => {
          const m = lerEmbed(e);
          return m ? [m] : [];
        })
      : lista.map((e) => lerMensagem(e));
  return { version: o.version, mensagens };
}

/** A new message: a card with the default colour and the given name. */
export function novaMensagem(nome: string): MensagemLivre {
  return {
    id: null,
    nome,
    tipo: 'componentsv2',
    canalId: null,
    cor: COR_LIVRE,
    conteudo: '',
    autor: '',
    titulo: '',
    descricao: '',
    url: '',
    campos: [],
    miniaturaUrl: '',
    imagemUrl: '',
    rodape: '',
    botoes: [],
    blocos: [],
    publicadaEm: null,
    original: {},
  };
}

function camposEditados(m: MensagemLivre) {
  return {
    nome: m.nome,
    tipo: m.tipo,
    canalId: m.canalId,
    cor: m.cor,
    conteudo: m.conteudo,
  };
}

function embedEditado(m: MensagemLivre) {
  return {
    autor: m.autor,
    titulo: m.titulo,
    descricao: m.descricao,
    url: m.url,
    campos: m.campos.map((c) => ({ ...c })),
    miniaturaUrl: m.miniaturaUrl,
    imagemUrl: m.imagemUrl,
    rodape: m.rodape,
  };
}

/** The Robux or generic item as written: everything read, the write defaults, then the edits. */
export function escreverMensagem(m: MensagemLivre): Record<string, unknown> {
  return {
    mencionarEveryone: false,
    cargosMencionados: [],
    usuariosMencionados: [],
    mensagemId: null,
    atualizadaEm: null,
    ...m.original,
    id: m.id ?? '',
    ...camposEditados(m),
    ...embedEditado(m),
    botoes: m.botoes.map((b) => ({ ...b })),
    blocos: normalizarBlocos(m.blocos),
  };
}

const EXTRAS_LOJA = [
  'mencoes',
  'repostagemAtivo',
  'repostagemIntervaloMin',
  'papelEspecial',
  'ordem',
] as const;

/** The store item as written: the store takes link or decoration buttons only. */
export function escreverEmbed(m: MensagemLivre, version: unknown): Record<string, unknown> {
  const corpo: Record<string, unknown> = {
    version,
    ...camposEditados(m),
    embed: embedEditado(m),
    botoes: m.botoes.map((b) => ({ ...b, acao: b.acao === 'link' ? 'link' : 'desativado' })),
    blocos: normalizarBlocos(m.blocos),
  };
  for (const k of EXTRAS_LOJA) if (k in m.original) corpo[k] = m.original[k];
  return corpo;
}

// The card's title line inside `conteudo`.

export interface TituloCartao {
  emoji: string;
  titulo: string;
  corpo: string;
}

const EMOJI_INICIAL = /^(<a?:\w{2,32}:\d{15,25}>|\p{Extended_Pictographic}\uFE0F?)[ \t]*/u;

/** "## " + optional emoji + blank + title on the first line; the rest is the body. */
export function lerTitulo(conteudo: string): TituloCartao {
  if (!conteudo.startsWith('## ')) return { emoji: '', titulo: '', corpo: conteudo };
  const quebra = conteudo.indexOf('\n');
  const linha = (quebra < 0 ? conteudo : conteudo.slice(0, quebra)).slice(3);
  const corpo = quebra < 0 ? '' : conteudo.slice(quebra + 1);
  const m = EMOJI_INICIAL.exec(linha);
  if (!m) return { emoji: '', titulo: linha, corpo };
  return { emoji: m[1] ?? '', titulo: linha.slice(m[0].length), corpo };
}

export function escreverTitulo({ emoji, titulo, corpo }: TituloCartao): string {
  const cabeca = [emoji.trim(), titulo].filter((p) => p !== '').join(' ');
  if (cabeca.trim() === '') return corpo;
  return corpo === '' ? `## ${cabeca}` : `## ${cabeca}\n${corpo}`;
}

// Editor steps.

export interface Passos {
  /** "Blocos do cartão" or "Campos"; null for plain text. */
  extra: number | null;
  /** null when the step is hidden (a card without message buttons). */
  botoes: number | null;
  publicar: number;
}

export function passos(tipo: TipoMensagem, nBotoes: number): Passos {
  if (tipo === 'normal') return { extra: null, botoes: 3, publicar: 4 };
  if (tipo === 'componentsv2' && nBotoes === 0) return { extra: 3, botoes: null, publicar: 4 };
  return { extra: 3, botoes: 4, publicar: 5 };
}

// Save checks.

export function novoBotaoMensagem(fonte: Fonte): BotaoMensagem {
  return {
    rotulo: 'Abrir',
    emoji: '',
    estilo: 'secondary',
    acao: ACOES[fonte][0]?.valor ?? 'link',
    destino: '',
  };
}

export function validarMensagem(m: MensagemLivre): string | null {
  if (m.tipo === 'componentsv2') {
    const erro = validarBlocos(normalizarBlocos(m.blocos), LIMITES_MENSAGEM_LIVRE);
    if (erro) return erro;
  }
  for (const [i, b] of m.botoes.entries()) {
    const n = i + 1;
    const rotulo = b.rotulo.trim();
    if (rotulo === '' && b.emoji.trim() === '')
      return `O ${n}º botão precisa de um texto ou emoji.`;
    if (b.acao === 'link' && !/^https:\/\/\S+$/.test(b.destino.trim()))
      return `O botão “${rotulo === '' ? `${n}º botão` : rotulo}” abre um link: cole o endereço https://.`;
  }
  return null;
}

/**
 * The saved message in the list read after a save: by its id; a new one as the
 * item whose id was not there before (so a same-named or concurrently saved
 * message is never taken over); only when that is ambiguous, the last item (the
 * generic library) or the last item with the same name (the Robux library).
 */
export function acharSalva(
  fonte: Fonte,
  m: MensagemLivre,
  idsAntes: ReadonlySet<string>,
  depois: readonly MensagemLivre[],
): MensagemLivre | null {
  if (m.id !== null) return depois.find((x) => x.id === m.id) ?? null;
  const novas = depois.filter((x) => x.id !== null && !idsAntes.has(x.id));
  if (novas.length === 1) return novas[0] ?? null;
  const candidatas = novas.length > 0 ? novas : depois;
  const escolhidas =
    fonte === 'robux' ? candidatas.filter((x) => x.nome === m.nome) : [...candidatas];
  return escolhidas[escolhidas.length - 1] ?? null;
}

// Waiting for the store bot.

export type DesfechoPublicacao = 'executado' | 'falhou' | 'sem-confirmacao';

export interface AlvoPublicacao {
  /** The command the publish answered with, when it said. */
  comandoId: unknown;
  embedId: string;
  /** When the publish was sent (ms); a record older than this is another publication. */
  desde: number;
}

/** The command this publication queued in a list read from the store queue. */
export function comandoDaPublicacao(lista: readonly unknown[], alvo: AlvoPublicacao) {
  const registros = lista.map(membros);
  if (alvo.comandoId !== undefined && alvo.comandoId !== null)
    return registros.find((r) => r.id === alvo.comandoId) ?? null;
  return (
    registros.find((r) => {
      const parametros = membros(r.parametros);
      const embed = r.embedId ?? parametros.embedId;
      const criado = Date.parse(str(r.criado_em));
      return (
        str(r.acao).includes('publicar') &&
        (embed === undefined || embed === alvo.embedId) &&
        Number.isFinite(criado) &&
        criado >= alvo.desde - 1000
      );
    }) ?? null
  );
}

export const PASSO_PUBLICACAO_MS = 1500;
export const LIMITE_PUBLICACAO_MS = 10_000;

/**
 * Reads the queue every 1.5 s for up to 10 s (a failed read is an empty list)
 * until this publication's command is `executado` or `falhou`.
 */
export async function esperarPublicacao(
  ler: () => Promise<unknown[]>,
  alvo: AlvoPublicacao,
  dormir: (ms: number) => Promise<void>,
): Promise<DesfechoPublicacao> {
  for (let passado = 0; passado + PASSO_PUBLICACAO_MS <= LIMITE_PUBLICACAO_MS;) {
    await dormir(PASSO_PUBLICACAO_MS);
    passado += PASSO_PUBLICACAO_MS;
    const lista = await ler().catch((): unknown[] => []);
    const c = comandoDaPublicacao(lista, alvo);
    if (c?.status === 'executado') return 'executado';
    if (c?.status === 'falhou') return 'falhou';
  }
  return 'sem-confirmacao';
}
