/**
 * The bot's runtime settings record (presence, time zone, brand, manual PIX, the
 * custom status): its one read and its one writer. Every write sends the full
 * set, copying what does not change from the record as read, so that a screen
 * editing one part never clears another.
 */
import {
  api,
  chaves,
  consulta,
  CODIGO_CONFLITO,
  ErroApi,
  geracao,
  guardar,
  vigente,
} from '../../core';
import { membros, objeto } from '../../kit/json';

const caminho = (assinatura: string): string =>
  `/dashboard/assinaturas/${encodeURIComponent(assinatura)}/runtime-settings`;

/** GET …/runtime-settings, always read fresh. */
export const consultaRuntime = consulta({
  chave: (assinatura: string) => chaves.runtime(assinatura),
  carregar: (assinatura: string) => api<unknown>('GET', caminho(assinatura)),
  opcoes: { fresco: 0 },
});

/** What a screen changes; anything left out is sent back as read. */
export interface MudancaRuntime {
  pix_enabled?: boolean;
  pix_key_type?: string;
  /** A newly typed manual PIX key; blank or absent keeps the stored one. */
  pix_key?: string | null;
  pix_receiver_name?: string | null;
  pix_receiver_city?: string | null;
  /** Sent only when given (null clears the custom status). */
  presence_texto?: string | null;
}

const ouNulo = (v: unknown): unknown => (v === undefined ? null : v);

/** The PATCH body: the full set, with `config_version` as read. */
export function corpoRuntime(registro: unknown, mudanca: MudancaRuntime): Record<string, unknown> {
  const r = membros(registro);
  const tema = membros(r.theme);
  const pix = membros(r.pix);
  const novaChave = typeof mudanca.pix_key === 'string' ? mudanca.pix_key.trim() : '';
  const corpo: Record<string, unknown> = {
    presence: ouNulo(r.presence),
    timezone_name: ouNulo(r.timezone_name),
    brand_color: ouNulo(tema.brand_color),
    brand_image_url: ouNulo(tema.brand_image_url),
    pix_enabled: mudanca.pix_enabled ?? pix.enabled === true,
    pix_key_type: mudanca.pix_key_type ?? ouNulo(pix.tipo),
    pix_key_action: novaChave === '' ? 'preserve' : 'replace',
    pix_key: novaChave === '' ? null : novaChave,
    pix_receiver_name:
      mudanca.pix_receiver_name !== undefined
        ? mudanca.pix_receiver_name
        : ouNulo(pix.receiver_name),
    pix_receiver_city:
      mudanca.pix_receiver_city !== undefined
        ? mudanca.pix_receiver_city
        : ouNulo(pix.receiver_city),
  };
  if (mudanca.presence_texto !== undefined) corpo.presence_texto = mudanca.presence_texto;
  corpo.config_version = ouNulo(r.config_version);
  return corpo;
}

/**
 * Writes the runtime settings from the record as read (`registro`). The answer
 * replaces the cached record. A stale version (409 / `VERSAO_DESATUALIZADA`)
 * re-reads the record (a failure of that read is ignored) and fails with the
 * service's message: nothing is written again. A new PIX key may bring the
 * e-mailed confirmation, which the service client handles.
 */
export async function salvarRuntime(
  assinatura: string,
  registro: unknown,
  mudanca: MudancaRuntime,
): Promise<unknown> {
  const g = geracao();
  const chave = consultaRuntime.chave(assinatura);
  const reler = async (): Promise<void> => {
    try {
      const atual = await consultaRuntime.carregar(assinatura);
      if (vigente(g)) guardar(chave, atual);
    } catch {
      // What the caller shows is the write's outcome; the record is read again on the next use.
    }
  };
  let novo: unknown;
  try {
    novo = await api<unknown>('PATCH', caminho(assinatura), corpoRuntime(registro, mudanca));
  } catch (falha) {
    if (
      falha instanceof ErroApi &&
      (falha.status === 409 || falha.codigo === CODIGO_CONFLITO) &&
      vigente(g)
    ) {
      await reler();
    }
    throw falha;
  }
  if (vigente(g)) {
    if (objeto(novo)) guardar(chave, novo);
    else await reler();
  }
  return novo;
}
