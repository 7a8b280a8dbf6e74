/**
 * The one owner of the web view's local storage: every `kora-app:` item, the
 * per-account items, removal of items of the old naming scheme and recovery from a
 * full storage. Storage that is missing, full or unparsable behaves as absent.
 */

export const PREFIXO = 'kora-app:';
export const PREFIXO_DADOS = 'kora-app:dados:';

export const CHAVE_TEMA = 'kora-app:tema';
export const CHAVE_LARGO = 'kora-app:largo';
export const CHAVE_ZOOM = 'kora-app:zoom';
export const CHAVE_BOAS_VINDAS = 'kora-app:boas-vindas';
export const CHAVE_AVISOS = 'kora-app:avisos';
export const CHAVE_GRAFICO_DELIVERY = 'kora-app:grafico-delivery';

/** Item of the support notice seen for one subscription. */
export function chaveSuporteVisto(assinatura: string): string {
  return `kora:suporte-visto:${assinatura}`;
}

/** Mirror item of one data cache key. */
export function chaveDados(chave: string): string {
  return PREFIXO_DADOS + chave;
}

function loja(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

function nomes(s: Storage): string[] {
  const lista: string[] = [];
  for (let i = 0; i < s.length; i += 1) {
    const nome = s.key(i);
    if (nome !== null) lista.push(nome);
  }
  return lista;
}

/** The item's text, or null when absent or storage is unavailable. */
export function ler(chave: string): string | null {
  try {
    return loja()?.getItem(chave) ?? null;
  } catch {
    return null;
  }
}

/** The item parsed as JSON, or undefined when absent or unparsable. */
export function lerJson<T = unknown>(chave: string): T | undefined {
  const texto = ler(chave);
  if (texto === null) return undefined;
  try {
    return JSON.parse(texto) as T;
  } catch {
    return undefined;
  }
}

function cheia(erro: unknown): boolean {
  if (!(erro instanceof DOMException)) return false;
  return (
    erro.name === 'QuotaExceededError' ||
    erro.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
    erro.code === 22 ||
    erro.code === 1014
  );
}

function momentoDados(s: Storage, nome: string): number {
  try {
    const entrada = JSON.parse(s.getItem(nome) ?? '') as { em?: unknown };
    return typeof entrada.em === 'number' ? entrada.em : 0;
  } catch {
    return 0;
  }
}

/** Removes the oldest cache mirror item other than `poupar`; false when none is left. */
function liberarEspaco(s: Storage, poupar: string): boolean {
  let maisVelho: string | null = null;
  let menor = Infinity;
  for (const nome of nomes(s)) {
    if (!nome.startsWith(PREFIXO_DADOS) || nome === poupar) continue;
    const em = momentoDados(s, nome);
    if (em < menor) {
      menor = em;
      maisVelho = nome;
    }
  }
  if (maisVelho === null) return false;
  s.removeItem(maisVelho);
  return true;
}

/**
 * Stores the item. When storage is full, the oldest cache mirror items are
 * evicted one by one and the write retried. Returns whether it was stored.
 */
export function gravar(chave: string, valor: string): boolean {
  const s = loja();
  if (!s) return false;
  for (;;) {
    try {
      s.setItem(chave, valor);
      return true;
    } catch (erro) {
      try {
        if (!cheia(erro) || !liberarEspaco(s, chave)) return false;
      } catch {
        return false;
      }
    }
  }
}

export function gravarJson(chave: string, valor: unknown): boolean {
  let texto: string;
  try {
    texto = JSON.stringify(valor);
  } catch {
    return false;
  }
  return gravar(chave, texto);
}

export function remover(chave: string): void {
  try {
    loja()?.removeItem(chave);
  } catch {
    // nothing to do without storage
  }
}

/** Removes every item whose name starts with `prefixo`. */
export function removerPrefixo(prefixo: string): void {
  const s = loja();
  if (!s) return;
  try {
    for (const nome of nomes(s)) if (nome.startsWith(prefixo)) s.removeItem(nome);
  } catch {
    // nothing to do without storage
  }
}

/** Names of the items whose name starts with `prefixo`. */
export function listar(prefixo: string): string[] {
  const s = loja();
  if (!s) return [];
  try {
    return nomes(s).filter((n) => n.startsWith(prefixo));
  } catch {
    return [];
  }
}

// Per-account items: kora-app:{account id}:{name}, kora-app:sem-conta:{name}.
let contaAtual: string | null = null;

/** Told by the application root whenever the signed-in account changes. */
export function definirConta(id: string | null): void {
  contaAtual = id && id.length > 0 ? id : null;
}

export function contaDefinida(): string | null {
  return contaAtual;
}

/** Item name of a per-account preference for the current account. */
export function chaveDaConta(nome: string): string {
  return `${PREFIXO}${contaAtual ?? 'sem-conta'}:${nome}`;
}

// Items of the scheme without the account part.
const ANTIGAS_EXATAS = ['kora-app:guia:bicho', 'kora-app:ia-conversas'];
const ANTIGAS_PREFIXOS = ['kora-app:guia:visto:', 'kora-app:ia-conversa:'];

/** Deletes the items of the old naming scheme (run once at start). */
export function removerChavesAntigas(): void {
  for (const chave of ANTIGAS_EXATAS) remover(chave);
  for (const prefixo of ANTIGAS_PREFIXOS) removerPrefixo(prefixo);
}

/** Whether local storage can be used at all. */
export function disponivel(): boolean {
  return loja() !== null;
}
