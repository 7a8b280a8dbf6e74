// Page script of bench/vendas.mjs: the orders spreadsheet of the rows the app
// holds, against JSON.stringify of the same rows, in the same page.
import { gerarPlanilha } from '../ui/kit/planilha';
import { COLUNAS_PEDIDOS, lerPedidos, linhaPlanilhaPedido } from '../ui/sales/pedidos/pedidos';

function medir(fn: () => unknown): number {
  const t0 = performance.now();
  fn();
  return performance.now() - t0;
}

declare global {
  interface Window {
    bancadaVendas: {
      planilha(
        robux: unknown,
        gamepass: unknown,
        n: number,
      ): { csv: number[]; json: number[]; linhas: number };
    };
  }
}

window.bancadaVendas = {
  planilha(robux, gamepass, n) {
    const pedidos = lerPedidos(robux, gamepass);
    const csv: number[] = [];
    const json: number[] = [];
    for (let i = 0; i < n; i += 1) {
      csv.push(medir(() => gerarPlanilha(COLUNAS_PEDIDOS, pedidos.map(linhaPlanilhaPedido))));
      json.push(medir(() => JSON.stringify(pedidos)));
    }
    return { csv, json, linhas: pedidos.length };
  },
};
