/**
 * The verification settings' working copy: one per subscription, shared by every
 * verification screen, kept in memory only (never in the data cache or local
 * storage) and dropped when the session changes. The typed Client Secret lives
 * in the secret field's own state, never here.
 */
import { signal } from '@preact/signals';
import { useEffect, useRef } from 'preact/hooks';
import { geracao, guardar, useConsulta, type Dados } from '../../core';
import { membros } from '../../kit';
import { consultaAjustesOauth } from './consultas';
import { mudou, sobrepor, type AjustesOauth } from './regras';

interface Copia {
  geracao: number;
  /** The service copy the working copy was made from (or last laid over). */
  base: AjustesOauth;
  valor: AjustesOauth;
}

const copias = signal<ReadonlyMap<string, Copia>>(new Map());

function ler(assinatura: string): Copia | null {
  const c = copias.value.get(assinatura);
  return c && c.geracao === geracao() ? c : null;
}

function por(assinatura: string, c: Copia | null) {
  const m = new Map(copias.value);
  if (c) m.set(assinatura, c);
  else m.delete(assinatura);
  copias.value = m;
}

export interface CopiaVerificacao {
  /** The service's copy; undefined while loading. */
  servico: AjustesOauth | undefined;
  /** What the screens show: the working copy, else the service's copy. */
  valor: AjustesOauth | undefined;
  mudou: boolean;
  mudar(campos: AjustesOauth): void;
  /** Drops the working copy. */
  desfazer(): void;
  /** The answer of a save becomes the service copy; the working copy goes. */
  salvo(resposta: unknown): void;
  erro: Dados<unknown>['erro'];
  recarregar(): Promise<unknown>;
}

export function useCopiaVerificacao(assinatura: string): CopiaVerificacao {
  const leitura = useConsulta(consultaAjustesOauth, [assinatura]);
  const servico = leitura.dados === undefined ? undefined : membros(leitura.dados);
  const copia = ler(assinatura);
  const ultimo = useRef<AjustesOauth | undefined>(undefined);

  // A fresh service copy under a changed working copy: lay the changed fields over it.
  useEffect(() => {
    if (!servico || servico === ultimo.current) return;
    ultimo.current = servico;
    const c = ler(assinatura);
    if (!c || c.base === servico) return;
    if (!mudou(c.valor, c.base)) por(assinatura, null);
    else
      por(assinatura, {
        geracao: geracao(),
        base: servico,
        valor: sobrepor(c.valor, c.base, servico),
      });
  }, [servico, assinatura]);

  const valor = copia?.valor ?? servico;
  return {
    servico,
    valor,
    mudou: copia !== null && servico !== undefined && mudou(copia.valor, copia.base),
    erro: leitura.erro,
    recarregar: () => leitura.recarregar(),
    mudar(campos) {
      const atual = ler(assinatura);
      const base = atual?.base ?? servico;
      if (!base) return;
      por(assinatura, {
        geracao: geracao(),
        base,
        valor: { ...(atual?.valor ?? base), ...campos },
      });
    },
    desfazer() {
      por(assinatura, null);
    },
    salvo(resposta) {
      por(assinatura, null);
      if (resposta && typeof resposta === 'object')
        guardar(consultaAjustesOauth.chave(assinatura), resposta);
      void leitura.recarregar();
    },
  };
}
