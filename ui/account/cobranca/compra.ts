/**
 * One PIX purchase on screen: the order shown, its expiry, the payment watch and
 * the idempotency key of the current choice. Sign-up, renewal and add-on share it,
 * so the key's life (kept for retries, dropped on success or on "Gerar outro PIX")
 * is written once.
 */
import { useState } from 'preact/hooks';
import { api, geracao, vigente } from '../../core';
import { useAcao } from '../../kit';
import { cabecalhoIdempotencia, useChaveIdempotencia } from './idempotencia';
import { lerPedido, VALIDADE_PIX_MS, type Pedido } from './pedido';
import { useVigiaPagamento } from './vigia';

export interface PixGerado {
  pedido: Pedido;
  /** When the PIX expires (ms since the epoch), or null when unknown. */
  validade: number | null;
}

export function useCompraPix(escolha: string) {
  const [gerado, setGerado] = useState<PixGerado | null>(null);
  const acao = useAcao();
  const chave = useChaveIdempotencia(escolha);
  const status = useVigiaPagamento(gerado?.pedido ?? null);

  /** Back to the choice: the order goes, and so does its key. */
  const gerarOutro = () => {
    chave.esquecer();
    setGerado(null);
    acao.limpar();
  };

  /** Runs `pedir` under the action runner; its PIX shows unless the session ended meanwhile. */
  const comprar = (pedir: () => Promise<PixGerado>) => {
    const g = geracao();
    void acao.rodar(async () => {
      const novo = await pedir();
      if (vigente(g)) setGerado(novo);
    });
  };

  /**
   * POSTs a purchase with the choice's key. An answer that is not an order throws
   * before the key is dropped, so a retry reuses it.
   */
  const postar = async (caminho: string, corpo: unknown): Promise<PixGerado> => {
    const resposta = await api<unknown>(
      'POST',
      caminho,
      corpo,
      cabecalhoIdempotencia(chave.atual()),
    );
    const pedido = lerPedido(resposta);
    chave.esquecer();
    return { pedido, validade: Date.now() + VALIDADE_PIX_MS };
  };

  return {
    pedido: gerado?.pedido ?? null,
    validade: gerado?.validade ?? null,
    status,
    acao,
    gerarOutro,
    comprar,
    postar,
  };
}
