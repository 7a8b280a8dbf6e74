/** The payment status watch and the PIX countdown clock. */
import { useEffect, useRef, useState } from 'preact/hooks';
import { geracao, invalidarConsulta, vigente, consultaAssinaturas } from '../../core';
import { useIntervalo } from '../../kit';
import { lerStatusPedido } from './consultas';
import { restante, type Pedido, type StatusPedido } from './pedido';

/** The order's status is asked this often while it is pending. */
export const PASSO_VIGIA_MS = 4000;
/** The countdown ticks this often. */
export const PASSO_CONTAGEM_MS = 1000;

/**
 * Status of an order: starts at the purchase answer's own status (else
 * `pendente`) and restarts whenever the order id changes. While pending, asks the
 * service every 4 s; failures are silent and the watch goes on — also past the
 * countdown, so a late payment still shows. `pago` invalidates the
 * subscriptions. Answers for an order no longer shown, or from an ended session,
 * are dropped.
 */
export function useVigiaPagamento(pedido: Pedido | null): StatusPedido {
  const id = pedido?.order_id ?? null;
  const inicial = pedido?.status ?? 'pendente';
  const [estado, setEstado] = useState<{ id: string | null; status: StatusPedido }>({
    id,
    status: inicial,
  });
  const status = estado.id === id ? estado.status : inicial;
  const idAtual = useRef(id);
  idAtual.current = id;
  const vivo = useRef(true);
  const emVoo = useRef(false);
  useEffect(
    () => () => {
      vivo.current = false;
    },
    [],
  );
  // A purchase answer that was already paid counts like a paid poll.
  useEffect(() => {
    if (id !== null && inicial === 'pago') invalidarConsulta(consultaAssinaturas);
  }, [id, inicial]);

  useIntervalo(
    () => {
      if (id === null || emVoo.current) return;
      const g = geracao();
      emVoo.current = true;
      lerStatusPedido(id)
        .then((novo) => {
          if (!vivo.current || !vigente(g) || idAtual.current !== id || novo === null) return;
          if (novo === 'pago') invalidarConsulta(consultaAssinaturas);
          setEstado({ id, status: novo });
        })
        .catch(() => undefined)
        .finally(() => {
          emVoo.current = false;
        });
    },
    id !== null && status === 'pendente' ? PASSO_VIGIA_MS : null,
  );
  return status;
}

/** Milliseconds left until `validade`, ticking every second while `ativo`; null without an expiry. */
export function useRestante(validade: number | null, ativo: boolean): number | null {
  const [agora, setAgora] = useState(() => Date.now());
  useEffect(() => setAgora(Date.now()), [validade]);
  const resta = validade === null ? null : restante(validade, agora);
  useIntervalo(
    () => setAgora(Date.now()),
    validade !== null && ativo && resta !== 0 ? PASSO_CONTAGEM_MS : null,
  );
  return resta;
}
