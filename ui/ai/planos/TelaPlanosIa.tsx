/** The plans dialog as a page of its own (route `planos-ia`): "Voltar" leads to the chat. */
import type { Navegar } from '../../core';
import { Planos } from './Planos';

export function TelaPlanosIa({ bot, navegar }: { bot?: string | undefined; navegar: Navegar }) {
  return (
    <main class="planos-pagina" data-guia="ia.planos-pagina">
      <Planos assinatura={bot} rotuloFim="Voltar" aoFim={() => navegar({ tela: 'ia' })} />
    </main>
  );
}
