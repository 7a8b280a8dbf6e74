/** Words and tones of a Robux order's status. */

export type TomStatus = 'ok' | 'atencao' | 'alerta';

export interface PalavrasStatus {
  rotulo: string;
  /** Null: shown plain. */
  tom: TomStatus | null;
}

const STATUS: Readonly<Record<string, PalavrasStatus>> = {
  carrinho_aberto: { rotulo: 'carrinho aberto', tom: null },
  aguardando_pagamento: { rotulo: 'Aguardando PIX', tom: 'atencao' },
  criando_gamepass: { rotulo: 'criando gamepass', tom: 'atencao' },
  aguarda_aprovacao: { rotulo: 'esperando sua aprovação', tom: 'atencao' },
  aguardando_grupo: { rotulo: 'Aguardando entrega', tom: 'atencao' },
  pagando_grupo: { rotulo: 'pagando pelo grupo', tom: null },
  resultado_desconhecido: { rotulo: 'conferir na mão', tom: 'alerta' },
  falha_grupo: { rotulo: 'falhou no grupo', tom: 'alerta' },
  entregue_auto: { rotulo: 'entregue', tom: 'ok' },
  entregue_manual: { rotulo: 'entregue na mão', tom: 'ok' },
  entregue: { rotulo: 'entregue', tom: 'ok' },
  problema: { rotulo: 'problema', tom: 'alerta' },
  cancelado: { rotulo: 'cancelado', tom: null },
  reembolsado: { rotulo: 'reembolsado', tom: null },
  reembolso_falhou: { rotulo: 'reembolso falhou', tom: 'alerta' },
  na_fila: { rotulo: 'Aguardando entrega', tom: 'atencao' },
};

/** The status's label and tone; an unknown status reads as itself, "_" as spaces, no tone. */
export function palavrasDoStatus(status: unknown): PalavrasStatus {
  const s = typeof status === 'string' ? status : '';
  if (Object.hasOwn(STATUS, s)) return STATUS[s] as PalavrasStatus;
  return { rotulo: s.replaceAll('_', ' '), tom: null };
}
