/**
 * The store AI dialog's editing tabs: the persona (tone and emoji, fixed texts
 * and team hours; every save sends the whole persona, only when it changed),
 * the ready answers, and the rules (instructions, forbidden topics and the
 * service's fixed rules).
 */
import { useId, useState } from 'preact/hooks';
import { invalidarConsulta, useConsulta, type RegistroAssinatura } from '../../core';
import {
  CampoLinha,
  Carregando,
  FalhaCarregar,
  Interruptor,
  LinhaStatus,
  Segmentos,
  useAcao,
} from '../../kit';
import { personalizar } from '../config/consultas';
import { consultaFaq, consultaRegrasFixas, salvarFaq } from './consultas';
import {
  adicionarAssunto,
  conteudoParaEnviar,
  DIAS,
  dividirRegra,
  instrucoesParaEnviar,
  LIMITES_TEXTO,
  lerConteudo,
  MAX_ASSUNTO,
  MAX_FAQ,
  MAX_INSTRUCOES,
  MAX_MENSAGEM_FORA,
  MAX_NUNCA_DIZER,
  podeSalvarConteudo,
  podeSalvarFaq,
  TONS,
  type Conteudo,
  type RespostaPronta,
  type Tom,
} from './regras';

interface PropsPersona {
  assinatura: RegistroAssinatura;
  recarregar: () => Promise<void>;
}

/** The persona draft of one tab and its save. */
function usePersona({ assinatura, recarregar }: PropsPersona) {
  const salvo = lerConteudo(assinatura.bot?.ia_conteudo);
  const [rascunho, setRascunho] = useState<Conteudo>(salvo);
  const acao = useAcao();
  const salvar = (sucesso: string) =>
    void acao.rodar(async () => {
      await personalizar(assinatura.assinatura.id, { ia_conteudo: conteudoParaEnviar(rascunho) });
      await recarregar();
    }, sucesso);
  return { salvo, rascunho, setRascunho, acao, salvar, pode: podeSalvarConteudo(salvo, rascunho) };
}

export function Persona(props: PropsPersona & { parte: 'jeito' | 'textos' }) {
  const p = usePersona(props);
  const r = p.rascunho;
  const id = useId();
  const mudarTextos = (campo: keyof Conteudo['textos'], v: string) =>
    p.setRascunho({ ...r, textos: { ...r.textos, [campo]: v } });
  const mudarHorario = (h: Partial<Conteudo['horario']>) =>
    p.setRascunho({ ...r, horario: { ...r.horario, ...h } });

  if (props.parte === 'jeito') {
    const tom = TONS.find((t) => t.id === r.estilo.tom);
    return (
      <div class="ia-loja-jeito" data-guia="ia-loja.jeito">
        <p class="ia-nota">
          Marque o jeito e a gente traduz pra IA. Respostas curtas, até 3 frases.
        </p>
        <CampoLinha rotulo="Tom" dica={tom?.descricao}>
          <Segmentos<Tom>
            opcoes={TONS.map((t) => ({ valor: t.id, rotulo: t.rotulo }))}
            valor={r.estilo.tom}
            aoEscolher={(v) => p.setRascunho({ ...r, estilo: { ...r.estilo, tom: v } })}
            rotulo="Tom"
          />
        </CampoLinha>
        <CampoLinha rotulo="Pode usar emoji" dica="Um ou outro, no fim da frase.">
          <Interruptor
            ligado={r.estilo.emoji}
            rotulo="Pode usar emoji"
            aoMudar={(v) => p.setRascunho({ ...r, estilo: { ...r.estilo, emoji: v } })}
          />
        </CampoLinha>
        <button
          type="button"
          class="botao botao-primario"
          disabled={!p.pode || p.acao.ocupado}
          onClick={() => p.salvar('Jeito de falar salvo.')}
        >
          Salvar jeito de falar
        </button>
        <LinhaStatus erro={p.acao.erro} sucesso={p.acao.sucesso} />
      </div>
    );
  }

  const campos: { campo: keyof Conteudo['textos']; rotulo: string; dica: string }[] = [
    {
      campo: 'como_comprar',
      rotulo: 'Como comprar',
      dica: 'O passo a passo da SUA loja. É isso que ela responde em “como eu compro?”.',
    },
    {
      campo: 'prazo_entrega',
      rotulo: 'Prazo de entrega',
      dica: 'Com isso ela para de estimar prazo por conta própria.',
    },
    {
      campo: 'observacoes',
      rotulo: 'Outras informações',
      dica: 'Formas de pagamento, garantia, o que mais o cliente pergunta.',
    },
  ];
  return (
    <div class="ia-loja-textos" data-guia="ia-loja.textos">
      <h3 class="ia-loja-titulo">Textos fixos</h3>
      <p class="ia-nota">
        Ela usa isto como base, sem inventar. Preço ela consulta de verdade, não copia daqui.
      </p>
      {campos.map((c) => (
        <CampoLinha key={c.campo} rotulo={c.rotulo} dica={c.dica} para={`${id}-${c.campo}`}>
          <textarea
            id={`${id}-${c.campo}`}
            maxLength={LIMITES_TEXTO[c.campo]}
            value={r.textos[c.campo] ?? ''}
            onInput={(e) => mudarTextos(c.campo, e.currentTarget.value)}
          />
        </CampoLinha>
      ))}
      <h3 class="ia-loja-titulo">Horário da equipe</h3>
      <p class="ia-nota">
        A loja vende 24h. Fora desse horário ela avisa quando a equipe volta, sem prometer
        atendimento na hora.
      </p>
      <CampoLinha
        rotulo="Tem horário de atendimento"
        dica="Ex.: vende de madrugada, mas a equipe entrega a partir das 13h."
      >
        <Interruptor
          ligado={r.horario.ativo}
          rotulo="Tem horário de atendimento"
          aoMudar={(v) => mudarHorario({ ativo: v })}
        />
      </CampoLinha>
      {r.horario.ativo ? (
        <>
          <CampoLinha rotulo="Dias">
            <div class="ia-dias" role="group" aria-label="Dias">
              {DIAS.map((d) => {
                const on = r.horario.dias.includes(d.id);
                return (
                  <button
                    key={d.id}
                    type="button"
                    class={on ? 'ia-dia ligado' : 'ia-dia'}
                    aria-pressed={on}
                    onClick={() =>
                      mudarHorario({
                        dias: DIAS.map((x) => x.id).filter((x) =>
                          x === d.id ? !on : r.horario.dias.includes(x),
                        ),
                      })
                    }
                  >
                    {d.rotulo}
                  </button>
                );
              })}
            </div>
          </CampoLinha>
          <CampoLinha rotulo="Das … às …">
            <span class="ia-horas">
              <input
                type="time"
                aria-label="Das"
                value={r.horario.abre}
                onInput={(e) => mudarHorario({ abre: e.currentTarget.value })}
              />
              <span>até</span>
              <input
                type="time"
                aria-label="às"
                value={r.horario.fecha}
                onInput={(e) => mudarHorario({ fecha: e.currentTarget.value })}
              />
            </span>
          </CampoLinha>
          <CampoLinha
            rotulo="Recado fora do horário (opcional)"
            dica="Vazio: ela diz quando a equipe volta e que dá pra comprar normalmente."
            para={`${id}-fora`}
          >
            <textarea
              id={`${id}-fora`}
              maxLength={MAX_MENSAGEM_FORA}
              value={r.horario.mensagem_fora ?? ''}
              onInput={(e) => mudarHorario({ mensagem_fora: e.currentTarget.value })}
            />
          </CampoLinha>
        </>
      ) : null}
      <button
        type="button"
        class="botao botao-primario"
        disabled={!p.pode || p.acao.ocupado}
        onClick={() => p.salvar('Textos salvos.')}
      >
        Salvar textos
      </button>
      <LinhaStatus erro={p.acao.erro} sucesso={p.acao.sucesso} />
    </div>
  );
}

