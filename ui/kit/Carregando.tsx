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

interface LogoProps {
  tamanho?: number;
}

/** The app's mark (the PNG icon; the small file for small sizes). */
export function Logo({ tamanho = 48 }: LogoProps) {
  return (
    <span
      class={tamanho <= 32 ? 'logo-kora pequeno' : 'logo-kora'}
      role="img"
      aria-label="Kora Dudi"
      style={{ width: `${tamanho}px`, height: `${tamanho}px` }}
    />
  );
}
