import { useId } from 'preact/hooks';
import { CampoLinha } from '../../kit';
import { placeholderDoCampo, type CampoNumero } from './campos';

/** One number box of a settings section, with its label and hint. */
export function CaixaNumero(props: {
  campo: CampoNumero;
  valor: string;
  aoMudar: (campo: string, valor: string) => void;
  desabilitado?: boolean;
}) {
  const id = useId();
  const { campo } = props;
  return (
    <CampoLinha rotulo={campo.rotulo} para={id} dica={campo.dica}>
      <input
        id={id}
        class="campo campo-numero-robux"
        type="text"
        inputMode={campo.tipo === 'dinheiro' ? 'decimal' : 'numeric'}
        autocomplete="off"
        placeholder={placeholderDoCampo(campo)}
        value={props.valor}
        disabled={props.desabilitado}
        onInput={(e) => props.aoMudar(campo.campo, e.currentTarget.value)}
      />
    </CampoLinha>
  );
}