export function RespostasProntas({ assinatura }: { assinatura: string }) {
  const dados = useConsulta(consultaFaq, [assinatura]);
  const [rascunho, setRascunho] = useState<RespostaPronta[] | null>(null);
  const acao = useAcao();
  const salvo = dados.dados;
  if (salvo === undefined)
    return dados.erro ? (
      <FalhaCarregar detalhe={dados.erro} aoTentar={() => void dados.recarregar()} />
    ) : (
      <Carregando />
    );
  const lista = rascunho ?? salvo;
  const mudar = (i: number, r: Partial<RespostaPronta>) =>
    setRascunho(lista.map((x, j) => (j === i ? { ...x, ...r } : x)));
  return (
    <div class="ia-loja-faq" data-guia="ia-loja.faq">
      <h3 class="ia-loja-titulo">Respostas prontas</h3>
      <p class="ia-nota">
        Perguntas frequentes com a sua resposta. Quando bater, a IA usa a sua em vez de inventar.
      </p>
      {lista.length === 0 ? <p class="ia-vazio">Nenhuma resposta pronta ainda</p> : null}
      {lista.map((r, i) => (
        <div key={r.id ?? `novo-${i}`} class="ia-faq-item">
          <div class="ia-acoes">
            <input
              type="text"
              aria-label={`Pergunta ${i + 1}`}
              maxLength={200}
              placeholder="Pergunta do cliente — ex.: Vocês aceitam cartão?"
              value={r.pergunta}
              onInput={(e) => mudar(i, { pergunta: e.currentTarget.value })}
            />
            <Interruptor
              ligado={r.ativo}
              rotulo={`Resposta ${i + 1} ativa`}
              aoMudar={(v) => mudar(i, { ativo: v })}
            />
            <button
              type="button"
              class="botao botao-texto"
              aria-label={`tirar resposta ${i + 1}`}
              onClick={() => setRascunho(lista.filter((_, j) => j !== i))}
            >
              tirar
            </button>
          </div>
          <textarea
            aria-label={`Resposta ${i + 1}`}
            maxLength={1000}
            placeholder="A resposta, do seu jeito — é ela que vai pro Discord."
            value={r.resposta}
            onInput={(e) => mudar(i, { resposta: e.currentTarget.value })}
          />
        </div>
      ))}
      <div class="ia-acoes">
        <button
          type="button"
          class="botao"
          disabled={lista.length >= MAX_FAQ}
          onClick={() => setRascunho([...lista, { pergunta: '', resposta: '', ativo: true }])}
        >
          + Resposta pronta
        </button>
        <button
          type="button"
          class="botao botao-primario"
          disabled={!podeSalvarFaq(salvo, lista) || acao.ocupado}
          onClick={() =>
            void acao
              .rodar(async () => {
                await salvarFaq(assinatura, lista);
                invalidarConsulta(consultaFaq, assinatura);
                await dados.recarregar();
              }, 'Respostas salvas.')
              .then((ok) => {
                if (ok) setRascunho(null);
              })
          }
        >
          Salvar respostas
        </button>
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </div>
  );
}

