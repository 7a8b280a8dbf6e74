/**
 * Writes of the free-message library: save, delete and publish, each through the
 * bot's source. After every write the list is read again (its `version` is what
 * the next write sends).
 */
import { api, lerConsulta } from '../../core';
import { membros, texto } from '../../kit';
import { baseDe, CONSULTA_DA_FONTE } from './consultas';
import {
  acharSalva,
  lerBiblioteca,
  escreverEmbed,
  escreverMensagem,
  esperarPublicacao,
  type Biblioteca,
  type DesfechoPublicacao,
  type Fonte,
  type MensagemLivre,
} from './livres';

export const TEXTO_PUBLICACAO_FALHOU =
  'O bot não conseguiu publicar. Ele tem permissão nesse canal?';
export const TEXTO_ROBUX_SEM_ERRO = 'O bot não conseguiu publicar a mensagem. Tente de novo.';

export function relerBiblioteca(fonte: Fonte, assinatura: string): Promise<Biblioteca> {
  return lerConsulta(CONSULTA_DA_FONTE[fonte], assinatura);
}

/** Re-reads after a refused write too, so the next save carries the newest version. */
async function depoisDeEscrever<T>(
  fonte: Fonte,
  assinatura: string,
  escrita: () => Promise<T>,
): Promise<{ resultado: T; lista: Biblioteca }> {
  let resultado: T;
  try {
    resultado = await escrita();
  } catch (e) {
    await relerBiblioteca(fonte, assinatura).catch(() => undefined);
    throw e;
  }
  return { resultado, lista: await relerBiblioteca(fonte, assinatura) };
}

export interface Salvo {
  mensagem: MensagemLivre | null;
  lista: Biblioteca;
}

/**
 * Saves the message with the list's version. The write's own answer tells which
 * item is ours (by id; a new one as the id that was not there before); the copy
 * the form takes is that id's item in the list read after the write.
 */
export async function salvarLivre(
  fonte: Fonte,
  assinatura: string,
  m: MensagemLivre,
  antes: Biblioteca,
): Promise<Salvo> {
  const base = baseDe(fonte, assinatura);
  const idsAntes = new Set(antes.mensagens.flatMap((x) => (x.id ? [x.id] : [])));
  const { resultado: salva, lista } = await depoisDeEscrever(fonte, assinatura, async () => {
    if (fonte !== 'loja') {
      const r = await api<unknown>('PUT', base, {
        version: antes.version,
        mensagem: escreverMensagem(m),
      });
      return acharSalva(fonte, m, idsAntes, lerBiblioteca(fonte, r).mensagens);
    }
    const corpo = escreverEmbed(m, antes.version);
    const r =
      m.id === null
        ? await api<unknown>('POST', base, corpo)
        : await api<unknown>('PUT', `${base}/${encodeURIComponent(m.id)}`, corpo);
    // The store answers the embed itself.
    const id = texto(membros(membros(r).embed).id) ?? m.id;
    return id === null ? null : { ...m, id };
  });
  const id = salva?.id ?? null;
  const relida = id === null ? null : (lista.mensagens.find((x) => x.id === id) ?? null);
  return { mensagem: relida ?? salva, lista };
}

export async function apagarLivre(
  fonte: Fonte,
  assinatura: string,
  id: string,
  version: unknown,
): Promise<void> {
  const v = encodeURIComponent(String(version));
  await depoisDeEscrever(fonte, assinatura, () =>
    api('DELETE', `${baseDe(fonte, assinatura)}/${encodeURIComponent(id)}?version=${v}`),
  );
}

const dormir = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

/**
 * Publishes (or updates) the stored message in its channel. The Robux bot answers
 * at once; the store bot queues a command and this waits for that one command.
 */
export async function publicarLivre(
  fonte: Fonte,
  assinatura: string,
  id: string,
  canalId: string,
): Promise<DesfechoPublicacao> {
  const caminho = `${baseDe(fonte, assinatura)}/${encodeURIComponent(id)}/publicar`;
  try {
    if (fonte === 'loja') {
      const { version } = await relerBiblioteca(fonte, assinatura);
      const desde = Date.now();
      const r = membros(await api<unknown>('POST', caminho, { version, canalId }));
      const fila = `/dashboard/${encodeURIComponent(assinatura)}/kora-store/comandos?limit=5`;
      const lerFila = async () => {
        const v = await api<unknown>('GET', fila);
        const lista = Array.isArray(v) ? v : membros(v).comandos;
        return Array.isArray(lista) ? (lista as unknown[]) : [];
      };
      const desfecho = await esperarPublicacao(
        lerFila,
        { comandoId: r.id, embedId: id, desde },
        dormir,
      );
      if (desfecho === 'falhou') throw new Error(TEXTO_PUBLICACAO_FALHOU);
      return desfecho;
    }
    const r = membros(await api<unknown>('POST', caminho, {}));
    if (fonte === 'robux' && r.ok === false) {
      const erro = texto(r.erro);
      throw new Error(erro && erro.trim() !== '' ? erro : TEXTO_ROBUX_SEM_ERRO);
    }
    return 'executado';
  } finally {
    await relerBiblioteca(fonte, assinatura).catch(() => undefined);
  }
}
