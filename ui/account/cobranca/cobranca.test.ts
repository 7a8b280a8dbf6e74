import { afterEach, describe, expect, it } from 'vitest';
import { dinheiro } from '../../kit';
import { faturaEmAberto, figurasFaturas, statusFatura, type Fatura } from './faturas';
import { ChaveIdempotencia } from './idempotencia';
import { lerPedido, textoContagem, urlQr, validadeDaFatura } from './pedido';
import { ECONOMIA_ANUAL, somarMeses, valoresAnual, vezes } from './periodos';

describe('money and periods', () => {
  it('yearly plan at 19,90: 199,00 charged, 16,58 a month, 238,80 full, −39,80 discount', () => {
    const v = valoresAnual(19.9);
    expect([v.total, v.porMes, v.cheio, v.desconto].map(dinheiro)).toEqual(
      ['R$ 199,00', 'R$ 16,58', 'R$ 238,80', 'R$ 39,80'].map((t) => t.replace(' ', '\u00a0')),
    );
  });

  it.each<[number, number, string]>([
    [29.9, 3, 'R$ 89,70'],
    [29.9, 6, 'R$ 179,40'],
    [0.1, 3, 'R$ 0,30'],
    [19.99, 12, 'R$ 239,88'],
  ])('%s × %s = %s', (p, n, esperado) => {
    expect(dinheiro(vezes(p, n))).toBe(esperado.replace(' ', '\u00a0'));
  });

  it('advertises a 17 % yearly saving', () => {
    expect(ECONOMIA_ANUAL).toBe(17);
  });

  it.each<[string, number, string]>([
    ['2026-01-31', 1, '2026-02-28'],
    ['2028-01-31', 1, '2028-02-29'],
    ['2026-03-31', 1, '2026-04-30'],
    ['2026-08-31', 6, '2027-02-28'],
    ['2026-11-15', 3, '2027-02-15'],
    ['2026-12-31', 12, '2027-12-31'],
    ['2028-02-29', 12, '2029-02-28'],
  ])('%s + %s month(s) = %s', (de, meses, esperado) => {
    const [a, m, d] = de.split('-').map(Number) as [number, number, number];
    const r = somarMeses(new Date(a, m - 1, d, 9, 30), meses);
    const texto = `${r.getFullYear()}-${String(r.getMonth() + 1).padStart(2, '0')}-${String(r.getDate()).padStart(2, '0')}`;
    expect(texto).toBe(esperado);
    expect([r.getHours(), r.getMinutes()]).toEqual([9, 30]);
  });
});

describe('countdown text', () => {
  it.each<[number, string]>([
    [60 * 60_000, 'Vence em 60:00'],
    [60 * 60_000 - 1, 'Vence em 60:00'],
    [59 * 60_000 + 59_000, 'Vence em 59:59'],
    [59 * 60_000 + 58_001, 'Vence em 59:59'],
    [65_000, 'Vence em 1:05'],
    [1, 'Vence em 0:01'],
    [0, 'Vence em 0:00'],
    [-5000, 'Vence em 0:00'],
  ])('%s ms left → %s', (ms, texto) => {
    expect(textoContagem(ms)).toBe(texto);
  });

  it('an invoice PIX lasts an hour from its zone-less (UTC) creation time', () => {
    expect(validadeDaFatura('2026-11-09T10:00:00')).toBe(Date.UTC(2026, 10, 9, 11));
    expect(validadeDaFatura('não é data')).toBeNull();
  });
});

describe('idempotency key lifecycle', () => {
  function chave() {
    let n = 0;
    return new ChaveIdempotencia(() => `k${++n}`);
  }
  it.each<[string, (c: ChaveIdempotencia) => string[], string[]]>([
    [
      'retries of one choice carry one key',
      (c) => (c.escolher('robux|anual'), [c.atual(), c.atual(), c.atual()]),
      ['k1', 'k1', 'k1'],
    ],
    [
      'a changed choice gets a new key',
      (c) => {
        c.escolher('renovar|3');
        const a = c.atual();
        c.escolher('renovar|6');
        return [a, c.atual()];
      },
      ['k1', 'k2'],
    ],
    [
      'going back to an earlier choice does not revive its key',
      (c) => {
        c.escolher('a');
        const a = c.atual();
        c.escolher('b');
        c.escolher('a');
        return [a, c.atual()];
      },
      ['k1', 'k2'],
    ],
    [
      'the same choice told again on every render keeps the key',
      (c) => {
        c.escolher('a');
        const a = c.atual();
        c.escolher('a');
        return [a, c.atual()];
      },
      ['k1', 'k1'],
    ],
    [
      'success or another PIX drops it',
      (c) => {
        c.escolher('a');
        const a = c.atual();
        c.esquecer();
        return [a, c.atual(), c.atual()];
      },
      ['k1', 'k2', 'k2'],
    ],
  ])('%s', (_caso, passos, esperado) => {
    expect(passos(chave())).toEqual(esperado);
  });

  it('makes random UUIDs by default', () => {
    const c = new ChaveIdempotencia();
    c.escolher('x');
    expect(c.atual()).toMatch(
      /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
    );
  });
});

