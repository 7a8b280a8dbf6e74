/** Rules of the "Kora Bypass" page: the account's groups, their states, the balance marks. */
import { membros, numeroFinito, texto } from '../../kit/json';

export interface GrupoConta {
  id: string;
  nome: string;
  cargo: string;
  dono: boolean;
  podePagar: boolean;
}

const ID_GRUPO = /^\d{1,20}$/;
export const MAX_NOME_GRUPO = 50;

/** Whether a typed or received group id is usable: 1 to 20 digits. */
export function idGrupoValido(id: string): boolean {
  return ID_GRUPO.test(id);
}

function idDe(v: unknown): string | null {
  if (typeof v === 'number' && Number.isSafeInteger(v) && v >= 0) return String(v);
  return typeof v === 'string' ? v : null;
}

/**
 * The `grupos` of a `grupo_listar` result, cleaned: bad and repeated ids dropped,
 * names cut to 50 ("Grupo {id}" when missing), `podePagar` true unless false.
 */
export function limparGrupos(resultado: unknown): GrupoConta[] {
  const lista = membros(resultado).grupos;
  const vistos = new Set<string>();
  const fora: GrupoConta[] = [];
  for (const g of Array.isArray(lista) ? lista : []) {
    const m = membros(g);
    const id = idDe(m.id);
    if (id === null || !idGrupoValido(id) || vistos.has(id)) continue;
    vistos.add(id);
    const nome = (texto(m.nome) ?? '').trim();
    fora.push({
      id,
      nome: nome === '' ? `Grupo ${id}` : [...nome].slice(0, MAX_NOME_GRUPO).join(''),
      cargo: texto(m.cargo) ?? '',
      dono: m.dono === true,
      podePagar: m.podePagar !== false,
    });
  }
  return fora;
}

export type EstadoGrupo = 'conectado' | 'escolhido' | 'outro';

/** The group record's parts this page reads. */
export interface GrupoLido {
  grupoId: string | null;
  statusGrupoId: string | null;
  grupoNome: string | null;
  permissaoPayout: boolean;
  mensagem: string | null;
}

export function lerGrupo(valor: unknown): GrupoLido {
  const v = membros(valor);
  const config = membros(v.config);
  const status = membros(v.status);
  const vazioNulo = (x: string | null): string | null => (x === null || x === '' ? null : x);
  return {
    grupoId: vazioNulo(idDe(config.grupoId)),
    statusGrupoId: vazioNulo(idDe(status.grupoId)),
    grupoNome: vazioNulo(texto(status.grupoNome) ?? null),
    permissaoPayout: status.permissaoPayout === true,
    mensagem: vazioNulo(texto(status.mensagem) ?? null),
  };
}

/** "conectado": the chosen group, confirmed with payout permission; "escolhido": chosen otherwise. */
export function estadoGrupo(id: string, grupo: GrupoLido): EstadoGrupo {
  if (grupo.grupoId !== id) return 'outro';
  return grupo.statusGrupoId === id && grupo.permissaoPayout ? 'conectado' : 'escolhido';
}

/** The role shown on a group row. */
export function papelNoGrupo(g: GrupoConta): string {
  if (g.dono) return 'dono do grupo';
  return g.cargo.trim() !== '' ? g.cargo : 'administrador';
}

export type MarcaSaldo = 'critico' | 'baixo' | null;

/** Below 500 critical, below 2,000 low. */
export function marcaSaldo(saldo: number): MarcaSaldo {
  if (saldo < 500) return 'critico';
  if (saldo < 2000) return 'baixo';
  return null;
}

/** The stock account's record as the page uses it. */
export interface EstoqueLido {
  contaNick: string;
  contaAvatar: string | null;
  diasDeVenda: number;
}

export function lerEstoque(valor: unknown): EstoqueLido {
  const v = membros(valor);
  return {
    contaNick: (texto(v.contaNick) ?? '').trim(),
    contaAvatar: texto(v.contaAvatar) ?? null,
    diasDeVenda: numeroFinito(v.diasDeVenda) ?? 0,
  };
}

/** The threshold box: a whole number from 0; anything else is ignored (null). */
export function lerTrava(textoDigitado: string): number | null {
  const t = textoDigitado.trim();
  return /^\d{1,9}$/.test(t) ? Number(t) : null;
}

/** The cookie box turns "Conectar" on from 50 characters after trimming. */
export const MIN_COOKIE = 50;
