/**
 * The Discord message model: card blocks as they travel to and from the service,
 * the limit sets, validation with the owner-facing sentences and the defaults.
 * Pure functions; components and screens build on them.
 */

export type EstiloBotao = 'link' | 'resposta' | 'desativado';

export interface BotaoBloco {
  rotulo: string;
  emoji: string | null;
  estilo_botao: EstiloBotao;
  url: string | null;
  /** Reply text; only on "resposta" buttons. */
  resposta?: string;
}

export interface BlocoTexto {
  tipo: 'texto';
  conteudo: string;
}
export interface BlocoSeparador {
  tipo: 'separador';
  divisor: boolean;
  espaco: 'sm' | 'lg';
}
export interface BlocoImagens {
  tipo: 'imagens';
  urls: string[];
}
export interface BlocoBotoes {
  tipo: 'botoes';
  botoes: BotaoBloco[];
}
export type Bloco = BlocoTexto | BlocoSeparador | BlocoImagens | BlocoBotoes;
export type TipoBloco = Bloco['tipo'];

/** Fixed layout parts of the product card, kept in the same array as the blocks. */
export type TipoParte = 'titulo' | 'descricao' | 'preco' | 'comprar' | 'estoque' | 'foto';
export interface ParteLayout {
  tipo: TipoParte;
}
export type ItemCartao = Bloco | ParteLayout;

export type FormatoMensagem = 'componentsv2' | 'embed' | 'normal' | 'texto';

/** Maximum blocks and maximum button blocks of one message. */
export interface Limites {
  blocos: number;
  botoes: number;
}

export const LIMITES_MENSAGEM_LIVRE: Limites = { blocos: 20, botoes: 2 };
/** Welcome message, ticket panel, Robux purchase panel, store panel. */
export const LIMITES_PAINEL: Limites = { blocos: 15, botoes: 2 };
export const LIMITES_CARTAO_PRODUTO: Limites = { blocos: 10, botoes: 2 };

export const MAX_TEXTO = 2000;
export const MAX_ROTULO = 80;
export const MAX_RESPOSTA = 1000;
export const MAX_IMAGENS = 4;
export const MAX_BOTOES = 5;
export const MAX_URL = 500;

export const COR_PADRAO = '#4cc9f0';
export const COR_PADRAO_EMBED = '#1e1f22';
export const FORMATO_PADRAO: FormatoMensagem = 'componentsv2';

export const ROTULOS_BLOCO: Record<TipoBloco, string> = {
  texto: 'Texto',
  separador: 'Separador',
  imagens: 'Imagens',
  botoes: 'Botões',
};

export const ROTULOS_PARTE: Record<TipoParte, string> = {
  titulo: 'Título',
  descricao: 'Descrição',
  preco: 'Preço',
  comprar: 'Botão Comprar',
  estoque: 'Botão de estoque',
  foto: 'Foto grande',
};

const TIPOS_PARTE: readonly TipoParte[] = [
  'titulo',
  'descricao',
  'preco',
  'comprar',
  'estoque',
  'foto',
];

/** A block with the defaults of a freshly added one. */
export function novoBloco(tipo: TipoBloco): Bloco {
  switch (tipo) {
    case 'texto':
      return { tipo, conteudo: 'Escreva aqui. Dá pra usar **negrito** e # título.' };
    case 'separador':
      return { tipo, divisor: true, espaco: 'sm' };
    case 'imagens':
      return { tipo, urls: [''] };
    case 'botoes':
      return {
        tipo,
        botoes: [{ rotulo: 'Saiba mais', emoji: null, estilo_botao: 'link', url: '' }],
      };
  }
}

/** A button added inside an existing block. */
export function novoBotao(): BotaoBloco {
  return { rotulo: 'Novo botão', emoji: null, estilo_botao: 'desativado', url: null };
}

export function ehParte(item: ItemCartao): item is ParteLayout {
  return (TIPOS_PARTE as readonly string[]).includes(item.tipo);
}

/** Only the real blocks (what validation counts). */
export function semPartes(itens: readonly ItemCartao[]): Bloco[] {
  return itens.filter((i): i is Bloco => !ehParte(i));
}

