import { Faturas } from '../cobranca';

/** The "Pagamentos" tab of Minha conta: the invoices. */
export function Pagamentos() {
  return <Faturas />;
}