describe('purchase answers', () => {
  it.each<[string, unknown, boolean]>([
    ['a full order', { order_id: 'o1', valor: 19.9, pix_qr_code: '000201' }, true],
    ['no order id', { valor: 19.9, pix_qr_code: '000201' }, false],
    ['no PIX code and pending', { order_id: 'o1', valor: 19.9, status: 'pendente' }, false],
    ['empty PIX code', { order_id: 'o1', pix_qr_code: '' }, false],
    ['paid at once without a code', { order_id: 'o1', valor: 0, status: 'pago' }, true],
    ['the old wrapped shape', { order: { order_id: 'o1', pix_qr_code: 'x' } }, false],
    ['nothing', null, false],
  ])('%s', (_caso, resposta, aceita) => {
    if (aceita) expect(lerPedido(resposta).order_id).toBe('o1');
    else expect(() => lerPedido(resposta)).toThrow('A Kora não respondeu como esperado.');
  });

  // The first bytes of a PNG file, then padding.
  const png = btoa('\x89PNG\r\n\x1a\n\0\0\0\rIHDR');
  it.each<[string, string | undefined, string | null]>([
    ['PNG Base64', png, `data:image/png;base64,${png}`],
    ['PNG data URL', `data:image/png;base64,${png}`, `data:image/png;base64,${png}`],
    ['wrapped lines', `${png.slice(0, 8)}\n${png.slice(8)}`, `data:image/png;base64,${png}`],
    ['a GIF', btoa('GIF89a\0\0\0\0\0\0'), null],
    ['not Base64', 'não é base64!', null],
    ['a script URL', 'javascript:alert(1)', null],
    ['another data URL', `data:text/html;base64,${png}`, null],
    ['missing', undefined, null],
  ])('QR from %s', (_caso, base64, url) => {
    expect(urlQr(base64)).toBe(url);
  });
});

describe('invoices', () => {
  it.each<[string, string, string]>([
    ['pago', 'pago', 'ok'],
    ['pendente', 'esperando PIX', 'atencao'],
    ['expirado', 'PIX venceu', 'simples'],
    ['falhou', 'falhou', 'alerta'],
    ['reembolsado', 'reembolsado', 'simples'],
    ['estornado', 'estornado', 'simples'],
    ['toString', 'toString', 'simples'],
  ])('%s → %s', (status, texto, tom) => {
    expect(statusFatura(status)).toEqual({ texto, tom });
  });

  const tzAntes = process.env.TZ;
  afterEach(() => {
    process.env.TZ = tzAntes;
  });

  it('sums what was paid this year by local payment time (America/Sao_Paulo)', () => {
    process.env.TZ = 'America/Sao_Paulo';
    const faturas: Fatura[] = [
      // 02:00 UTC on 1 Jan is still 31 Dec in São Paulo: last year.
      { id: '1', status: 'pago', valor: 100, paid_at: '2027-01-01T02:00:00Z' },
      // Paid 03:30 UTC on 1 Jan = 00:30 local: this year.
      { id: '2', status: 'pago', valor: 19.9, paid_at: '2027-01-01T03:30:00' },
      // No payment time: the creation time counts.
      { id: '3', status: 'pago', valor: 29.9, paid_at: null, created_at: '2027-03-01T12:00:00Z' },
      // Created this year, paid last year by local time: not this year.
      {
        id: '4',
        status: 'pago',
        valor: 7,
        created_at: '2027-01-02T00:00:00Z',
        paid_at: '2026-12-31T23:00:00-03:00',
      },
      { id: '5', status: 'pendente', valor: 50, pix_qr_code: '0002' },
      { id: '6', status: 'pendente', valor: 50, pix_qr_code: null },
      { id: '7', status: 'reembolsado', valor: 10, paid_at: '2027-02-01T12:00:00Z' },
      { id: '8', status: 'pago', valor: 0.1, paid_at: '2027-02-01T12:00:00Z' },
      { id: '9', status: 'pago', valor: 0.2, paid_at: '2027-02-01T12:00:00Z' },
    ];
    const agora = new Date('2027-06-01T12:00:00Z');
    expect(figurasFaturas(faturas, agora)).toEqual({
      ano: 2027,
      pagoNoAno: 50.1,
      pagos: 6,
      abertos: 1,
    });
  });

  it('the renewal pays the first payable invoice of its own subscription', () => {
    const faturas: Fatura[] = [
      { id: 'a', subscription_id: 's2', status: 'pendente', pix_qr_code: 'x' },
      { id: 'b', subscription_id: 's1', status: 'pendente', pix_qr_code: '' },
      { id: 'c', subscription_id: 's1', status: 'pago', pix_qr_code: 'x' },
      { id: 'd', subscription_id: 's1', status: 'pendente', pix_qr_code: 'y' },
      { id: 'e', subscription_id: 's1', status: 'pendente', pix_qr_code: 'z' },
    ];
    expect(faturaEmAberto(faturas, 's1')?.id).toBe('d');
    expect(faturaEmAberto(faturas, 's3')).toBeNull();
  });
});
