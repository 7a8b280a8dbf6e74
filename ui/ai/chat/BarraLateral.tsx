/** The side bar: a new conversation, the history by day, plans and the AI settings. */
import { Plus, X } from 'lucide-preact';
import type { RegistroAssinatura } from '../../core';
import { Icone } from '../../kit/Icone';
import { SeloPlano } from '../planos/SeloPlano';
import { AvatarEscopo } from './AvatarEscopo';
import type { Conversa } from './conversas';
import { conectado, TODOS } from './escopo';
import { pendentes } from './loja';

const DIA_MS = 86_400_000;

export type Grupo = 'Hoje' | 'Ontem' | 'Antes';

/** The local calendar day group of a moment. */
export function grupoDoDia(quando: number, agora: number): Grupo {
  const inicioHoje = new Date(agora);
  inicioHoje.setHours(0, 0, 0, 0);
  const hoje = inicioHoje.getTime();
  const ontem = new Date(hoje - DIA_MS / 2);
  ontem.setHours(0, 0, 0, 0);
  if (quando >= hoje) return 'Hoje';
  if (quando >= ontem.getTime()) return 'Ontem';
  return 'Antes';
}

/** Conversations with messages, newest change first, grouped by day. */
export function historico(lista: readonly Conversa[], agora: number): [Grupo, Conversa[]][] {
  const com = lista
    .filter((c) => c.falas.length > 0)
    .sort((a, b) => b.atualizadoEm - a.atualizadoEm);
  const grupos: [Grupo, Conversa[]][] = [];
  for (const c of com) {
    const g = grupoDoDia(c.atualizadoEm, agora);
    const ultimo = grupos[grupos.length - 1];
    if (ultimo?.[0] === g) ultimo[1].push(c);
    else grupos.push([g, [c]]);
  }
  return grupos;
}

interface Props {
  lista: readonly Conversa[];
  abertaId: string | null;
  bots: readonly RegistroAssinatura[];
  aoAbrir: (id: string) => void;
  aoNova: () => void;
  aoApagar: (id: string) => void;
  aoPlanos: () => void;
  aoConfig: () => void;
}

export function BarraLateral({
  lista,
  abertaId,
  bots,
  aoAbrir,
  aoNova,
  aoApagar,
  aoPlanos,
  aoConfig,
}: Props) {
  const grupos = historico(lista, Date.now());
  const ligados = bots.filter(conectado).length;
  const pend = pendentes.value;
  return (
    <nav class="ia-lateral" aria-label="Conversas">
      <button type="button" class="ia-nova" data-guia="ia.nova" onClick={aoNova}>
        <Icone icone={Plus} tamanho={16} />
        Nova conversa
      </button>
      <div class="ia-historico">
        {grupos.length === 0 && <p class="ia-sutil">Suas conversas ficam aqui.</p>}
        {grupos.map(([g, cs]) => (
          <section key={g} aria-label={g}>
            <h2 class="ia-grupo">{g}</h2>
            <ul>
              {cs.map((c) => {
                const bot =
                  c.escopo === TODOS
                    ? null
                    : (bots.find((b) => b.assinatura.id === c.escopo) ?? null);
                const respondendo = pend.has(c.id);
                const marca = respondendo
                  ? `${c.titulo} · respondendo…`
                  : c.naoLida
                    ? `${c.titulo} · resposta nova`
                    : null;
                return (
                  <li key={c.id} class={c.id === abertaId ? 'ia-item aberto' : 'ia-item'}>
                    <button
                      type="button"
                      class="ia-item-abrir"
                      aria-current={c.id === abertaId ? 'true' : undefined}
                      onClick={() => aoAbrir(c.id)}
                      title={marca ?? undefined}
                    >
                      <AvatarEscopo bot={bot} />
                      <span class="ia-item-titulo">{c.titulo}</span>
                      {marca !== null && (
                        <span
                          class={respondendo ? 'ia-ponto respondendo' : 'ia-ponto nova'}
                          data-estado={respondendo ? 'respondendo' : 'nova'}
                        >
                          <span class="so-leitor">{marca}</span>
                        </span>
                      )}
                    </button>
                    <button
                      type="button"
                      class="ia-item-apagar"
                      aria-label="Apagar conversa"
                      title="Apagar conversa"
                      onClick={() => aoApagar(c.id)}
                    >
                      <Icone icone={X} tamanho={14} />
                    </button>
                  </li>
                );
              })}
            </ul>
          </section>
        ))}
      </div>
      <div class="ia-lateral-pe">
        <SeloPlano bots={bots} aoAbrir={aoPlanos} />
        <button type="button" class="ia-chip ia-config" data-guia="ia.config" onClick={aoConfig}>
          Config da IA
          <span class="ia-sutil">
            {ligados} de {bots.length} bots
          </span>
        </button>
      </div>
    </nav>
  );
}
