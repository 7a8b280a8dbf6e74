/**
 * "O que ela sabe": the tool grid of one bot. Every change sends the whole
 * disallowed list through one queue (one write at a time, the newest list last),
 * then the grid and the bots are read again.
 */
import { useMemo, useRef, useState } from 'preact/hooks';
import { invalidarConsulta, useConsulta } from '../../core';
import { Carregando, FalhaCarregar, Interruptor, LinhaStatus, mensagemDeErro } from '../../kit';
import { relerBots } from '../chat/loja';
import { consultaGrade, personalizar } from './consultas';
import { alternarGrupo, alternarItem, estadoGrupo, filaDeEscrita } from './regras';

export function Grade({ assinatura }: { assinatura: string }) {
  const dados = useConsulta(consultaGrade, [assinatura]);
  const [erro, setErro] = useState<string | null>(null);
  const [abertos, setAbertos] = useState<ReadonlySet<string>>(new Set());
  // What the owner last chose, shown at once while the writes catch up.
  const [local, setLocal] = useState<string[] | null>(null);
  const ultima = useRef<string[] | null>(null);
  const grade = dados.dados;
  const desativadas = local ?? grade?.desativadas ?? [];

  const enviar = useMemo(
    () =>
      filaDeEscrita<string[]>(async (lista) => {
        await personalizar(assinatura, { ia_ferramentas_desativadas: lista });
      }),
    [assinatura],
  );

  const mudar = (lista: string[]) => {
    setLocal(lista);
    setErro(null);
    ultima.current = lista;
    enviar(lista).then(
      async () => {
        if (ultima.current !== lista) return;
        invalidarConsulta(consultaGrade, assinatura);
        await Promise.all([dados.recarregar(), relerBots()]);
        if (ultima.current === lista) setLocal(null);
      },
      (e: unknown) => {
        if (ultima.current !== lista) return;
        setErro(mensagemDeErro(e));
        setLocal(null);
      },
    );
  };

  if (grade === undefined)
    return dados.erro ? (
      <FalhaCarregar detalhe={dados.erro} aoTentar={() => void dados.recarregar()} />
    ) : (
      <Carregando />
    );

  return (
    <div class="ia-grade" data-guia="ia.grade">
      <p class="ia-nota">
        Desligado, a IA nem sabe que a consulta existe. Ação sempre espera o seu clique.
      </p>
      {grade.grupos.length === 0 ? <p class="ia-vazio">Nada pra mostrar agora.</p> : null}
      {grade.grupos.map((g) => {
        const e = estadoGrupo(g, desativadas);
        const aberto = abertos.has(g.id);
        return (
          <div key={g.id} class="ia-grupo-ferramentas" data-guia={`ia.grupo-${g.id}`}>
            <div class="ia-linha">
              <span class="ia-linha-texto">
                <span>
                  {g.rotulo} <span class="ia-contagem">{`${e.ligadas} de ${e.total}`}</span>
                </span>
                <span class="ia-linha-detalhe">{g.resumo}</span>
              </span>
              <button
                type="button"
                class="botao botao-texto"
                aria-expanded={aberto}
                onClick={() => {
                  const n = new Set(abertos);
                  if (aberto) n.delete(g.id);
                  else n.add(g.id);
                  setAbertos(n);
                }}
              >
                {aberto ? 'esconder' : 'ver tudo'}
              </button>
              <button
                type="button"
                role="switch"
                aria-checked={e.parcial ? 'mixed' : e.ligado}
                aria-label={g.rotulo}
                class={`interruptor${e.ligado ? ' ligado' : ''}${e.parcial ? ' parcial' : ''}`}
                onClick={() => mudar(alternarGrupo(g, desativadas, !e.ligado))}
              >
                <span class="interruptor-botao" aria-hidden="true" />
              </button>
            </div>
            {aberto ? (
              <ul class="ia-itens">
                {g.itens.map((i) => {
                  const on = !desativadas.includes(i.nome);
                  return (
                    <li key={i.nome} class="ia-linha ia-item-ferramenta">
                      <span class="ia-linha-texto">
                        <span>{i.rotulo}</span>
                        <span class="ia-linha-detalhe">{i.resumo}</span>
                      </span>
                      <Interruptor
                        ligado={on}
                        rotulo={i.rotulo}
                        aoMudar={(v) => mudar(alternarItem(desativadas, i.nome, v))}
                      />
                    </li>
                  );
                })}
              </ul>
            ) : null}
          </div>
        );
      })}
      <LinhaStatus erro={erro} />
    </div>
  );
}
