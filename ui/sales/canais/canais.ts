/**
 * Rules of the "Canais" page: the log roles of each selling bot, the event
 * channel record and its save body, the order space record, its summary, and
 * the name pattern editor's operations.
 */
import { EMOJIS_COMUNS } from '../../discord';
import { membros, numeroFinito } from '../../kit/json';

export type AreaCanais = 'robux' | 'loja';

export interface Papel {
  papel: string;
  nome: string;
  descricao: string;
}

export const PAPEIS: Record<AreaCanais, readonly Papel[]> = {
  robux: [
    { papel: 'logs', nome: 'Logs da loja', descricao: 'Tudo que acontece, pra equipe acompanhar.' },
    { papel: 'entregas', nome: 'Entregas', descricao: 'Aviso público de cada entrega feita.' },
    { papel: 'avaliacoes', nome: 'Avaliações', descricao: 'Onde caem as notas dos clientes.' },
    {
      papel: 'alertas',
      nome: 'Alertas',
      descricao: 'Problema na conta, estoque baixo, falha de entrega.',
    },
    { papel: 'aprovacoes', nome: 'Aprovações', descricao: 'Pedidos que esperam alguém aprovar.' },
    {
      papel: 'fila_gamepass',
      nome: 'Fila de Game Pass',
      descricao: 'Pedidos de Game Pass pra entregar.',
    },
    { papel: 'relatorios', nome: 'Relatórios', descricao: 'Resumo do dia e da semana.' },
  ],
  loja: [
    { papel: 'vendas', nome: 'Vendas', descricao: 'Cada venda aprovada, pra equipe acompanhar.' },
    { papel: 'entregas', nome: 'Entregas', descricao: 'Aviso público de cada entrega.' },
    {
      papel: 'avaliacoes',
      nome: 'Avaliações',
      descricao:
        'Depois da entrega, o bot marca o comprador aqui pedindo a nota. As notas caem aqui.',
    },
    {
      papel: 'alertas',
      nome: 'Alertas',
      descricao: 'Estoque acabando, pagamento recusado, erro do bot.',
    },
    {
      papel: 'aprovacoes',
      nome: 'Aprovações',
      descricao: 'Pagamento manual esperando alguém confirmar.',
    },
    { papel: 'sugestoes', nome: 'Sugestões', descricao: 'O que os clientes sugerem.' },
    { papel: 'relatorios', nome: 'Relatórios', descricao: 'Resumo do dia e da semana.' },
  ],
};

/** A role's name and description; an unknown role is shown by its `papel`, without description. */
export function papelDe(area: AreaCanais, papel: string): Papel {
  return PAPEIS[area].find((x) => x.papel === papel) ?? { papel, nome: papel, descricao: '' };
}

export interface Evento {
  papel: string;
  canalId: string | null;
  ativo: boolean;
  permissoesFaltando: string[];
}

export interface Eventos {
  version: number;
  eventos: Evento[];
}

export function lerEventos(v: unknown): Eventos {
  const m = membros(v);
  const lista = Array.isArray(m.eventos) ? m.eventos : [];
  return {
    version: Math.trunc(numeroFinito(m.version) ?? 0),
    eventos: lista
      .map(membros)
      .filter((e) => typeof e.papel === 'string')
      .map((e) => ({
        papel: e.papel as string,
        canalId: typeof e.canalId === 'string' && e.canalId !== '' ? e.canalId : null,
        ativo: e.ativo === true,
        permissoesFaltando: Array.isArray(e.permissoesFaltando)
          ? e.permissoesFaltando.filter((x): x is string => typeof x === 'string')
          : [],
      })),
  };
}

/** "{k} de {n} logs com canal". */
export function resumoEventos(e: Eventos): string {
  const k = e.eventos.filter((x) => x.canalId !== null).length;
  return `${k} de ${e.eventos.length} logs com canal`;
}

export function faltaPermissao(e: Eventos): boolean {
  return e.eventos.some((x) => x.permissoesFaltando.length > 0);
}

/** Picking a channel turns the role on; clearing it turns it off. */
export function escolherCanal(e: Evento, canalId: string | null): Evento {
  return { ...e, canalId, ativo: canalId !== null };
}

