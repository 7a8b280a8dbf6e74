import { describe, expect, it } from 'vitest';
import {
  base64DoDataUrl,
  campoMascarado,
  corpoCredenciais,
  detalheBanco,
  detalhePix,
  lerPix,
  lerSetup,
  mudancaPix,
  problemaCertificado,
  type Banco,
  type FormPix,
} from './bancos';

const efi = (configurado: boolean, temCertificado: boolean): Banco => ({
  id: 'efi',
  nome: 'Efí',
  configurado,
  temCertificado,
  campos: [
    { chave: 'client_id', rotulo: 'Client ID' },
    { chave: 'client_secret', rotulo: 'Client secret' },
  ],
});

describe('bank detail', () => {
  it.each<[string, Banco, Parameters<typeof detalheBanco>[1], string]>([
    ['not configured', efi(false, false), undefined, 'não configurado'],
    [
      'configured without certificate',
      efi(true, false),
      undefined,
      'credencial salva · falta o certificado',
    ],
    [
      'configured with certificate, test ok',
      efi(true, true),
      { ok: true, mensagem: '' },
      'credencial salva · teste ok',
    ],
    [
      'failed test of this visit',
      efi(true, false),
      { ok: false, mensagem: 'Certificado recusado' },
      'credencial salva · falta o certificado · teste falhou: Certificado recusado',
    ],
    [
      'another bank never misses a certificate',
      { ...efi(true, false), id: 'pagbank', nome: 'PagBank' },
      undefined,
      'credencial salva',
    ],
  ])('%s', (_c, banco, teste, texto) => expect(detalheBanco(banco, teste)).toBe(texto));

  it.each<[string, boolean]>([
    ['access_token', true],
    ['client_secret', true],
    ['TOKEN', true],
    ['client_id', false],
  ])('masks %s: %s', (chave, sim) => expect(campoMascarado(chave)).toBe(sim));

  it('reads only well-formed banks', () => {
    const s = lerSetup({
      version: 3,
      bancoAtivo: 'efi',
      bancos: [{ id: 'efi', campos: [{ chave: 'x' }] }, { nome: 'sem id' }],
    });
    expect(s.bancos).toEqual([
      {
        id: 'efi',
        nome: 'efi',
        configurado: false,
        temCertificado: false,
        campos: [{ chave: 'x', rotulo: 'x' }],
      },
    ]);
  });
});

describe('certificate', () => {
  it.each<[string, number, string | null]>([
    ['loja.p12', 1000, null],
    ['LOJA.PFX', 200_000, null],
    ['loja.p12', 200_001, 'Certificado grande demais (máx. 200 KB).'],
    ['loja.pem', 1000, 'Não deu pra ler o certificado.'],
    ['vazio.p12', 0, 'Não deu pra ler o certificado.'],
  ])('%s of %d bytes', (nome, tamanho, erro) =>
    expect(problemaCertificado(nome, tamanho)).toBe(erro),
  );

  it.each<[string, string | null]>([
    ['data:application/x-pkcs12;base64,QUJD', 'QUJD'],
    ['data:application/octet-stream;base64,', null],
    ['QUJD', null],
  ])('Base64 of %s', (url, b64) => expect(base64DoDataUrl(url)).toBe(b64));

  it.each<[string, Banco, Record<string, string>, string | null, string | null]>([
    [
      'every field is required',
      efi(true, true),
      { client_id: ' ', client_secret: '' },
      null,
      'Preencha: Client ID, Client secret.',
    ],
    [
      'Efí without a stored certificate needs a file',
      efi(true, false),
      { client_id: 'a', client_secret: 'b' },
      null,
      'A Efí precisa do certificado .p12.',
    ],
    [
      'a stored certificate is kept with null',
      efi(true, true),
      { client_id: 'a', client_secret: 'b' },
      null,
      null,
    ],
  ])('%s', (_c, banco, valores, cert, erro) => {
    const r = corpoCredenciais(banco, 4, valores, cert);
    expect(r.ok ? null : r.erro).toBe(erro);
  });

  it('trims the credentials and sends the certificate as given', () => {
    const r = corpoCredenciais(
      efi(false, false),
      4,
      { client_id: ' id ', client_secret: ' s ' },
      'QUJD',
    );
    expect(r).toEqual({
      ok: true,
      corpo: {
        version: 4,
        credenciais: { client_id: 'id', client_secret: 's' },
        certificadoBase64: 'QUJD',
      },
    });
  });
});

describe('manual PIX', () => {
  const guardado = lerPix({
    pix: {
      enabled: true,
      tipo: 'email',
      key_mascarada: true,
      key: 'do***@demo.com',
      receiver_name: 'Loja',
      receiver_city: 'Recife',
    },
  });
  const form = (f: Partial<FormPix>): FormPix => ({
    ligado: true,
    tipo: 'email',
    chave: '',
    nome: 'Loja',
    cidade: 'Recife',
    ...f,
  });

  it.each<[string, ReturnType<typeof lerPix>, FormPix, unknown]>([
    [
      'same type and an empty box preserve the key',
      guardado,
      form({ nome: '  Loja Nova ', cidade: ' Recife ' }),
      {
        pix_enabled: true,
        pix_key_type: 'email',
        pix_key: null,
        pix_receiver_name: 'Loja Nova',
        pix_receiver_city: 'Recife',
      },
    ],
    [
      'a typed key replaces it, trimmed',
      guardado,
      form({ tipo: 'cpf', chave: ' 123.456.789-00 ' }),
      {
        pix_enabled: true,
        pix_key_type: 'cpf',
        pix_key: '123.456.789-00',
        pix_receiver_name: 'Loja',
        pix_receiver_city: 'Recife',
      },
    ],
    [
      'a type change needs a new key',
      guardado,
      form({ tipo: 'cpf' }),
      'Trocar o tipo da chave pede uma chave nova compatível.',
    ],
    [
      'turning on without a key is refused',
      lerPix({ pix: { enabled: false } }),
      form({}),
      'Pra ligar o PIX, informe o tipo, a chave, o nome e a cidade de quem recebe.',
    ],
    [
      'with PIX off nothing is needed',
      lerPix({ pix: { enabled: false } }),
      form({ ligado: false, nome: '', cidade: '' }),
      {
        pix_enabled: false,
        pix_key_type: 'email',
        pix_key: null,
        pix_receiver_name: null,
        pix_receiver_city: null,
      },
    ],
  ])('%s', (_c, pix, f, esperado) => {
    const r = mudancaPix(pix, f);
    expect(r.ok ? r.mudanca : r.erro).toEqual(esperado);
  });

  it.each<[unknown, string]>([
    [
      { pix: { key_mascarada: true, key: 'do***@demo.com', tipo: 'email', receiver_name: 'Loja' } },
      'E-mail do***@demo.com · Loja',
    ],
    [{ pix: { key_mascarada: true, key: '***00', tipo: 'estranho' } }, 'chave ***00'],
    [{ pix: { enabled: false } }, 'Sua chave PIX; a equipe confere se o dinheiro caiu.'],
  ])('row detail of %j', (runtime, texto) => expect(detalhePix(lerPix(runtime))).toBe(texto));
});
