/**
 * The server template (roles, categories, channels and who sees them) as pure
 * rules: reading the service copy, the starting template, ids, Discord names,
 * effective visibility, permissions as big integers and every edit the screen makes.
 */
import { membros } from '../../kit/json';

export type TipoCanalModelo = 'texto' | 'voz' | 'forum' | 'anuncios' | 'palco';

export interface CargoModelo {
  id: string;
  nome: string;
  /** "#rrggbb" or null ("Sem cor"). */
  cor: string | null;
  /** Discord permission bits as a decimal string. */
  permissoes: string;
  separado: boolean;
  mencionavel: boolean;
  verificado: boolean;
}

export interface CanalModelo {
  id: string;
  nome: string;
  tipo: TipoCanalModelo;
  topico: string | null;
  /** Synchronised with its category: the category's visibility and read-only flag apply. */
  herda: boolean;
  /** Role ids, or null: everybody sees it. */
  cargos_que_veem: string[] | null;
  so_leitura: boolean;
  painel: boolean;
}

export interface CategoriaModelo {
  id: string;
  nome: string;
  cargos_que_veem: string[] | null;
  so_leitura: boolean;
  canais: CanalModelo[];
}

export interface ModeloServidor {
  versao: number;
  cargos: CargoModelo[];
  sem_categoria: CanalModelo[];
  categorias: CategoriaModelo[];
}

export const NOME_MAXIMO = 100;
export const TOPICO_MAXIMO = 1024;
export const COR_SEM_COR = '#99aab5';
/** Background of the Discord-like member list (`.md-membros`), where role colours are text. */
export const FUNDO_MEMBROS = '#2b2d31';

