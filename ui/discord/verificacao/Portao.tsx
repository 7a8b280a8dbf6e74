import { Dialogo } from '../../kit';
import type { PassoVerificacao } from './checklist';

/** The gate: the first undone step of a prefix as a dialog; nothing is sent. */
export function Portao({
  passo,
  aoFechar,
  abrirPagina,
}: {
  passo: PassoVerificacao;
  aoFechar: () => void;
  abrirPagina: (id: string) => void;
}) {
  return (
    <Dialogo
      titulo={passo.tituloFalta}
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Agora não
          </button>
          <button
            type="button"
            class="botao botao-primario"
            data-autofoco
            onClick={() => {
              aoFechar();
              abrirPagina(passo.pagina);
            }}
          >
            {passo.botao}
          </button>
        </>
      }
    >
      <p>{passo.explicacao}</p>
    </Dialogo>
  );
}
