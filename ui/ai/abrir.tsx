/**
 * The AI settings panel and the plans dialog are opened through these two
 * functions; until those screens exist, a placeholder dialog says so.
 */
import { signal } from '@preact/signals';
import { Dialogo } from '../kit/Dialogo';
import { Planos } from './planos/Planos';

export interface PedidoConfigIa {
  /** Subscription whose settings open. */
  assinatura?: string;
  /** Tab to open, such as "chaves". */
  aba?: string;
}

type Aberto = { tipo: 'config'; pedido: PedidoConfigIa } | { tipo: 'planos'; assinatura?: string };

const aberto = signal<Aberto | null>(null);

/** Opens the AI settings (of a bot, on a tab). */
export function abrirConfigIa(pedido: PedidoConfigIa = {}): void {
  aberto.value = { tipo: 'config', pedido };
}

/** Opens the AI plans dialog (of a bot). */
export function abrirPlanosIa(assinatura?: string): void {
  aberto.value = assinatura === undefined ? { tipo: 'planos' } : { tipo: 'planos', assinatura };
}

/** Where the opened panel shows. */
export function PainelIa() {
  const a = aberto.value;
  if (a === null) return null;
  const fechar = () => (aberto.value = null);
  if (a.tipo === 'planos') {
    return (
      <Dialogo rotulo="Planos da Kora IA" aoFechar={fechar} classe="dialogo-largo dialogo-cobranca">
        <Planos assinatura={a.assinatura} rotuloFim="Fechar" aoFim={fechar} />
      </Dialogo>
    );
  }
  return (
    <Dialogo
      titulo={a.tipo === 'config' ? 'Config da IA' : 'Planos de IA'}
      aoFechar={fechar}
      rodape={
        <button type="button" class="botao" onClick={fechar} data-autofoco>
          Fechar
        </button>
      }
    >
      <p data-guia={a.tipo === 'config' ? 'ia.painel-config' : 'ia.painel-planos'}>
        Esta parte do app ainda está sendo feita.
      </p>
    </Dialogo>
  );
}
