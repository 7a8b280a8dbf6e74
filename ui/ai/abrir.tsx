/**
 * The AI settings panel and the plans dialog are opened through these two
 * functions, from the chat and from any bot page.
 */
import { signal } from '@preact/signals';
import type { Navegar } from '../core';
import { Dialogo } from '../kit/Dialogo';
import { PainelConfig } from './config/PainelConfig';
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
export function PainelIa({ navegar }: { navegar?: Navegar }) {
  const a = aberto.value;
  if (a === null) return null;
  const fechar = () => (aberto.value = null);
  if (a.tipo === 'config')
    return <PainelConfig pedido={a.pedido} navegar={navegar} aoFechar={fechar} />;
  return (
    <Dialogo rotulo="Planos da Kora IA" aoFechar={fechar} classe="dialogo-largo dialogo-cobranca">
      <Planos assinatura={a.assinatura} rotuloFim="Fechar" aoFim={fechar} />
    </Dialogo>
  );
}
