import './controles.css';

interface Props {
  ligado: boolean;
  aoMudar: (ligado: boolean) => void;
  /** Accessible name. */
  rotulo: string;
  desabilitado?: boolean;
  guia?: string;
}

/** On/off switch (role switch with aria-checked). */
export function Interruptor({ ligado, aoMudar, rotulo, desabilitado, guia }: Props) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={ligado}
      aria-label={rotulo}
      class={ligado ? 'interruptor ligado' : 'interruptor'}
      disabled={desabilitado}
      data-guia={guia}
      onClick={() => aoMudar(!ligado)}
    >
      <span class="interruptor-botao" aria-hidden="true" />
    </button>
  );
}
