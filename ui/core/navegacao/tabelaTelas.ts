/** Builds the page lookups from the screen descriptors of the page table. */
import type { DescritorTela, TelaPagina } from '../tela';

export interface TabelaTelas {
  /** The screen of a page id; an id without one shows the overview, else the stand-in. */
  tela: (pagina: string) => TelaPagina;
  /** Sections other folders registered for a page, by slot name. */
  encaixes: (pagina: string) => Readonly<Record<string, TelaPagina>>;
}

const NENHUM: Readonly<Record<string, TelaPagina>> = Object.freeze({});

/**
 * A page id or a slot registered twice is a mistake in the table, reported at
 * start-up rather than one screen silently hiding the other.
 */
export function montarTabela(
  descritores: readonly DescritorTela[],
  provisoria: TelaPagina,
): TabelaTelas {
  const telas = new Map<string, TelaPagina>();
  const encaixes = new Map<string, Record<string, TelaPagina>>();
  for (const d of descritores) {
    if (telas.has(d.pagina)) throw new Error(`página registrada duas vezes: ${d.pagina}`);
    telas.set(d.pagina, d.Tela);
    for (const e of d.encaixes ?? []) {
      const da = encaixes.get(e.pagina) ?? {};
      if (e.nome in da) throw new Error(`encaixe registrado duas vezes: ${e.pagina}/${e.nome}`);
      da[e.nome] = e.Secao;
      encaixes.set(e.pagina, da);
    }
  }
  return {
    tela: (pagina) => telas.get(pagina) ?? telas.get('inicio') ?? provisoria,
    encaixes: (pagina) => encaixes.get(pagina) ?? NENHUM,
  };
}
