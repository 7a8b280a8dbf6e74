interface CarregandoProps {
  /** Defaults to the generic "Carregando…". */
  texto?: string;
}

/** The loading block: the animated mark and a short text. */
export function Carregando({ texto = 'Carregando…' }: CarregandoProps) {
  return (
    <div class="carregando" role="status">
      <span class="carregando-animacao" aria-hidden="true" />
      <span>{texto}</span>
    </div>
  );
}

interface FalhaProps {
  aoTentar: () => void;
  /** The failure's own text, shown smaller under the generic sentence. */
  detalhe?: string | null;
}

/** What a part of a screen shows when its data did not load. */
export function FalhaCarregar({ aoTentar, detalhe }: FalhaProps) {
  return (
    <div class="falha-carregar">
      <p class="falha-carregar-texto">Essa parte não carregou direito.</p>
      {detalhe ? <p class="falha-carregar-detalhe">{detalhe}</p> : null}
      <button type="button" class="botao" onClick={aoTentar}>
        Tentar de novo
      </button>
    </div>
  );
}
