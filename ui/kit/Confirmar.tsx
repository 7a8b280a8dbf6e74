import type { ComponentChildren } from 'preact';
import { useAcao } from './acao';
import { Dialogo } from './Dialogo';
import { LinhaStatus } from './LinhaStatus';

interface Props {
  titulo: ComponentChildren;
  /** What will happen, in plain words. */
  children?: ComponentChildren;
  rotuloConfirmar: string;
  rotuloCancelar?: string;
  /** Destructive action: the confirm button takes the alert colour. */
  perigo?: boolean;
  /** May be async; a failure keeps the dialog open and shows its message. */
  aoConfirmar: () => unknown;
  aoFechar: () => void;
}

/** A yes/no dialog whose confirm button runs the action and closes on success. */
export function Confirmar({
  titulo,
  children,
  rotuloConfirmar,
  rotuloCancelar = 'Cancelar',
  perigo,
  aoConfirmar,
  aoFechar,
}: Props) {
  const acao = useAcao();
  const confirmar = async () => {
    if (await acao.rodar(() => Promise.resolve(aoConfirmar()))) aoFechar();
  };
  return (
    <Dialogo
      titulo={titulo}
      aoFechar={aoFechar}
      classe="dialogo-confirmar"
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar} disabled={acao.ocupado}>
            {rotuloCancelar}
          </button>
          <button
            type="button"
            class={perigo ? 'botao botao-perigo' : 'botao botao-primario'}
            onClick={() => void confirmar()}
            disabled={acao.ocupado}
            aria-busy={acao.ocupado}
          >
            {rotuloConfirmar}
          </button>
        </>
      }
    >
      {children}
      <LinhaStatus erro={acao.erro} />
    </Dialogo>
  );
}
