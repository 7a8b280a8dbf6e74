import { describe, expect, it } from 'vitest';
import { lojaPausada, ninguemConseguePagar } from './pagamento';

const banco = (id: string, configurado: boolean) => ({ id, configurado });
const pix = (enabled: boolean) => ({ config_version: 1, pix: { enabled } });

describe('nobody can pay', () => {
  it.each<[string, unknown, unknown, boolean | null]>([
    ['bank setup unknown', undefined, pix(false), null],
    ['runtime unknown', { bancoAtivo: null, bancos: [] }, undefined, null],
    ['no banks, PIX off', { bancoAtivo: null, bancos: [] }, pix(false), true],
    ['no banks, PIX on', { bancoAtivo: null, bancos: [] }, pix(true), false],
    [
      'active bank configured',
      { bancoAtivo: 'efi', bancos: [banco('efi', true)] },
      pix(false),
      false,
    ],
    // A configured bank that is not the active one does not receive.
    [
      'configured bank not active',
      { bancoAtivo: 'mercadopago', bancos: [banco('mercadopago', false), banco('efi', true)] },
      pix(false),
      true,
    ],
    ['active bank missing from the list', { bancoAtivo: 'efi', bancos: [] }, pix(false), true],
    ['runtime without pix', { bancoAtivo: null, bancos: [] }, { config_version: 1 }, true],
  ])('%s', (_caso, pagamento, runtime, esperado) => {
    expect(ninguemConseguePagar(pagamento, runtime)).toBe(esperado);
  });
});

describe('store paused', () => {
  it.each<[unknown, boolean]>([
    [{ pausaRobux: true, pausaGamepass: true }, true],
    [{ pausaRobux: true, pausaGamepass: false }, false],
    [{ pausaRobux: false, pausaGamepass: true }, false],
    [undefined, false],
  ])('%j → %s', (settings, pausada) => {
    expect(lojaPausada(settings)).toBe(pausada);
  });
});
