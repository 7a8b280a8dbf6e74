/** Page registry: which screen each page id shows. */
import type { FunctionComponent } from 'preact';
import type { Navegar } from '../tipos';
import type { RegistroAssinatura } from './assinatura';
import { PaginaProvisoria } from './PaginaProvisoria';
import type { Pagina, Secao } from './registro';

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
}

type Tela = FunctionComponent<PropsPagina>;

// Screens register here as they are built; until then every id shows the stand-in.
const TELAS: Readonly<Record<string, Tela>> = {};

/** The screen of a page id; any other id shows the overview. */
export function telaDaPagina(id: string): Tela {
  return TELAS[id] ?? TELAS.inicio ?? PaginaProvisoria;
}
