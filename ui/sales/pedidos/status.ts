/** Words and tones of a Robux order's status. */

export type TomStatus = 'ok' | 'atencao' | 'alerta';

export interface PalavrasStatus {
  rotulo: string;
  /** Null: shown plain. */
  tom: TomStatus | null;
}

/** Groups a status belongs to: tabs, "needs you" and whether a refund is offered. */
export type GrupoStatus = 'nunca' | 'precisa' | 'reembolsavel' | 'entregue' | 'cancelado';

interface Linha extends PalavrasStatus {
  grupos: readonly GrupoStatus[];
}

const STATUS: Readonly<Record<string, Linha>> = {
  carrinho_aberto: { rotulo: 'carrinho aberto', tom: null, grupos: ['nunca'] },
  aguardando_pagamento: { rotulo: 'Aguardando PIX', tom: 'atencao', grupos: ['precisa'] },
  criando_gamepass: {
    rotulo: 'criando gamepass',
    tom: 'atencao',
    grupos: ['precisa', 'reembolsavel'],
  },
  aguarda_aprovacao: {
    rotulo: 'esperando sua aprovação',
    tom: 'atencao',
    grupos: ['precisa', 'reembolsavel'],
  },
  aguardando_grupo: { rotulo: 'Aguardando entrega', tom: 'atencao', grupos: ['reembolsavel'] },
  pagando_grupo: { rotulo: 'pagando pelo grupo', tom: null, grupos: [] },
  resultado_desconhecido: {
    rotulo: 'conferir na mão',
    tom: 'alerta',
    grupos: ['precisa', 'reembolsavel'],
  },
  falha_grupo: { rotulo: 'falhou no grupo', tom: 'alerta', grupos: ['precisa', 'reembolsavel'] },
  entregue_auto: { rotulo: 'entregue', tom: 'ok', grupos: ['entregue', 'reembolsavel'] },
  entregue_manual: { rotulo: 'entregue na mão', tom: 'ok', grupos: ['entregue', 'reembolsavel'] },
  entregue: { rotulo: 'entregue', tom: 'ok', grupos: ['entregue', 'reembolsavel'] },
  problema: { rotulo: 'problema', tom: 'alerta', grupos: ['precisa', 'reembolsavel'] },
  cancelado: { rotulo: 'cancelado', tom: null, grupos: ['cancelado'] },
  reembolsado: { rotulo: 'reembolsado', tom: null, grupos: ['cancelado'] },
  reembolso_falhou: {
    rotulo: 'reembolso falhou',
    tom: 'alerta',
    grupos: ['precisa', 'reembolsavel'],
  },
  na_fila: { rotulo: 'Aguardando entrega', tom: 'atencao', grupos: ['precisa', 'reembolsavel'] },
};

function linha(status: unknown): Linha | null {
  const s = typeof status === 'string' ? status : '';
  return Object.hasOwn(STATUS, s) ? (STATUS[s] as Linha) : null;
}

/** The status's label and tone; an unknown status reads as itself, "_" as spaces, no tone. */
export function palavrasDoStatus(status: unknown): PalavrasStatus {
  const l = linha(status);
  if (l) return { rotulo: l.rotulo, tom: l.tom };
  const s = typeof status === 'string' ? status : '';
  return { rotulo: s.replaceAll('_', ' '), tom: null };
}

/** Whether a Robux order's status is in the group; unknown statuses are in none. */
export function statusNoGrupo(status: unknown, grupo: GrupoStatus): boolean {
  return linha(status)?.grupos.includes(grupo) ?? false;
}
