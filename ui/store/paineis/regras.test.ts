import { describe, expect, it } from 'vitest';
import { avancadoMudado, lerPrazo, lerRegras, linhaRepostar, TEXTO_PRAZO_INVALIDO } from './regras';

describe('deadline box', () => {
  it.each([
    ['', { valor: null }],
    ['   ', { valor: null }],
    ['1', { valor: 1 }],
    [' 45 ', { valor: 45 }],
    ['10080', { valor: 10080 }],
    ['10081', { erro: TEXTO_PRAZO_INVALIDO }],
    ['0', { erro: TEXTO_PRAZO_INVALIDO }],
    ['-5', { erro: TEXTO_PRAZO_INVALIDO }],
    ['12.5', { erro: TEXTO_PRAZO_INVALIDO }],
    ['1e3', { erro: TEXTO_PRAZO_INVALIDO }],
    ['trinta', { erro: TEXTO_PRAZO_INVALIDO }],
  ])('%j', (caixa, esperado) => {
    expect(lerPrazo(caixa)).toEqual(esperado);
  });
});

describe('panel rules', () => {
  it('reads `repostar` absent as on and anything but false as on', () => {
    expect(lerRegras({ version: 3, regras: {} }).regras.repostar).toBe(true);
    expect(lerRegras({ version: 3, regras: { repostar: null } }).regras.repostar).toBe(true);
    expect(lerRegras({ version: 3, regras: { repostar: false } }).regras.repostar).toBe(false);
  });

  it.each([
    [{}, false],
    [{ ocultar_esgotados: true, adicionais_ids: ['x'] }, false],
    [{ categoria_carrinho_id: '123' }, true],
    [{ canal_logs_id: '123' }, true],
    [{ carrinho_expira_min: 20 }, true],
    [{ pagamento_expira_min: 5 }, true],
  ])('advanced marked as changed for %j: %s', (regras, mudado) => {
    expect(avancadoMudado(lerRegras({ version: 1, regras }).regras)).toBe(mudado);
  });

  it('says which panels stay out of reposting', () => {
    expect(linhaRepostar([])).toBe(
      'Vale pra todos os painéis. Pra deixar um painel de fora, abra ele › Opções.',
    );
    expect(linhaRepostar(['VIP', 'Ofertas'])).toBe(
      'Vale pra todos menos: VIP, Ofertas. Pra deixar um painel de fora, abra ele › Opções.',
    );
  });
});
