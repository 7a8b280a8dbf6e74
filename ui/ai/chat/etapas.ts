/** The label shown for a stage event of a streamed answer. */
import type { EtapaStream } from '../../core';

export const ROTULO_INICIAL = 'Lendo a pergunta';
export const SUFIXO_DEMORA = ' · ainda analisando, já volto';
export const DEMORA_MS = 12_000;

const FERRAMENTAS: Readonly<Record<string, string>> = {
  resumo_das_lojas: 'Vendo como foi o dia em cada loja',
  resumo_do_dia: 'Vendo como foi o dia',
  vendas_no_periodo: 'Somando as vendas do período',
  pedidos_em_aberto: 'Procurando pedido esperando entrega',
  aguardando_pagamento: 'Conferindo quem ainda não pagou',
  pedidos_com_problema: 'Procurando pedido com problema',
  consultar_pedido: 'Abrindo o pedido',
  pedidos_do_membro: 'Puxando os pedidos do cliente',
  cliente: 'Lendo a ficha do cliente',
  top_clientes: 'Montando o ranking de clientes',
  estoque_da_loja: 'Conferindo o estoque',
  produtos_da_loja: 'Lendo o catálogo de produtos',
  catalogo_de_jogos: 'Lendo o catálogo de jogos',
  passes_do_jogo: 'Olhando os Game Passes',
  procurar_item: 'Procurando o item',
  precos_da_loja: 'Lendo a tabela de preços',
  cupons_ativos: 'Vendo os cupons ativos',
  entregas_de_hoje: 'Listando as entregas de hoje',
  consultar_ticket: 'Abrindo o ticket',
  listar_tickets: 'Olhando os tickets',
  montar_grafico: 'Desenhando o gráfico',
};

export function rotuloDaEtapa(e: EtapaStream): string {
  if (e.etapa === 'consultando') {
    const f = e.ferramenta;
    if (f !== undefined && Object.hasOwn(FERRAMENTAS, f)) return FERRAMENTAS[f] ?? ROTULO_INICIAL;
    if (f?.startsWith('preparar_')) return 'Montando o cartão pra você confirmar';
    if (e.rotulo !== undefined && e.rotulo.trim() !== '')
      return `Consultando ${e.rotulo.toLowerCase()}`;
    return 'Consultando os dados';
  }
  if (e.etapa === 'analisando') return 'Juntando o que achou';
  return ROTULO_INICIAL;
}
