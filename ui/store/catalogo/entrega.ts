/** How a sale unit is delivered, derived from `tipoEntrega` and `modoEstoque`. */
import type { UnidadeVenda } from './modelo';

export type TipoDeEntrega = 'arquivo' | 'cargo' | 'manual' | 'itens' | 'textoFixo';
export type EscolhaEntrega = 'automatica' | 'cargo' | 'manual';

/** Tested in this order: file, role, manual, automatic items, else fixed text. */
export function tipoDeEntrega(u: Pick<UnidadeVenda, 'tipoEntrega' | 'modoEstoque'>): TipoDeEntrega {
  if (u.tipoEntrega === 'arquivo') return 'arquivo';
  if (u.tipoEntrega === 'cargo') return 'cargo';
  if (u.tipoEntrega === 'manual') return 'manual';
  return u.modoEstoque === 'itens' ? 'itens' : 'textoFixo';
}

export const ROTULO_ENTREGA: Readonly<Record<TipoDeEntrega, string>> = {
  arquivo: 'Entrega por arquivo',
  cargo: 'Entrega por cargo',
  manual: 'Entrega manual',
  itens: 'Entrega automática',
  textoFixo: 'Texto fixo',
};

export const ESCOLHAS_ENTREGA: readonly { valor: EscolhaEntrega; rotulo: string; dica: string }[] =
  [
    { valor: 'automatica', rotulo: 'Automática', dica: 'O bot manda um item do estoque na DM.' },
    { valor: 'cargo', rotulo: 'Dar um cargo', dica: 'O comprador ganha um cargo.' },
    { valor: 'manual', rotulo: 'Manual', dica: 'A equipe entrega no carrinho.' },
  ];

/** The choice shown for a kind: fixed text shows "Automática"; a file unit has none. */
export function escolhaDoTipo(t: TipoDeEntrega): EscolhaEntrega | null {
  if (t === 'arquivo') return null;
  if (t === 'cargo' || t === 'manual') return t;
  return 'automatica';
}

/** Clicking a choice: "Automática" always means automatic items. */
export function tipoDaEscolha(e: EscolhaEntrega): TipoDeEntrega {
  return e === 'automatica' ? 'itens' : e;
}

/** Whether a product has any unit delivered by file (then only the web site edits it). */
export function temArquivo(
  p: UnidadeVenda & { temVariacoes: boolean; variacoes: UnidadeVenda[] },
): boolean {
  const unidades = p.temVariacoes ? p.variacoes : [p];
  return unidades.some((u) => tipoDeEntrega(u) === 'arquivo');
}
