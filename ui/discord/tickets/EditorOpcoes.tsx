/** The option list of a ticket panel opened through a list: emoji, name, details, roles. */
import { useState } from 'preact/hooks';
import { plural } from '../../kit';
import { AdicionarCargo, SeletorEmoji, consultaCargos } from '../mensagem';
import { useConsulta } from '../../core';
import { MAX_CARGOS_OPCAO, MAX_OPCOES, novoIdOpcao, type OpcaoTicket } from './regras';

interface Props {
  opcoes: OpcaoTicket[];
  aoMudar: (opcoes: OpcaoTicket[]) => void;
  assinatura: string;
}

export function EditorOpcoes({ opcoes, aoMudar, assinatura }: Props) {
  const [detalhes, setDetalhes] = useState<string | null>(null);
  const cargos = useConsulta(consultaCargos, [assinatura]).dados;
  const nomeCargo = (id: string) => cargos?.find((c) => c.id === id)?.nome ?? id;
  const mudar = (i: number, parte: Partial<OpcaoTicket>) =>
    aoMudar(opcoes.map((o, j) => (j === i ? { ...o, ...parte } : o)));

  return (
    <div class="tk-opcoes">
      <p class="campo-rotulo">
        Opções <span class="tk-sub">· cada uma pode chamar uma equipe diferente</span>
      </p>
      <ol class="tk-opcoes-lista">
        {opcoes.map((o, i) => {
          const aberto = detalhes === o.id;
          return (
            <li key={o.id} class="tk-opcao">
              <div class="linha-campos">
                <SeletorEmoji
                  valor={o.emoji}
                  rotulo="Emoji da opção"
                  assinatura={assinatura}
                  aoEscolher={(t) => mudar(i, { emoji: t === '' ? null : t })}
                />
                <input
                  class="campo"
                  type="text"
                  aria-label={`Nome da opção ${i + 1}`}
                  placeholder="Nome (ex.: Compras)"
                  maxLength={100}
                  value={o.rotulo}
                  onInput={(e) => mudar(i, { rotulo: e.currentTarget.value })}
                />
                <button
                  type="button"
                  class="botao"
                  aria-expanded={aberto}
                  onClick={() => setDetalhes(aberto ? null : o.id)}
                >
                  {o.cargos.length > 0
                    ? plural(o.cargos.length, '{n} cargo', '{n} cargos')
                    : 'Detalhes'}
                </button>
                <button
                  type="button"
                  class="botao"
                  aria-label="Subir"
                  title="Subir"
                  disabled={i === 0}
                  onClick={() => {
                    const nova = [...opcoes];
                    [nova[i - 1], nova[i]] = [nova[i] as OpcaoTicket, nova[i - 1] as OpcaoTicket];
                    aoMudar(nova);
                  }}
                >
                  ↑
                </button>
                <button
                  type="button"
                  class="botao"
                  aria-label="Tirar opção"
                  title="Tirar opção"
                  onClick={() => aoMudar(opcoes.filter((_, j) => j !== i))}
                >
                  ×
                </button>
              </div>
              {aberto ? (
                <div class="tk-opcao-detalhes">
                  <input
                    class="campo"
                    type="text"
                    aria-label="Descrição curta (opcional)"
                    placeholder="Descrição curta (opcional)"
                    maxLength={100}
                    value={o.descricao ?? ''}
                    onInput={(e) => mudar(i, { descricao: e.currentTarget.value })}
                  />
                  <ul class="tk-chips">
                    {o.cargos.map((c) => (
                      <li key={c} class="tk-chip">
                        @{nomeCargo(c)}
                        <button
                          type="button"
                          class="link"
                          aria-label={`Tirar @${nomeCargo(c)}`}
                          onClick={() => mudar(i, { cargos: o.cargos.filter((x) => x !== c) })}
                        >
                          tirar
                        </button>
                      </li>
                    ))}
                  </ul>
                  {o.cargos.length < MAX_CARGOS_OPCAO ? (
                    <AdicionarCargo
                      escolhidos={o.cargos}
                      rotulo="Equipe desta opção"
                      primeiro={
                        o.cargos.length === 0 ? 'Equipe desta opção (opcional)' : '+ outro cargo'
                      }
                      assinatura={assinatura}
                      aoAdicionar={(id) =>
                        o.cargos.includes(id) ? undefined : mudar(i, { cargos: [...o.cargos, id] })
                      }
                    />
                  ) : null}
                </div>
              ) : null}
            </li>
          );
        })}
      </ol>
      <div class="linha-campos">
        <button
          type="button"
          class="botao"
          disabled={opcoes.length >= MAX_OPCOES}
          onClick={() =>
            aoMudar([
              ...opcoes,
              {
                id: novoIdOpcao(opcoes.map((o) => o.id)),
                rotulo: '',
                descricao: null,
                emoji: null,
                cargos: [],
              },
            ])
          }
        >
          + Opção
        </button>
        <span class="tk-sub">{opcoes.length} de 25</span>
      </div>
    </div>
  );
}