/** The PUT body: the version read and, per role, only `papel`, `canalId` and `ativo`. */
export function corpoEventos(version: number, eventos: readonly Evento[]) {
  return {
    version,
    eventos: eventos.map((e) => ({ papel: e.papel, canalId: e.canalId, ativo: e.ativo })),
  };
}

export interface Estrutura {
  modo: 'canais' | 'threads';
  categoriaId: string | null;
  categoriaPagosId: string | null;
  formatoNome: string;
  fecharAposMin: number;
  canalThreadsId: string | null;
  formatoNomeThread: string;
}

const idOuNulo = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

export function lerEstrutura(v: unknown): Estrutura {
  const m = membros(v);
  return {
    modo: m.modo === 'threads' ? 'threads' : 'canais',
    categoriaId: idOuNulo(m.categoriaId),
    categoriaPagosId: idOuNulo(m.categoriaPagosId),
    formatoNome: typeof m.formatoNome === 'string' ? m.formatoNome : '',
    fecharAposMin: Math.max(0, Math.trunc(numeroFinito(m.fecharAposMin) ?? 0)),
    canalThreadsId: idOuNulo(m.canalThreadsId),
    formatoNomeThread: typeof m.formatoNomeThread === 'string' ? m.formatoNomeThread : '',
  };
}

export type PedacoResumo = { texto: string; alerta?: boolean };

/** The order space row's summary pieces, joined by " · " on screen. */
export function resumoEstrutura(e: Estrutura, nome: (id: string) => string): PedacoResumo[] {
  if (e.modo === 'threads')
    return [
      e.canalThreadsId
        ? { texto: `em #${nome(e.canalThreadsId)}` }
        : { texto: 'falta escolher o canal', alerta: true },
      { texto: e.formatoNomeThread },
    ];
  const cat = e.categoriaId
    ? {
        texto: `na categoria ${nome(e.categoriaId)}${e.categoriaPagosId ? `, pagos em ${nome(e.categoriaPagosId)}` : ''}`,
      }
    : { texto: 'falta escolher a categoria', alerta: true };
  return [
    cat,
    { texto: e.formatoNome },
    {
      texto:
        e.fecharAposMin === 0
          ? 'apagado 30 s depois da entrega'
          : `apagado ${e.fecharAposMin} min depois da entrega`,
    },
  ];
}

export const MAX_PADRAO_NOME = 90;
export const SEPARADOR_EMOJI = '・';
/** What the emoji grid of the pattern editor offers after "sem". */
export const EMOJIS_PADRAO = EMOJIS_COMUNS.slice(0, 40);

/** The pattern's leading emoji and "・", when it has one. */
function prefixo(t: string): string {
  const i = t.indexOf(SEPARADOR_EMOJI);
  if (i <= 0) return '';
  const antes = t.slice(0, i);
  return /^[\p{Extended_Pictographic}\u{FE0F}\u{200D}\p{Emoji_Modifier}]+$/u.test(antes)
    ? antes + SEPARADOR_EMOJI
    : '';
}

/** Sets (or with null removes) the leading emoji, keeping the rest; at most 90 characters. */
export function trocarEmojiDoPadrao(t: string, emoji: string | null): string {
  const resto = t.slice(prefixo(t).length);
  return (emoji ? `${emoji}${SEPARADOR_EMOJI}${resto}` : resto).slice(0, MAX_PADRAO_NOME);
}

/** Appends a marker, after "-" unless the text is empty or already ends with "-" or "_". */
export function acrescentarMarcador(t: string, marcador: string): string {
  const sep = t === '' || t.endsWith('-') || t.endsWith('_') ? '' : '-';
  const novo = `${t}${sep}${marcador}`;
  return novo.length > MAX_PADRAO_NOME ? t : novo;
}

/** "Apagar depois da entrega": digits only; empty is 0. */
export function minutosDoCampo(t: string): number | null {
  const s = t.trim();
  if (s === '') return 0;
  return /^\d+$/.test(s) ? Number(s) : null;
}
