import { textoZoom } from './zoom';

/** The status pill shown for a moment after each zoom change. */
export function PilulaZoom({ fator }: { fator: number | null }) {
  return (
    <div class="pilula-zoom-lugar" role="status" aria-live="polite">
      {fator !== null && (
        <span class="pilula-zoom" data-guia="pilula-zoom">
          {textoZoom(fator)}
        </span>
      )}
    </div>
  );
}
