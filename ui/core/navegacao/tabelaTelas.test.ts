import { describe, expect, it } from 'vitest';
import type { TelaPagina } from '../tela';
import { montarTabela } from './tabelaTelas';

const tela = (): TelaPagina => () => null;
const [provisoria, inicio, pagamento, prazo, outra] = [tela(), tela(), tela(), tela(), tela()];

describe('page table', () => {
  it('screens by page id, the overview for the rest, slots on the host page only', () => {
    const t = montarTabela(
      [
        { pagina: 'pagamento', Tela: pagamento },
        {
          pagina: 'produtos',
          Tela: outra,
          encaixes: [{ pagina: 'pagamento', nome: 'prazo-pix', Secao: prazo }],
        },
      ],
      provisoria,
    );
    expect(t.tela('pagamento')).toBe(pagamento);
    expect(t.tela('cargos')).toBe(provisoria);
    expect(t.encaixes('pagamento')).toEqual({ 'prazo-pix': prazo });
    expect(t.encaixes('produtos')).toEqual({});
    expect(montarTabela([{ pagina: 'inicio', Tela: inicio }], provisoria).tela('cargos')).toBe(
      inicio,
    );
  });

  it.each([
    [
      'a page twice',
      [
        { pagina: 'a', Tela: outra },
        { pagina: 'a', Tela: prazo },
      ],
    ],
    [
      'a slot twice',
      [
        { pagina: 'a', Tela: outra, encaixes: [{ pagina: 'c', nome: 'x', Secao: prazo }] },
        { pagina: 'b', Tela: outra, encaixes: [{ pagina: 'c', nome: 'x', Secao: prazo }] },
      ],
    ],
  ])('%s stops at start-up', (_caso, descritores) => {
    expect(() => montarTabela(descritores, provisoria)).toThrow();
  });
});
