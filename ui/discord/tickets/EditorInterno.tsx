/** The inside half's editor: the messages, staff buttons and idle rules, beside their preview. */
import { useId, useState } from 'preact/hooks';
import { Interruptor, LinhaStatus, useAcao } from '../../kit';
import { CampoTexto, SeletorCanal } from '../mensagem';
import { Passo } from './EditorPublico';
import { salvarInterno } from './escritasPainel';
import {
  BOTOES_EQUIPE,
  TEXTOS_PADRAO,
  VARIAVEIS,
  anexarVariavel,
  formInterno,
  formMudou,
  formPublico,
  problemaInterno,
  type FormInterno,
  type PainelTicket,
} from './paineis';
import { PreviaInterna } from './PreviasPainel';
import { AVISO_PARADO, FECHA_PARADO, REABRIR } from './regras';

const ROTULO_MIN: Record<number, string> = {
  0: 'Desligado',
  30: '30 min',
  60: '1 hora',
  360: '6 horas',
  1440: '1 dia',
};
const ROTULO_DIAS: Record<number, string> = {
  0: 'Nunca',
  1: '1 dia',
  3: '3 dias',
  7: '7 dias',
  30: '30 dias',
};

interface Props {
  assinatura: string;
  painel: PainelTicket;
  nomeBot: string;
  servidor: string | null;
  aoSair: () => void;
}

