/** Rules of the payment page: the bank setup as shown, the certificate, the manual PIX save. */
import { membros, texto } from '../../kit/json';

export interface CampoBanco {
  chave: string;
  rotulo: string;
}

export interface Banco {
  id: string;
  nome: string;
  configurado: boolean;
  temCertificado: boolean;
  campos: CampoBanco[];
}

export interface SetupPagamento {
  version: unknown;
  bancoAtivo: string | null;
  bancos: Banco[];
}

/** The bank setup as the page uses it; malformed banks are left out. */
export function lerSetup(valor: unknown): SetupPagamento {
  const v = membros(valor);
  const bancos: Banco[] = [];
  for (const b of Array.isArray(v.bancos) ? v.bancos : []) {
    const m = membros(b);
    const id = texto(m.id);
    if (!id) continue;
    const campos: CampoBanco[] = [];
    for (const c of Array.isArray(m.campos) ? m.campos : []) {
      const cm = membros(c);
      const chave = texto(cm.chave);
      if (chave) campos.push({ chave, rotulo: texto(cm.rotulo) ?? chave });
    }
    bancos.push({
      id,
      nome: texto(m.nome) ?? id,
      configurado: m.configurado === true,
      temCertificado: m.temCertificado === true,
      campos,
    });
  }
  return { version: v.version, bancoAtivo: texto(v.bancoAtivo) ?? null, bancos };
}

/** The bank takes the sales: it is the active one and a credential is stored. */
export function recebendo(setup: SetupPagamento, banco: Banco): boolean {
  return setup.bancoAtivo === banco.id && banco.configurado;
}

/** The outcome of "Testar", kept for the rest of the visit. */
export interface TesteBanco {
  ok: boolean;
  mensagem: string;
}

/** An Efí bank needs a certificate besides its credential. */
export function pedeCertificado(banco: Banco): boolean {
  return banco.id === 'efi';
}

/** The row's detail: stored or not, the missing certificate, this visit's test. */
export function detalheBanco(banco: Banco, teste: TesteBanco | undefined): string {
  let d = banco.configurado ? 'credencial salva' : 'não configurado';
  if (pedeCertificado(banco) && banco.configurado && !banco.temCertificado) {
    d += ' · falta o certificado';
  }
  if (teste) d += teste.ok ? ' · teste ok' : ` · teste falhou: ${teste.mensagem}`;
  return d;
}

/** A credential box is masked when its key names a secret or a token. */
export function campoMascarado(chave: string): boolean {
  const c = chave.toLowerCase();
  return c.includes('secret') || c.includes('token');
}

const AJUDA: Readonly<Record<string, string>> = {
  mercadopago:
    'No Mercado Pago: Suas integrações › sua aplicação › Credenciais de produção › Access Token.',
  efi: 'Na Efí: API › Aplicações (Client ID/Secret) e o certificado .p12 de produção em API › Meus Certificados.',
  pagbank: 'No PagBank: Venda Online › Integrações › Gerar token.',
};

/** Where the owner finds the credential. */
export function ajudaBanco(banco: Banco): string {
  const ajuda = AJUDA[banco.id] ?? 'Cole as credenciais de produção.';
  return banco.configurado ? `Trocar a credencial: ${ajuda}` : ajuda;
}

export const TAMANHO_MAX_CERTIFICADO = 200_000;
export const TEXTO_CERTIFICADO_GRANDE = 'Certificado grande demais (máx. 200 KB).';
export const TEXTO_CERTIFICADO_ILEGIVEL = 'Não deu pra ler o certificado.';

/** A chosen certificate file: `.p12` or `.pfx` by name, at most 200,000 bytes. Null when fine. */
export function problemaCertificado(nome: string, tamanho: number): string | null {
  if (!/\.(p12|pfx)$/i.test(nome)) return TEXTO_CERTIFICADO_ILEGIVEL;
  if (tamanho > TAMANHO_MAX_CERTIFICADO) return TEXTO_CERTIFICADO_GRANDE;
  if (tamanho <= 0) return TEXTO_CERTIFICADO_ILEGIVEL;
  return null;
}

/** The Base64 part of a data URL (after its comma); null when it is not one. */
export function base64DoDataUrl(url: string): string | null {
  if (!url.startsWith('data:')) return null;
  const virgula = url.indexOf(',');
  if (virgula < 0) return null;
  const b64 = url.slice(virgula + 1);
  return b64 === '' ? null : b64;
}