export function Regras(props: PropsPersona) {
  const { assinatura, recarregar } = props;
  const id = useId();
  const guardadas =
    typeof assinatura.bot?.ia_instrucoes === 'string' ? assinatura.bot.ia_instrucoes : '';
  const [instrucoes, setInstrucoes] = useState(guardadas);
  const instr = useAcao();
  const p = usePersona(props);
  const [assunto, setAssunto] = useState('');
  const fixas = useConsulta(consultaRegrasFixas, []);
  const nunca = p.rascunho.estilo.nunca_dizer;
  const adicionar = () => {
    p.setRascunho({
      ...p.rascunho,
      estilo: { ...p.rascunho.estilo, nunca_dizer: adicionarAssunto(nunca, assunto) },
    });
    setAssunto('');
  };
  return (
    <div class="ia-loja-regras" data-guia="ia-loja.regras">
      <CampoLinha
        rotulo="O que a IA precisa saber da sua loja"
        dica="Uma informação por frase, terminando com ponto: o que você vende, regras, o que ela não deve prometer."
        para={`${id}-instrucoes`}
      >
        <textarea
          id={`${id}-instrucoes`}
          maxLength={MAX_INSTRUCOES}
          value={instrucoes}
          onInput={(e) => setInstrucoes(e.currentTarget.value)}
        />
      </CampoLinha>
      <button
        type="button"
        class="botao botao-primario"
        disabled={instrucoes === guardadas || instr.ocupado}
        onClick={() =>
          void instr.rodar(async () => {
            await personalizar(assinatura.assinatura.id, {
              ia_instrucoes: instrucoesParaEnviar(instrucoes),
            });
            await recarregar();
          }, 'Salvo.')
        }
      >
        Salvar
      </button>
      <LinhaStatus erro={instr.erro} sucesso={instr.sucesso} />

      <h3 class="ia-loja-titulo">O que ela nunca pode dizer</h3>
      <p class="ia-nota">
        Assuntos da SUA loja que ela não toca. As regras da Kora, logo abaixo, valem sempre.
      </p>
      <ul class="ia-chips">
        {nunca.map((t) => (
          <li key={t} class="ia-chip">
            <span>{t}</span>
            <button
              type="button"
              class="ia-chip-tirar"
              aria-label={`Tirar ${t}`}
              onClick={() =>
                p.setRascunho({
                  ...p.rascunho,
                  estilo: { ...p.rascunho.estilo, nunca_dizer: nunca.filter((x) => x !== t) },
                })
              }
            >
              ×
            </button>
          </li>
        ))}
      </ul>
      <div class="ia-acoes">
        <input
          type="text"
          aria-label="Assunto proibido"
          placeholder="Ex.: falar de concorrente"
          maxLength={MAX_ASSUNTO}
          value={assunto}
          onInput={(e) => setAssunto(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              adicionar();
            }
          }}
        />
        <button
          type="button"
          class="botao"
          disabled={assunto.trim() === '' || nunca.length >= MAX_NUNCA_DIZER}
          onClick={adicionar}
        >
          Adicionar
        </button>
        <button
          type="button"
          class="botao botao-primario"
          disabled={!p.pode || p.acao.ocupado}
          onClick={() => p.salvar('Salvo.')}
        >
          Salvar
        </button>
      </div>
      <LinhaStatus erro={p.acao.erro} sucesso={p.acao.sucesso} />

      <h3 class="ia-loja-titulo">Regras da Kora</h3>
      <p class="ia-nota">Já vêm ligadas em toda loja e valem por cima do que você escrever.</p>
      {fixas.dados === undefined ? (
        fixas.erro ? (
          <FalhaCarregar detalhe={fixas.erro} aoTentar={() => void fixas.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : (
        <ul class="ia-regras-fixas">
          {fixas.dados.map((r) => {
            const d = dividirRegra(r);
            return (
              <li key={r}>
                <span aria-hidden="true">✓ </span>
                {d.corpo === null ? (
                  <span>{d.titulo}</span>
                ) : (
                  <details>
                    <summary>{d.titulo}</summary>
                    <p>{d.corpo}</p>
                  </details>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
