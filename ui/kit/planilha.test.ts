import { afterEach, describe, expect, it, vi } from 'vitest';
import { baixarPlanilha, celulaPlanilha, gerarPlanilha } from './planilha';

describe('spreadsheet cells', () => {
  it.each<[Parameters<typeof celulaPlanilha>[0], string]>([
    [19.9, '"19,9"'],
    [1000, '"1000"'],
    [-3.5, '"-3,5"'], // numbers are never neutralised
    [0, '"0"'],
    [Number.NaN, '""'],
    [null, '""'],
    [undefined, '""'],
    ['', '""'],
    ['ele disse "oi"', '"ele disse ""oi"""'],
    ['a;b\nc', '"a;b\nc"'],
    // Customer text that a spreadsheet would run as a formula stays text.
    ['=HYPERLINK("x")', '"\'=HYPERLINK(""x"")"'],
    ['+5511999', '"\'+5511999"'],
    ['-1', '"\'-1"'],
    ['@SUM(A1)', '"\'@SUM(A1)"'],
    ['\tx', '"\'\tx"'],
    ['\rx', '"\'\rx"'],
    ['a=b', '"a=b"'],
  ])('%j → %s', (c, esperado) => {
    expect(celulaPlanilha(c)).toBe(esperado);
  });
});

describe('spreadsheet file', () => {
  afterEach(() => vi.restoreAllMocks());

  it('BOM, header, rows separated by LF, every cell quoted, ";" between cells', () => {
    expect(
      gerarPlanilha(
        ['nº', 'valor (R$)'],
        [
          ['#7', 19.9],
          ['#8', null],
        ],
      ),
    ).toBe('\uFEFF"nº";"valor (R$)"\n"#7";"19,9"\n"#8";""');
  });

  it('downloads as "{name}.csv" from a blob', async () => {
    const urls: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((b) => {
      urls.push(b as Blob);
      return 'blob:teste';
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
    let baixado = '';
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      baixado = this.download;
    });
    baixarPlanilha('pedidos', ['a'], [['x']]);
    expect(baixado).toBe('pedidos.csv');
    expect(await urls[0]?.text()).toBe('\uFEFF"a"\n"x"');
    expect(urls[0]?.type).toBe('text/csv;charset=utf-8');
    expect(document.querySelector('a[download]')).toBeNull();
  });
});
