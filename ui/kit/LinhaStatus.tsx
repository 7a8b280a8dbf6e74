import { useEffect, useRef, useState } from 'preact/hooks';
import { movimentoReduzido } from './movimento';
import { useTemporizador } from './tempo';

// Matches the slide-out animation in the style sheet.
const SAIDA_MS = 220;

interface Props {
  erro?: string | null;
  sucesso?: string | null;
  classe?: string;
}

/**
 * Where a screen's failure stands (announced as an alert) and where its success
 * text slides in and out.
 */
export function LinhaStatus({ erro, sucesso, classe }: Props) {
  const [mostrado, setMostrado] = useState<string | null>(sucesso ?? null);
  const [saindo, setSaindo] = useState(false);
  const temporizador = useTemporizador();
  const reduzido = movimentoReduzido.value;
  const visivel = useRef(mostrado !== null);

  useEffect(() => {
    temporizador.cancelar();
    if (sucesso) {
      visivel.current = true;
      setMostrado(sucesso);
      setSaindo(false);
    } else if (!visivel.current || reduzido) {
      visivel.current = false;
      setMostrado(null);
      setSaindo(false);
    } else {
      visivel.current = false;
      setSaindo(true);
      temporizador.agendar(() => {
        setMostrado(null);
        setSaindo(false);
      }, SAIDA_MS);
    }
  }, [sucesso, reduzido, temporizador]);

  return (
    <div class={classe ? `linha-status ${classe}` : 'linha-status'}>
      {erro ? (
        <p class="linha-status-erro" role="alert">
          {erro}
        </p>
      ) : null}
      <p class="linha-status-ok-regiao" role="status" aria-live="polite">
        {mostrado ? (
          <span class={saindo ? 'linha-status-ok saindo' : 'linha-status-ok'}>{mostrado}</span>
        ) : null}
      </p>
    </div>
  );
}
