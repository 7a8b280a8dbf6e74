/**
 * What a bot page is and what its screen receives: the page and section records
 * of the registry, the bot kind flags, the props of every page screen and the
 * descriptor a screen folder exports for the page table.
 */
import type { FunctionComponent } from 'preact';
import type { RegistroAssinatura } from './assinatura';
import type { Navegar } from './tipos';

export type IconeSecao =
  | 'casa'
  | 'sacola'
  | 'loja'
  | 'mensagem'
  | 'pix'
  | 'hash'
  | 'robo'
  | 'ticket'
  | 'registro'
  | 'estrela'
  | 'escudo';

export interface Pagina {
  id: string;
  nome: string;
  palavras: readonly string[];
  /** Announced but not working yet; it still opens. */
  emBreve?: boolean;
}

export interface Secao {
  id: string;
  nome: string;
  icone: IconeSecao;
  paginas: Pagina[];
  /** Pages reached only from another screen, never listed in the side bar. */
  ocultas?: Pagina[];
}

/** Bot kind flags, from the subscription's system slugs. */
export interface TiposBot {
  robux: boolean;
  market: boolean;
  tickets: boolean;
  oauth: boolean;
}

/** What every page receives from the bot frame. */
export interface PropsPagina {
  assinatura: RegistroAssinatura;
  pagina: Pagina;
  secao: Secao;
  nomeBot: string;
  /** Opens another page of the same bot, by id. */
  abrirPagina: (id: string) => void;
  /** Reads the subscription list again. */
  recarregar: () => Promise<void>;
  navegar: Navegar;
  /**
   * Sections other features show on this page, by slot name. The page table
   * hands them in, so the page's own feature never imports them; render one
   * with `Encaixe`.
   */
  encaixes: Readonly<Record<string, TelaPagina>>;
}

export type TelaPagina = FunctionComponent<PropsPagina>;

/** A section a screen folder adds to another feature's page, under a slot name. */
export interface DescritorEncaixe {
  /** Page id of the host page. */
  pagina: string;
  /** Slot name the host page renders. */
  nome: string;
  Secao: TelaPagina;
}

/** What a screen folder's index exports: one line of the page table. */
export interface DescritorTela {
  /** Page id in the registry (`registro.ts`). */
  pagina: string;
  Tela: TelaPagina;
  /** Sections this folder shows on other pages. */
  encaixes?: readonly DescritorEncaixe[];
}

/**
 * A screen hands the frame its own back action (the top bar's "Voltar" and
 * Escape then run it) on mount, and null when it goes away.
 */
export type RegistrarVoltar = (voltar: (() => void) | null) => void;