// Tolerant reading.

function objeto(v: unknown): Record<string, unknown> | null {
  return typeof v === 'object' && v !== null && !Array.isArray(v)
    ? (v as Record<string, unknown>)
    : null;
}

function comoTexto(v: unknown): string {
  if (typeof v === 'string') return v;
  if (v === undefined || v === null) return '';
  if (typeof v === 'number' || typeof v === 'boolean' || typeof v === 'bigint') return String(v);
  return '';
}

function textoOuNulo(v: unknown): string | null {
  return v === undefined || v === null ? null : comoTexto(v);
}

function lerBotao(v: unknown): BotaoBloco | null {
  const o = objeto(v);
  if (!o) return null;
  const estilo: EstiloBotao =
    o.estilo_botao === 'desativado' || o.estilo_botao === 'resposta' ? o.estilo_botao : 'link';
  const botao: BotaoBloco = {
    rotulo: comoTexto(o.rotulo),
    emoji: textoOuNulo(o.emoji),
    estilo_botao: estilo,
    url: textoOuNulo(o.url),
  };
  if (estilo === 'resposta') botao.resposta = comoTexto(o.resposta);
  return botao;
}

function lerBloco(o: Record<string, unknown>): Bloco | null {
  switch (o.tipo) {
    case 'texto':
      return { tipo: 'texto', conteudo: comoTexto(o.conteudo) };
    case 'separador':
      return {
        tipo: 'separador',
        divisor: o.divisor !== false,
        espaco: o.espaco === 'lg' ? 'lg' : 'sm',
      };
    case 'imagens':
      return { tipo: 'imagens', urls: Array.isArray(o.urls) ? o.urls.map(comoTexto) : [] };
    case 'botoes':
      return {
        tipo: 'botoes',
        botoes: Array.isArray(o.botoes)
          ? o.botoes.map(lerBotao).filter((b): b is BotaoBloco => b !== null)
          : [],
      };
    default:
      return null;
  }
}

/** Reads a message's blocks: anything malformed is dropped or coerced, never thrown. */
export function lerBlocos(v: unknown): Bloco[] {
  if (!Array.isArray(v)) return [];
  const blocos: Bloco[] = [];
  for (const e of v) {
    const o = objeto(e);
    const b = o ? lerBloco(o) : null;
    if (b) blocos.push(b);
  }
  return blocos;
}

/**
 * Reads a product card's array: blocks plus its layout parts, each part once,
 * the legacy `compra` split into `comprar` + `estoque`, missing parts put back
 * (title first, description after it, the rest at the end in their order).
 */
export function lerItensCartao(v: unknown): ItemCartao[] {
  const itens: ItemCartao[] = [];
  const vistas = new Set<TipoParte>();
  const parte = (tipo: TipoParte) => {
    if (vistas.has(tipo)) return;
    vistas.add(tipo);
    itens.push({ tipo });
  };
  for (const e of Array.isArray(v) ? v : []) {
    const o = objeto(e);
    if (!o) continue;
    if (o.tipo === 'compra') {
      parte('comprar');
      parte('estoque');
    } else if (typeof o.tipo === 'string' && (TIPOS_PARTE as readonly string[]).includes(o.tipo)) {
      parte(o.tipo as TipoParte);
    } else {
      const b = lerBloco(o);
      if (b) itens.push(b);
    }
  }
  if (!vistas.has('titulo')) {
    itens.unshift({ tipo: 'titulo' });
    vistas.add('titulo');
  }
  if (!vistas.has('descricao')) {
    const i = itens.findIndex((x) => x.tipo === 'titulo');
    itens.splice(i + 1, 0, { tipo: 'descricao' });
    vistas.add('descricao');
  }
  for (const t of ['preco', 'comprar', 'estoque', 'foto'] as const) parte(t);
  return itens;
}

// Normalising for sending.

