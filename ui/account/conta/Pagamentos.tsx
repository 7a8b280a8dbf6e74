/** The invoices tab is built with the billing screens; until then, a marked placeholder. */
export function Pagamentos() {
  return (
    <section
      class="em-construcao conta-provisorio"
      data-guia="conta-pagamentos"
      aria-labelledby="conta-pagamentos-titulo"
    >
      <h2 id="conta-pagamentos-titulo">Pagamentos</h2>
      <p>Em construção. Esta parte do app ainda está sendo feita.</p>
    </section>
  );
}
