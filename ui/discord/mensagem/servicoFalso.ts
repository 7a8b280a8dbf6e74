/**
 * Test double of the service behind the mocked bridge, for this folder's
 * component tests: answers `api` by method and path, records every request and
 * can hold an answer until the test releases it.
 */
export interface Pedido {
  metodo: string;
  caminho: string;
  corpo: unknown;
}

export interface Resposta {
  status: number;
  corpo: unknown;
}

type Rota = (corpo: unknown) => Resposta | Promise<Resposta>;

export class ServicoFalso {
  pedidos: Pedido[] = [];
  private rotas = new Map<string, Rota>();

  reiniciar(): void {
    this.pedidos = [];
    this.rotas.clear();
  }

  /** Answers `metodo caminho` with `data` (and optional `aviso`) or a custom reply. */
  responder(metodo: string, caminho: string, r: Rota | { data: unknown; aviso?: string }): void {
    this.rotas.set(
      `${metodo} ${caminho}`,
      typeof r === 'function' ? r : () => ({ status: 200, corpo: r }),
    );
  }

  /** Holds the next answer of a route until the returned function is called. */
  segurar(metodo: string, caminho: string, r: Resposta): () => void {
    let soltar: () => void = () => undefined;
    const espera = new Promise<void>((ok) => (soltar = ok));
    this.rotas.set(`${metodo} ${caminho}`, async () => {
      await espera;
      return r;
    });
    return soltar;
  }

  chamadas(metodo: string, caminho: string): Pedido[] {
    return this.pedidos.filter((p) => p.metodo === metodo && p.caminho === caminho);
  }

  invoke = async (comando: string, args?: Record<string, unknown>): Promise<unknown> => {
    if (comando !== 'api') throw new Error(`comando inesperado: ${comando}`);
    const metodo = String(args?.metodo);
    const caminho = String(args?.caminho);
    this.pedidos.push({ metodo, caminho, corpo: args?.corpo });
    const rota = this.rotas.get(`${metodo} ${caminho}`);
    if (!rota)
      return { status: 404, corpo: { error: { code: 'NAO_ACHEI', message: 'Não achei.' } } };
    return rota(args?.corpo);
  };
}
