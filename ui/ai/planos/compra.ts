/**
 * One AI purchase on screen. The key follows the choice (one per account plan,
 * bot + plan, bot + package, proposal) and is reused only by retries of it; the
 * answer decides what comes next: `pago` is done at once, a PIX code opens the
 * PIX step watched every 4 s, anything else is an error that keeps the key.
 */
import { useEffect, useState } from 'preact/hooks';
import {
  cabecalhoIdempotencia,
  useChaveIdempotencia,
  useVigiaPagamento,
  VALIDADE_PIX_MS,
  type Pedido,
} from '../../account';
import {
  api,
  consultaAssinaturas,
  geracao,
  invalidarConsulta,
  lerConsulta,
  vigente,
} from '../../core';
import { useAcao } from '../../kit';
import { consultaPedidosPlano, consultaPlanoConta, consultaUso } from './consultas';
import { desfechoCompra, textoEscolha, type Escolha } from './planos';

/** Stands for a purchase the service answered `pago`: nothing to pay, the paid step shows. */
const PAGO: Pedido = { order_id: '', valor: null, pix_qr_code: '', status: 'pago' };

/** After a paid purchase: the subscriptions, the account plan and the bot's usage are read again. */
export function aposPagar(assinatura: string | null): void {
  invalidarConsulta(consultaAssinaturas);
  invalidarConsulta(consultaPedidosPlano);
  invalidarConsulta(consultaPlanoConta);
  if (assinatura !== null) invalidarConsulta(consultaUso, assinatura);
  void lerConsulta(consultaPlanoConta).catch(() => undefined);
  void lerConsulta(consultaAssinaturas).catch(() => undefined);
}

export function useCompraIa(escolha: Escolha, assinatura: string | null) {
  const [gerado, setGerado] = useState<{ pedido: Pedido; validade: number | null } | null>(null);
  const acao = useAcao();
  const chave = useChaveIdempotencia(textoEscolha(escolha));
  const status = useVigiaPagamento(gerado?.pedido ?? null);

  useEffect(() => {
    if (gerado !== null && status === 'pago') aposPagar(assinatura);
  }, [gerado, status, assinatura]);

  /** "Gerar outro PIX" / "Mudar o pedido": the order and its key go. */
  const gerarOutro = () => {
    chave.esquecer();
    setGerado(null);
    acao.limpar();
  };

  /** POSTs the purchase under the choice's key; the key is dropped only once the answer is understood. */
  const postar = async (caminho: string, corpo: unknown): Promise<void> => {
    const g = geracao();
    const resposta = await api<unknown>(
      'POST',
      caminho,
      corpo,
      cabecalhoIdempotencia(chave.atual()),
    );
    const d = desfechoCompra(resposta);
    chave.esquecer();
    const novo =
      d.tipo === 'pago'
        ? { pedido: PAGO, validade: null }
        : { pedido: d.pedido, validade: Date.now() + VALIDADE_PIX_MS };
    if (vigente(g)) setGerado(novo);
  };

  /** Runs a purchase (possibly preceded by other calls) under the action runner. */
  const comprar = (pedir: () => Promise<void>) => {
    void acao.rodar(pedir);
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