export function EditorInterno({ assinatura, painel, nomeBot, servidor, aoSair }: Props) {
  const id = useId();
  const [base, setBase] = useState(() => formInterno(painel));
  const [f, setF] = useState(base);
  const acao = useAcao();
  const mudar = (parte: Partial<FormInterno>) => setF({ ...f, ...parte });
  const postado = painel.mensagem_id !== null;

  const salvar = async () => {
    const problema = problemaInterno(f);
    if (problema) return acao.falhar(problema);
    const ok = await acao.rodar(
      () => salvarInterno(assinatura, painel, f),
      postado ? 'Salvo. O bot aplica em segundos.' : 'Salvo. Vale quando o painel for publicado.',
    );
    if (ok) setBase(f);
  };

  return (
    <div class="mensagem-painel editando" data-guia="editor-interno-ticket">
      <button
        type="button"
        class="link"
        onClick={() => {
          acao.limpar();
          aoSair();
        }}
      >
        Voltar pra prévia (sem salvar)
      </button>
      <div class="mensagem-painel-colunas">
        <div class="mensagem-painel-form">
          <Passo n={1} titulo="Mensagem de quando abre">
            <CampoTexto
              rotulo="Mensagem de quando abre"
              valor={f.msg_abertura}
              placeholder={TEXTOS_PADRAO.abertura}
              aoMudar={(t) => mudar({ msg_abertura: t })}
            />
            <p class="tk-sub">
              Vazio = texto padrão. Dá pra usar:{' '}
              {VARIAVEIS.map((v) => (
                <button
                  key={v.nome}
                  type="button"
                  class="link tk-variavel"
                  title={`Põe ${v.significado} no texto`}
                  onClick={() => mudar({ msg_abertura: anexarVariavel(f.msg_abertura, v.nome) })}
                >
                  {v.nome}
                </button>
              ))}
            </p>
          </Passo>
          <Passo n={2} titulo="Botões da equipe">
            <div class="tk-chips" role="group" aria-label="Botões da equipe">
              {BOTOES_EQUIPE.map((b) => {
                const ligado = f.botoes_ticket.includes(b.id);
                return (
                  <button
                    key={b.id}
                    type="button"
                    class={ligado ? 'tk-chip ligado' : 'tk-chip'}
                    aria-pressed={ligado}
                    onClick={() =>
                      mudar({
                        botoes_ticket: ligado
                          ? f.botoes_ticket.filter((x) => x !== b.id)
                          : [...f.botoes_ticket, b.id],
                      })
                    }
                  >
                    {b.rotulo}
                  </button>
                );
              })}
            </div>
          </Passo>
          <Passo n={3} titulo="Avisos no ticket" opcional>
            <label class="campo-rotulo" for={`${id}-assumido`}>
              Quando alguém assume
            </label>
            <textarea
              id={`${id}-assumido`}
              class="campo"
              maxLength={500}
              placeholder={TEXTOS_PADRAO.assumido}
              value={f.msg_assumido}
              onInput={(e) => mudar({ msg_assumido: e.currentTarget.value })}
            />
            <label class="campo-rotulo" for={`${id}-fechado`}>
              Quando fecha
            </label>
            <textarea
              id={`${id}-fechado`}
              class="campo"
              maxLength={500}
              placeholder={TEXTOS_PADRAO.fechado}
              value={f.msg_fechado}
              onInput={(e) => mudar({ msg_fechado: e.currentTarget.value })}
            />
          </Passo>
          <Passo n={4} titulo="Depois que abre">
            <label class="campo-rotulo" for={`${id}-aviso`}>
              Ticket parado: avisar depois de
            </label>
            <select
              id={`${id}-aviso`}
              class="campo"
              value={String(f.aviso)}
              onChange={(e) => mudar({ aviso: Number(e.currentTarget.value) })}
            >
              {AVISO_PARADO.map((v) => (
                <option key={v} value={String(v)}>
                  {ROTULO_MIN[v]}
                </option>
              ))}
            </select>
            {f.aviso !== 0 ? (
              <>
                <label class="campo-rotulo" for={`${id}-fecha`}>
                  Continuou parado: fecha depois de
                </label>
                <select
                  id={`${id}-fecha`}
                  class="campo"
                  value={String(f.fecha)}
                  onChange={(e) => mudar({ fecha: Number(e.currentTarget.value) })}
                >
                  {FECHA_PARADO.map((v) => (
                    <option key={v} value={String(v)}>
                      {ROTULO_MIN[v]}
                    </option>
                  ))}
                </select>
              </>
            ) : null}
            <label class="campo-rotulo" for={`${id}-logs`}>
              Canal de logs
            </label>
            <SeletorCanal
              id={`${id}-logs`}
              rotulo="Canal de logs"
              vazio="Sem log"
              assinatura={assinatura}
              valor={f.canal_logs_id}
              aoMudar={(c) => mudar({ canal_logs_id: c })}
            />
            <p class="tk-sub">Cada ticket fechado manda um resumo com a conversa pra lá.</p>
            <div class="linha-campos">
              <Interruptor
                rotulo="Pedir avaliação"
                ligado={f.avaliacao_ativa}
                aoMudar={(v) => mudar({ avaliacao_ativa: v })}
              />
              <span>Pedir avaliação</span>
            </div>
            <p class="tk-sub">Ao fechar, pede uma nota de 1 a 5 na DM de quem abriu.</p>
            <label class="campo-rotulo" for={`${id}-reabrir`}>
              Quem abriu pode reabrir por
            </label>
            <select
              id={`${id}-reabrir`}
              class="campo"
              value={String(f.reabrir_dias)}
              onChange={(e) => mudar({ reabrir_dias: Number(e.currentTarget.value) })}
            >
              {REABRIR.map((v) => (
                <option key={v} value={String(v)}>
                  {ROTULO_DIAS[v]}
                </option>
              ))}
            </select>
          </Passo>
        </div>
        <div class="mensagem-painel-previa">
          <h3 class="passo-titulo">Prévia</h3>
          <PreviaInterna
            f={f}
            publico={formPublico(painel)}
            nomeBot={nomeBot}
            servidor={servidor}
          />
        </div>
      </div>
      <div class="barra-painel">
        <span class="barra-painel-nota">
          {postado
            ? 'Vale nos tickets novos assim que salvar.'
            : 'Vale quando o painel for publicado.'}
        </span>
        <button
          type="button"
          class="botao botao-primario"
          disabled={acao.ocupado || !formMudou(f, base)}
          onClick={() => void salvar()}
        >
          Salvar
        </button>
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </div>
  );
}
