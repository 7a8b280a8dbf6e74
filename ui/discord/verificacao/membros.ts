/** Verified members as the members list serves them (`itens`). */
import { membros, texto } from '../../kit/json';

export interface MembroVerificado {
  id: string;
  /** Null without a name. */
  nome: string | null;
  avatarUrl: string | null;
  verificadoEm: string | null;
  /** Set once the member took the authorisation back. */
  revogadoEm: string | null;
}

const ouNulo = (v: unknown): string | null => {
  const t = texto(v);
  return t === undefined || t.trim() === '' ? null : t;
};

export function lerMembrosVerificados(valor: unknown): MembroVerificado[] {
  const itens = membros(valor).itens;
  if (!Array.isArray(itens)) return [];
  return itens.map((v, i) => {
    const m = membros(v);
    return {
      id: ouNulo(m.discord_user_id) ?? String(i),
      nome: ouNulo(m.username),
      avatarUrl: ouNulo(m.avatar_url),
      verificadoEm: ouNulo(m.verified_at),
      revogadoEm: ouNulo(m.revoked_at),
    };
  });
}