function luminancia(hex: string): number {
  const canal = (i: number) => {
    const c = parseInt(hex.slice(i, i + 2), 16) / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * canal(1) + 0.7152 * canal(3) + 0.0722 * canal(5);
}

export function contraste(a: string, b: string): number {
  const [x, y] = [luminancia(a), luminancia(b)].sort((m, n) => n - m) as [number, number];
  return (x + 0.05) / (y + 0.05);
}

/**
 * A role colour as readable text on a dark `fundo`: the colour itself when it
 * already reaches 4.5:1, else mixed towards white just enough (any role may
 * pick a dark colour, and the member list must stay legible).
 */
export function corLegivel(cor: string, fundo = FUNDO_MEMBROS): string {
  const hex = (n: number) => Math.round(n).toString(16).padStart(2, '0');
  for (let passo = 0; passo <= 20; passo++) {
    const t = passo / 20;
    const misturada =
      '#' +
      [1, 3, 5].map((i) => hex(parseInt(cor.slice(i, i + 2), 16) * (1 - t) + 255 * t)).join('');
    if (contraste(misturada, fundo) >= 4.5) return misturada;
  }
  return '#ffffff';
}

export const TIPOS_CANAL: readonly { tipo: TipoCanalModelo; nome: string; dica: string }[] = [
  { tipo: 'texto', nome: 'Texto', dica: 'Mensagens, imagens, GIFs, emojis, opiniões e piadas.' },
  { tipo: 'voz', nome: 'Voz', dica: 'Conversa por voz, vídeo e tela compartilhada.' },
  { tipo: 'forum', nome: 'Fórum', dica: 'Um espaço com tópicos organizados, cada assunto no seu.' },
  {
    tipo: 'anuncios',
    nome: 'Anúncios',
    dica: 'Avisos que os membros podem seguir. Sem Comunidade ligada no servidor, sai como texto.',
  },
  {
    tipo: 'palco',
    nome: 'Palco',
    dica: 'Eventos com plateia ouvindo. Sem Comunidade ligada no servidor, sai como voz.',
  },
];

export const ADMINISTRADOR = 1n << 3n;

export interface Permissao {
  nome: string;
  dica: string | null;
  bit: bigint;
}

export const PERMISSOES: readonly Permissao[] = [
  { nome: 'Administrador', dica: 'Pode tudo. Dê só pra quem você confia.', bit: ADMINISTRADOR },
  {
    nome: 'Gerenciar servidor',
    dica: 'Muda nome, ícone e configurações do servidor.',
    bit: 1n << 5n,
  },
  { nome: 'Gerenciar canais', dica: 'Cria, edita e apaga canais.', bit: 1n << 4n },
  { nome: 'Gerenciar cargos', dica: 'Cria cargos e dá cargos pros outros.', bit: 1n << 28n },
  {
    nome: 'Gerenciar mensagens',
    dica: 'Apaga mensagem dos outros e fixa mensagens.',
    bit: 1n << 13n,
  },
  { nome: 'Expulsar membros', dica: null, bit: 1n << 1n },
  { nome: 'Banir membros', dica: null, bit: 1n << 2n },
  { nome: 'Castigar membros', dica: 'Deixa a pessoa sem falar por um tempo.', bit: 1n << 40n },
  { nome: 'Mencionar @everyone', dica: null, bit: 1n << 17n },
];

/** A permission string as a big integer; anything but plain digits counts as 0. */
export function lerPermissoes(s: unknown): bigint {
  if (typeof s !== 'string' || !/^\d{1,30}$/.test(s)) return 0n;
  return BigInt(s);
}

export function temPermissao(s: string, bit: bigint): boolean {
  return (lerPermissoes(s) & bit) !== 0n;
}

/** Sets or clears one bit, keeping the others. */
export function comPermissao(s: string, bit: bigint, ligada: boolean): string {
  const v = lerPermissoes(s);
  return (ligada ? v | bit : v & ~bit).toString();
}

export function ehAdministrador(c: CargoModelo): boolean {
  return temPermissao(c.permissoes, ADMINISTRADOR);
}

/** "n", the time in base 36 and five random base-36 characters. */
export function novoId(agora: number = Date.now(), aleatorio: () => number = Math.random): string {
  let resto = '';
  for (let i = 0; i < 5; i += 1) resto += Math.floor(aleatorio() * 36).toString(36);
  return `n${agora.toString(36)}${resto}`;
}

export function ehTextoLike(tipo: TipoCanalModelo): boolean {
  return tipo !== 'voz' && tipo !== 'palco';
}

/** How Discord shows a name: text-like ones trimmed, lower case, blanks as one hyphen. */
export function nomeNoDiscord(nome: string, tipo: TipoCanalModelo): string {
  if (!ehTextoLike(tipo)) return nome;
  return nome.trim().toLowerCase().replace(/\s+/g, '-');
}

// ── reading ─────────────────────────────────────────────────────────────────

function txt(v: unknown, padrao = ''): string {
  return typeof v === 'string' ? v : padrao;
}

function ids(v: unknown): string[] | null {
  return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : null;
}

function lerCor(v: unknown): string | null {
  return typeof v === 'string' && /^#[0-9a-fA-F]{6}$/.test(v) ? v : null;
}

function lerCanal(v: unknown): CanalModelo | null {
  const r = membros(v);
  const id = txt(r.id);
  if (id === '') return null;
  const tipo = TIPOS_CANAL.some((t) => t.tipo === r.tipo) ? (r.tipo as TipoCanalModelo) : 'texto';
  return {
    id,
    nome: txt(r.nome),
    tipo,
    topico: typeof r.topico === 'string' ? r.topico : null,
    herda: r.herda === true,
    cargos_que_veem: ids(r.cargos_que_veem),
    so_leitura: r.so_leitura === true,
    painel: r.painel === true,
  };
}

function canais(v: unknown): CanalModelo[] {
  return Array.isArray(v) ? v.map(lerCanal).filter((c): c is CanalModelo => c !== null) : [];
}

/** The service's `modelo`, or null when there is none (malformed entries dropped). */
export function lerModelo(valor: unknown): ModeloServidor | null {
  if (typeof valor !== 'object' || valor === null) return null;
  const r = valor as Record<string, unknown>;
  const cargos = Array.isArray(r.cargos)
    ? r.cargos
        .map((v): CargoModelo | null => {
          const c = membros(v);
          const id = txt(c.id);
          if (id === '') return null;
          return {
            id,
            nome: txt(c.nome),
            cor: lerCor(c.cor),
            permissoes: lerPermissoes(c.permissoes).toString(),
            separado: c.separado === true,
            mencionavel: c.mencionavel === true,
            verificado: c.verificado === true,
          };
        })
        .filter((c): c is CargoModelo => c !== null)
    : [];
  const categorias = Array.isArray(r.categorias)
    ? r.categorias
        .map((v): CategoriaModelo | null => {
          const k = membros(v);
          const id = txt(k.id);
          if (id === '') return null;
          return {
            id,
            nome: txt(k.nome),
            cargos_que_veem: ids(k.cargos_que_veem),
            so_leitura: k.so_leitura === true,
            canais: canais(k.canais),
          };
        })
        .filter((k): k is CategoriaModelo => k !== null)
    : [];
  return { versao: 1, cargos, sem_categoria: canais(r.sem_categoria), categorias };
}

/** Structural equality of two templates (both as read by `lerModelo` or made here). */
export function mesmoModelo(a: ModeloServidor | null, b: ModeloServidor | null): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

export function contarCanais(m: ModeloServidor): number {
  return m.sem_categoria.length + m.categorias.reduce((n, k) => n + k.canais.length, 0);
}

// ── new things ──────────────────────────────────────────────────────────────

export function novoCargo(id: string): CargoModelo {
  return {
    id,
    nome: 'novo cargo',
    cor: null,
    permissoes: '0',
    separado: false,
    mencionavel: false,
    verificado: false,
  };
}

export function novoCanal(id: string, tipo: TipoCanalModelo, emCategoria: boolean): CanalModelo {
  return {
    id,
    nome: ehTextoLike(tipo) ? 'novo-canal' : 'Geral',
    tipo,
    topico: null,
    herda: emCategoria,
    cargos_que_veem: null,
    so_leitura: false,
    painel: false,
  };
}

export function novaCategoria(id: string): CategoriaModelo {
  return { id, nome: 'NOVA CATEGORIA', cargos_que_veem: null, so_leitura: false, canais: [] };
}

/** The template "Começar do zero" loads (unsaved). */
export function modeloInicial(gerarId: () => string = novoId): ModeloServidor {
  const staff = gerarId();
  const verificado = gerarId();
  const canal = (nome: string, tipo: TipoCanalModelo, extra: Partial<CanalModelo> = {}) => ({
    ...novoCanal(gerarId(), tipo, true),
    nome,
    ...extra,
  });
  return {
    versao: 1,
    cargos: [
      {
        ...novoCargo(staff),
        nome: 'Staff',
        cor: '#E74C3C',
        separado: true,
        permissoes: ADMINISTRADOR.toString(),
      },
      { ...novoCargo(verificado), nome: 'Verificado', cor: '#A855F7', verificado: true },
    ],
    sem_categoria: [canal('verifique-se', 'texto', { herda: false, painel: true })],
    categorias: [
      {
        ...novaCategoria(gerarId()),
        nome: 'INFORMAÇÕES',
        canais: [
          canal('regras', 'texto', { herda: false, so_leitura: true }),
          canal('anúncios', 'texto', { herda: false, so_leitura: true }),
        ],
      },
      {
        ...novaCategoria(gerarId()),
        nome: 'COMUNIDADE',
        cargos_que_veem: [verificado],
        canais: [canal('chat-geral', 'texto'), canal('Geral', 'voz')],
      },
    ],
  };
}

// ── visibility ──────────────────────────────────────────────────────────────

/** Who looks: the owner (sees all), somebody without a role, or one role. */
export type Visao = { tipo: 'dono' } | { tipo: 'sem-cargo' } | { tipo: 'cargo'; id: string };

export interface Acesso {
  cargos_que_veem: string[] | null;
  so_leitura: boolean;
}

/** A channel's own settings, or its category's while synchronised with one. */
export function acessoEfetivo(canal: CanalModelo, categoria: CategoriaModelo | null): Acesso {
  const fonte = canal.herda && categoria ? categoria : canal;
  return { cargos_que_veem: fonte.cargos_que_veem, so_leitura: fonte.so_leitura };
}

export function ve(visao: Visao, cargosQueVeem: string[] | null, cargos: CargoModelo[]): boolean {
  if (visao.tipo === 'dono' || cargosQueVeem === null) return true;
  if (visao.tipo === 'sem-cargo') return false;
  const cargo = cargos.find((c) => c.id === visao.id);
  return cargosQueVeem.includes(visao.id) || (cargo !== undefined && ehAdministrador(cargo));
}

export function veCanal(
  m: ModeloServidor,
  visao: Visao,
  canal: CanalModelo,
  categoria: CategoriaModelo | null,
): boolean {
  if (categoria && !ve(visao, categoria.cargos_que_veem, m.cargos)) return false;
  return ve(visao, acessoEfetivo(canal, categoria).cargos_que_veem, m.cargos);
}

/** Roles that see a place whatever its list says (Administrator): locked in "Quem pode ver". */
export function cargosQueSempreVeem(m: ModeloServidor): string[] {
  return m.cargos.filter(ehAdministrador).map((c) => c.id);
}

// ── edits ───────────────────────────────────────────────────────────────────

function mapearCanais(
  m: ModeloServidor,
  f: (c: CanalModelo, k: CategoriaModelo | null) => CanalModelo,
): ModeloServidor {
  return {
    ...m,
    sem_categoria: m.sem_categoria.map((c) => f(c, null)),
    categorias: m.categorias.map((k) => ({ ...k, canais: k.canais.map((c) => f(c, k)) })),
  };
}

/** The channel and its category (null outside categories), or null when unknown. */
export function acharCanal(
  m: ModeloServidor,
  id: string,
): { canal: CanalModelo; categoria: CategoriaModelo | null } | null {
  const solto = m.sem_categoria.find((c) => c.id === id);
  if (solto) return { canal: solto, categoria: null };
  for (const k of m.categorias) {
    const c = k.canais.find((x) => x.id === id);
    if (c) return { canal: c, categoria: k };
  }
  return null;
}

/** Unsynchronised, keeping what it showed: the category's settings are copied in. */
export function desligarSincronia(c: CanalModelo, k: CategoriaModelo | null): CanalModelo {
  if (!c.herda) return c;
  const a = acessoEfetivo(c, k);
  return {
    ...c,
    herda: false,
    cargos_que_veem: a.cargos_que_veem === null ? null : [...a.cargos_que_veem],
    so_leitura: a.so_leitura,
  };
}

/** Replaces a channel (same id), marking it the only panel channel when it is one. */
export function trocarCanal(m: ModeloServidor, novo: CanalModelo): ModeloServidor {
  return mapearCanais(m, (c) =>
    c.id === novo.id ? novo : novo.painel && c.painel ? { ...c, painel: false } : c,
  );
}

/** Adds a channel at the end of a category (or of the channels outside categories). */
export function adicionarCanal(
  m: ModeloServidor,
  canal: CanalModelo,
  categoria: string | null,
): ModeloServidor {
  const limpo = canal.painel ? mapearCanais(m, (c) => (c.painel ? { ...c, painel: false } : c)) : m;
  const dentro = categoria !== null && limpo.categorias.some((k) => k.id === categoria);
  if (!dentro)
    return { ...limpo, sem_categoria: [...limpo.sem_categoria, { ...canal, herda: false }] };
  return {
    ...limpo,
    categorias: limpo.categorias.map((k) =>
      k.id === categoria ? { ...k, canais: [...k.canais, canal] } : k,
    ),
  };
}

export function apagarCanal(m: ModeloServidor, id: string): ModeloServidor {
  return {
    ...m,
    sem_categoria: m.sem_categoria.filter((c) => c.id !== id),
    categorias: m.categorias.map((k) => ({ ...k, canais: k.canais.filter((c) => c.id !== id) })),
  };
}

export function trocarCategoria(m: ModeloServidor, nova: CategoriaModelo): ModeloServidor {
  return { ...m, categorias: m.categorias.map((k) => (k.id === nova.id ? nova : k)) };
}

/** Its channels go to the end of those outside categories, no longer synchronised. */
export function apagarCategoria(m: ModeloServidor, id: string): ModeloServidor {
  const k = m.categorias.find((x) => x.id === id);
  if (!k) return m;
  return {
    ...m,
    sem_categoria: [...m.sem_categoria, ...k.canais.map((c) => desligarSincronia(c, k))],
    categorias: m.categorias.filter((x) => x.id !== id),
  };
}

export function marcarPainel(m: ModeloServidor, id: string): ModeloServidor {
  return mapearCanais(m, (c) => ({ ...c, painel: c.id === id }));
}

/** Replaces a role; a role marked verified unmarks every other. */
export function trocarCargo(m: ModeloServidor, novo: CargoModelo): ModeloServidor {
  return {
    ...m,
    cargos: m.cargos.map((c) =>
      c.id === novo.id ? novo : novo.verificado && c.verificado ? { ...c, verificado: false } : c,
    ),
  };
}

/** The role goes, and with it every mention in who-sees lists. */
export function apagarCargo(m: ModeloServidor, id: string): ModeloServidor {
  const tirar = (l: string[] | null) => (l === null ? null : l.filter((x) => x !== id));
  const semCargo = mapearCanais(m, (c) => ({ ...c, cargos_que_veem: tirar(c.cargos_que_veem) }));
  return {
    ...semCargo,
    cargos: m.cargos.filter((c) => c.id !== id),
    categorias: semCargo.categorias.map((k) => ({
      ...k,
      cargos_que_veem: tirar(k.cargos_que_veem),
    })),
  };
}

export function moverNaLista<T>(lista: readonly T[], de: number, para: number): T[] {
  const copia = [...lista];
  const [item] = copia.splice(de, 1);
  if (item === undefined) return copia;
  copia.splice(para, 0, item);
  return copia;
}

export function moverCargo(m: ModeloServidor, de: number, para: number): ModeloServidor {
  return { ...m, cargos: moverNaLista(m.cargos, de, para) };
}

export function moverCategoria(m: ModeloServidor, de: number, para: number): ModeloServidor {
  return { ...m, categorias: moverNaLista(m.categorias, de, para) };
}

/** One row of the channel list: channels outside categories first, then each category and its channels. */
export type LinhaCanais =
  | { tipo: 'categoria'; categoria: CategoriaModelo }
  | { tipo: 'canal'; canal: CanalModelo; categoria: CategoriaModelo | null };

export function linhasDeCanais(m: ModeloServidor): LinhaCanais[] {
  const linhas: LinhaCanais[] = m.sem_categoria.map((canal) => ({
    tipo: 'canal',
    canal,
    categoria: null,
  }));
  for (const k of m.categorias) {
    linhas.push({ tipo: 'categoria', categoria: k });
    for (const canal of k.canais) linhas.push({ tipo: 'canal', canal, categoria: k });
  }
  return linhas;
}

/**
 * Moves a channel within the flat list; it then belongs to the category header
 * above it (none: outside categories, where it cannot stay synchronised).
 * Category headers keep their order.
 */
export function moverCanal(m: ModeloServidor, de: number, para: number): ModeloServidor {
  const linhas = linhasDeCanais(m);
  if (linhas[de]?.tipo !== 'canal') return m;
  const nova = moverNaLista(linhas, de, para);
  const soltos: CanalModelo[] = [];
  const categorias: CategoriaModelo[] = [];
  for (const l of nova) {
    if (l.tipo === 'categoria') categorias.push({ ...l.categoria, canais: [] });
    else {
      const atual = categorias[categorias.length - 1];
      if (atual) atual.canais.push(l.canal);
      else soltos.push(desligarSincronia(l.canal, l.categoria));
    }
  }
  return { ...m, sem_categoria: soltos, categorias };
}