function normalizarBotao(b: BotaoBloco): BotaoBloco {
  const emoji = (b.emoji ?? '').trim();
  const saida: BotaoBloco = {
    rotulo: b.rotulo.trim(),
    emoji: emoji === '' ? null : emoji,
    estilo_botao: b.estilo_botao,
    url: b.estilo_botao === 'link' ? (b.url ?? '').trim() : null,
  };
  if (b.estilo_botao === 'resposta') saida.resposta = (b.resposta ?? '').trim();
  return saida;
}

/** The blocks as a save sends them (layout parts as `{tipo}` only). */
export function normalizarBlocos<T extends ItemCartao>(itens: readonly T[]): T[] {
  return itens.map((i): T => {
    if (ehParte(i)) return { tipo: i.tipo } as T;
    if (i.tipo === 'imagens') return { ...i, urls: i.urls.map((u) => u.trim()) };
    if (i.tipo === 'botoes') return { ...i, botoes: i.botoes.map(normalizarBotao) };
    return i;
  });
}

// Validation.

/** An absolute https address with a host, parsed by the platform's URL parser. */
export function ehEnderecoHttps(texto: string): boolean {
  let url: URL;
  try {
    url = new URL(texto);
  } catch {
    return false;
  }
  return url.protocol === 'https:' && url.hostname !== '';
}

function validarBloco(b: Bloco, n: number): string | null {
  switch (b.tipo) {
    case 'texto':
      return b.conteudo.length > MAX_TEXTO ? `O bloco de texto ${n} passa de 2000 letras.` : null;
    case 'separador':
      return null;
    case 'imagens': {
      const urls = b.urls.map((u) => u.trim());
      if (urls.length === 0 || urls.some((u) => u === ''))
        return `A galeria (bloco ${n}) tem imagem em branco: envie uma ou tire a linha.`;
      if (urls.length > MAX_IMAGENS) return `A galeria (bloco ${n}) aceita até 4 imagens.`;
      if (urls.some((u) => u.length > MAX_URL || !ehEnderecoHttps(u)))
        return `A galeria (bloco ${n}) só aceita link https://.`;
      return null;
    }
    case 'botoes': {
      if (b.botoes.length === 0) return `O bloco de botões ${n} está vazio.`;
      if (b.botoes.length > MAX_BOTOES) return `O bloco de botões ${n} aceita até 5 botões.`;
      for (const [i, botao] of b.botoes.entries()) {
        const c = i + 1;
        const rotulo = botao.rotulo.trim();
        if (rotulo === '' || rotulo.length > MAX_ROTULO)
          return `O botão ${c} do bloco ${n} precisa de um texto (até 80 letras).`;
        if (botao.estilo_botao === 'link' && !ehEnderecoHttps((botao.url ?? '').trim()))
          return `O botão “${rotulo}” (bloco ${n}) é um link e precisa de um endereço https://.`;
        if (botao.estilo_botao === 'resposta') {
          const resposta = (botao.resposta ?? '').trim();
          if (resposta === '')
            return `O botão “${rotulo}” (bloco ${n}) responde uma mensagem: escreva a resposta.`;
          if (resposta.length > MAX_RESPOSTA)
            return `A resposta do botão “${rotulo}” (bloco ${n}) passa de 1000 letras.`;
        }
      }
      return null;
    }
  }
}

/** The first thing Discord would refuse, as the sentence a save shows; null when fine. */
export function validarBlocos(blocos: readonly Bloco[], limites: Limites): string | null {
  if (blocos.length > limites.blocos) return `No máximo ${limites.blocos} blocos.`;
  const deBotoes = blocos.filter((b) => b.tipo === 'botoes').length;
  if (deBotoes > limites.botoes) return `No máximo ${limites.botoes} blocos de botões.`;
  for (const [i, b] of blocos.entries()) {
    const erro = validarBloco(b, i + 1);
    if (erro) return erro;
  }
  return null;
}

/** Moves the item at `de` to `para`; out-of-range or equal positions change nothing. */
export function moverItem<T>(lista: readonly T[], de: number, para: number): T[] {
  const n = lista.length;
  if (de === para || de < 0 || para < 0 || de >= n || para >= n) return [...lista];
  const copia = [...lista];
  const [item] = copia.splice(de, 1);
  copia.splice(para, 0, item as T);
  return copia;
}
