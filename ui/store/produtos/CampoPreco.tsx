/** The money input of the product screens: text in reais ("19,90"), read by `lerCentavos`. */
export function CampoPreco(props: {
  id?: string;
  rotulo?: string;
  valor: string;
  aoMudar: (texto: string) => void;
}) {
  return (
    <input
      id={props.id}
      class="campo campo-dinheiro"
      type="text"
      inputMode="decimal"
      aria-label={props.rotulo}
      placeholder="0,00"
      value={props.valor}
      onInput={(e) => props.aoMudar(e.currentTarget.value)}
    />
  );
}