/** The credential save body; a check failure gives its sentence instead. */
export function corpoCredenciais(
  banco: Banco,
  version: unknown,
  valores: Readonly<Record<string, string>>,
  certificadoBase64: string | null,
): { ok: true; corpo: Record<string, unknown> } | { ok: false; erro: string } {
  const credenciais: Record<string, string> = {};
  const vazios: string[] = [];
  for (const c of banco.campos) {
    const v = (valores[c.chave] ?? '').trim();
    if (v === '') vazios.push(c.rotulo);
    credenciais[c.chave] = v;
  }
  if (vazios.length > 0) return { ok: false, erro: `Preencha: ${vazios.join(', ')}.` };
  if (pedeCertificado(banco) && !banco.temCertificado && certificadoBase64 === null) {
    return { ok: false, erro: 'A Efí precisa do certificado .p12.' };
  }
  return { ok: true, corpo: { version, credenciais, certificadoBase64 } };
}

// Manual PIX.

export const TIPOS_CHAVE = [
  { valor: 'cpf', rotulo: 'CPF' },
  { valor: 'cnpj', rotulo: 'CNPJ' },
  { valor: 'email', rotulo: 'E-mail' },
  { valor: 'telefone', rotulo: 'Telefone' },
  { valor: 'aleatoria', rotulo: 'Aleatória' },
] as const;

export type TipoChave = (typeof TIPOS_CHAVE)[number]['valor'];

export const MAX_NOME_RECEBEDOR = 25;
export const MAX_CIDADE_RECEBEDOR = 15;

export interface PixLido {
  enabled: boolean;
  tipo: string | null;
  /** A key is stored. */
  temChave: boolean;
  /** The stored key, masked. */
  chaveMascarada: string | null;
  nome: string | null;
  cidade: string | null;
}

/** The manual PIX part of the runtime settings record. */
export function lerPix(runtime: unknown): PixLido {
  const p = membros(membros(runtime).pix);
  const chave = texto(p.key) ?? null;
  return {
    enabled: p.enabled === true,
    tipo: texto(p.tipo) ?? null,
    temChave: p.key_mascarada === true || (chave !== null && chave !== ''),
    chaveMascarada: chave,
    nome: texto(p.receiver_name) ?? null,
    cidade: texto(p.receiver_city) ?? null,
  };
}

/** The row's detail: "{type} {masked key} · {name}", or the generic line without a key. */
export function detalhePix(pix: PixLido): string {
  if (!pix.temChave) return 'Sua chave PIX; a equipe confere se o dinheiro caiu.';
  const tipo = TIPOS_CHAVE.find((t) => t.valor === pix.tipo)?.rotulo ?? 'chave';
  let d = `${tipo} ${pix.chaveMascarada ?? ''}`;
  if (pix.nome) d += ` · ${pix.nome}`;
  return d;
}

export interface FormPix {
  ligado: boolean;
  tipo: string;
  chave: string;
  nome: string;
  cidade: string;
}

/** What the manual PIX save changes, or the refusal. Trimmed; blank name/city are null. */
export function mudancaPix(
  pix: PixLido,
  form: FormPix,
):
  | {
      ok: true;
      mudanca: {
        pix_enabled: boolean;
        pix_key_type: string | null;
        pix_key: string | null;
        pix_receiver_name: string | null;
        pix_receiver_city: string | null;
      };
    }
  | { ok: false; erro: string } {
  const chave = form.chave.trim();
  const nome = form.nome.trim();
  const cidade = form.cidade.trim();
  const tipo = form.tipo === '' ? null : form.tipo;
  if (
    form.ligado &&
    (tipo === null || nome === '' || cidade === '' || (!pix.temChave && chave === ''))
  ) {
    return {
      ok: false,
      erro: 'Pra ligar o PIX, informe o tipo, a chave, o nome e a cidade de quem recebe.',
    };
  }
  if (pix.temChave && tipo !== pix.tipo && chave === '') {
    return { ok: false, erro: 'Trocar o tipo da chave pede uma chave nova compatível.' };
  }
  return {
    ok: true,
    mudanca: {
      pix_enabled: form.ligado,
      pix_key_type: tipo,
      pix_key: chave === '' ? null : chave,
      pix_receiver_name: nome === '' ? null : nome,
      pix_receiver_city: cidade === '' ? null : cidade,
    },
  };
}
