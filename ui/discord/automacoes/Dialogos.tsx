/**
 * The settings dialog of each automation: its fields beside a live preview, and
 * one button that validates and saves it switched on.
 */
import type { ComponentChildren } from 'preact';
import { useId } from 'preact/hooks';
import { useConsulta } from '../../core';
import { Dialogo, LinhaStatus, numero } from '../../kit';
import { AdicionarCargo } from '../mensagem/Cargos';
import { CampoTexto } from '../mensagem/CampoTexto';
import { consultaCargos } from '../mensagem/consultas';
import { EditorBlocos } from '../mensagem/EditorBlocos';
import { EmojiVisual } from '../mensagem/EmojiVisual';
import { EscolhaFormato } from '../mensagem/EscolhaFormato';
import { LIMITES_PAINEL } from '../mensagem/modelo';
import { PreviaMensagem } from '../mensagem/Previa';
import { SeletorEmoji } from '../mensagem/SeletorEmoji';
import {
  COR_BOAS_VINDAS,
  JANELAS,
  MAX_REGRAS,
  SILENCIOS,
  SILENCIO_PADRAO,
  limiteDigitado,
  novaRegra,
  resumoPings,
  type BoasVindas,
  type Calculadora,
  type FormatoBoasVindas,
  type Formulario,
  type Pings,
  type Reacao,
} from './automacoes';
import { CampoCorTexto } from './CampoCorTexto';
import { SeletorCanalTexto } from './SeletorCanalTexto';

export const TITULOS: Record<Formulario['kind'], string> = {
  welcome: 'Mensagem de boas-vindas',
  auto_react: 'Reação automática',
  controle_pings: 'Controle de pings',
  calculadora: 'Calculadora de Robux',
};

interface Props {
  assinatura: string;
  nomeBot: string;
  form: Formulario;
  aoMudar: (f: Formulario) => void;
  ligada: boolean;
  ocupado: boolean;
  erro: string | null;
  aoSalvar: () => void;
  aoFechar: () => void;
}

export function DialogoAutomacao(p: Props) {
  return (
    <Dialogo
      titulo={TITULOS[p.form.kind]}
      aoFechar={p.aoFechar}
      classe="dialogo-automacao"
      rodape={
        <>
          <button type="button" class="botao" onClick={p.aoFechar} disabled={p.ocupado}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            onClick={p.aoSalvar}
            disabled={p.ocupado}
            aria-busy={p.ocupado}
          >
            {p.ligada ? 'Salvar mudanças' : 'Salvar e ligar'}
          </button>
        </>
      }
    >
      <Corpo {...p} />
      <LinhaStatus erro={p.erro} />
    </Dialogo>
  );
}

function Corpo({ assinatura, nomeBot, form, aoMudar }: Props) {
  switch (form.kind) {
    case 'welcome':
      return (
        <FormBoasVindas
          assinatura={assinatura}
          nomeBot={nomeBot}
          b={form.dados}
          mudar={(d) => aoMudar({ kind: 'welcome', dados: { ...form.dados, ...d } })}
        />
      );
    case 'auto_react':
      return (
        <FormReacao
          assinatura={assinatura}
          nomeBot={nomeBot}
          r={form.dados}
          mudar={(d) => aoMudar({ kind: 'auto_react', dados: { ...form.dados, ...d } })}
        />
      );
    case 'controle_pings':
      return (
        <FormPings
          assinatura={assinatura}
          p={form.dados}
          mudar={(d) => aoMudar({ kind: 'controle_pings', dados: { ...form.dados, ...d } })}
        />
      );
    case 'calculadora':
      return (
        <FormCalculadora
          assinatura={assinatura}
          nomeBot={nomeBot}
          c={form.dados}
          mudar={(d) => aoMudar({ kind: 'calculadora', dados: { ...form.dados, ...d } })}
        />
      );
  }
}

function Campo({
  rotulo,
  para,
  dica,
  children,
}: {
  rotulo: ComponentChildren;
  para?: string;
  dica?: ComponentChildren;
  children: ComponentChildren;
}) {
  return (
    <div class="campo-automacao">
      {para ? (
        <label class="campo-rotulo" for={para}>
          {rotulo}
        </label>
      ) : (
        <span class="campo-rotulo">{rotulo}</span>
      )}
      {children}
      {dica ? <p class="campo-dica">{dica}</p> : null}
    </div>
  );
}

function Colunas({ form, previa }: { form: ComponentChildren; previa: ComponentChildren }) {
  return (
    <div class="automacao-colunas">
      <div class="automacao-form">{form}</div>
      <div class="automacao-previa" aria-label="Prévia">
        {previa}
      </div>
    </div>
  );
}

const PLACEHOLDER_BOAS_VINDAS = 'Ex.: ## Boas-vindas, {user}!';
const DICA_VARIAVEIS =
  '{user} marca quem chegou, {server} é o nome do servidor e {member_count} o número de membros.';

function FormBoasVindas({
  assinatura,
  nomeBot,
  b,
  mudar,
}: {
  assinatura: string;
  nomeBot: string;
  b: BoasVindas;
  mudar: (d: Partial<BoasVindas>) => void;
}) {
  const id = useId();
  const corPrevia = /^#[0-9a-fA-F]{6}$/.test(b.cor) ? b.cor : COR_BOAS_VINDAS;
  const form = (
    <>
      <Campo rotulo="Canal" para={`${id}-canal`}>
        <SeletorCanalTexto
          id={`${id}-canal`}
          assinatura={assinatura}
          valor={b.channel_id}
          aoMudar={(c) => mudar({ channel_id: c })}
          rotulo="Canal"
        />
      </Campo>
      <Campo rotulo="Formato">
        <EscolhaFormato
          contexto="boas-vindas"
          valor={b.formato}
          aoEscolher={(f) => mudar({ formato: f as FormatoBoasVindas })}
        />
      </Campo>
      {b.formato !== 'texto' ? (
        <Campo rotulo={b.formato === 'componentsv2' ? 'Cor da faixa' : 'Cor'} para={`${id}-cor`}>
          <CampoCorTexto
            id={`${id}-cor`}
            valor={b.cor}
            aoMudar={(cor) => mudar({ cor })}
            rotulo={b.formato === 'componentsv2' ? 'Cor da faixa' : 'Cor'}
            padrao={COR_BOAS_VINDAS}
          />
        </Campo>
      ) : null}
      {b.formato === 'embed' ? (
        <>
          <Campo rotulo="Título" para={`${id}-titulo`}>
            <input
              id={`${id}-titulo`}
              class="campo"
              type="text"
              maxLength={256}
              value={b.titulo}
              onInput={(e) => mudar({ titulo: e.currentTarget.value })}
            />
          </Campo>
          <Campo rotulo="Descrição" dica={DICA_VARIAVEIS}>
            <CampoTexto
              rotulo="Descrição"
              valor={b.descricao}
              maximo={4000}
              aoMudar={(descricao) => mudar({ descricao })}
            />
          </Campo>
        </>
      ) : (
        <Campo
          rotulo={b.formato === 'componentsv2' ? 'Texto principal' : 'Mensagem'}
          dica={DICA_VARIAVEIS}
        >
          <CampoTexto
            rotulo={b.formato === 'componentsv2' ? 'Texto principal' : 'Mensagem'}
            valor={b.message}
            placeholder={PLACEHOLDER_BOAS_VINDAS}
            aoMudar={(message) => mudar({ message })}
          />
        </Campo>
      )}
      {b.formato === 'componentsv2' ? (
        <Campo rotulo="Blocos do cartão">
          <EditorBlocos
            blocos={b.blocos}
            aoMudar={(blocos) => mudar({ blocos })}
            limites={LIMITES_PAINEL}
            comResposta={false}
            assinatura={assinatura}
          />
        </Campo>
      ) : null}
    </>
  );
  const previa = (
    <>
      {b.formato === 'texto' ? (
        <PreviaMensagem
          nomeBot={nomeBot}
          conteudo={b.message.trim() === '' ? 'Boas-vindas, {user}!' : b.message}
        />
      ) : b.formato === 'embed' ? (
        <PreviaMensagem
          nomeBot={nomeBot}
          embed={{ cor: corPrevia, titulo: b.titulo, descricao: b.descricao }}
        />
      ) : (
        <PreviaMensagem
          nomeBot={nomeBot}
          cartao={{ cor: corPrevia, texto: b.message, blocos: b.blocos }}
        />
      )}
      <p class="automacao-nota">
        O cartão (V2) precisa do bot na versão nova: atualize em "Bot versão", no fim da lateral.
      </p>
    </>
  );
  return <Colunas form={form} previa={previa} />;
}

function FormReacao({
  assinatura,
  nomeBot,
  r,
  mudar,
}: {
  assinatura: string;
  nomeBot: string;
  r: Reacao;
  mudar: (d: Partial<Reacao>) => void;
}) {
  const id = useId();
  const form = (
    <>
      <Campo rotulo="Canal" para={`${id}-canal`}>
        <SeletorCanalTexto
          id={`${id}-canal`}
          assinatura={assinatura}
          valor={r.channel_id}
          aoMudar={(c) => mudar({ channel_id: c })}
          rotulo="Canal"
        />
      </Campo>
      <Campo
        rotulo="Emoji"
        dica={
          r.emoji === ''
            ? 'Clique e escolha um emoji comum ou um do seu servidor.'
            : 'Clique no emoji pra trocar.'
        }
      >
        <SeletorEmoji
          valor={r.emoji === '' ? null : r.emoji}
          rotulo="Emoji"
          assinatura={assinatura}
          aoEscolher={(emoji) => mudar({ emoji })}
        />
      </Campo>
    </>
  );
  const previa = (
    <div class="automacao-reacao">
      <PreviaMensagem nomeBot="cliente" conteudo="Chegou certinho, obrigado!" />
      {r.emoji !== '' ? (
        <span class="automacao-reacao-chip" aria-label={`Reação de ${nomeBot}`}>
          <EmojiVisual valor={r.emoji} /> 1
        </span>
      ) : null}
    </div>
  );
  return <Colunas form={form} previa={previa} />;
}

function FormPings({
  assinatura,
  p,
  mudar,
}: {
  assinatura: string;
  p: Pings;
  mudar: (d: Partial<Pings>) => void;
}) {
  const id = useId();
  const cargos = useConsulta(consultaCargos, [assinatura]).dados;
  const nome = (cargo: string) => cargos?.find((c) => c.id === cargo)?.nome ?? cargo;
  const silenciando = p.silenciar_min > 0;
  const primeira = p.regras[0];
  return (
    <div class="automacao-pings">
      <p>
        <strong>Como funciona:</strong> você escolhe os cargos e quantas vezes cada um pode marcar
        todo mundo (@everyone ou @here) num período. Passou do limite, o bot apaga a mensagem — e,
        se você quiser, silencia a pessoa. Quem é administrador nunca é limitado.
      </p>
      <h3 class="passo-titulo">1. Quem tem limite</h3>
      {p.regras.length === 0 ? (
        <p class="automacao-vazio">Nenhum cargo ainda. Adicione abaixo.</p>
      ) : (
        <ul class="regras-pings">
          {p.regras.map((r, i) => {
            const trocar = (d: Partial<typeof r>) =>
              mudar({ regras: p.regras.map((x, k) => (k === i ? { ...x, ...d } : x)) });
            return (
              <li key={r.cargo_id} class="regra-pings">
                <span class="regra-cargo">@{nome(r.cargo_id)}</span> pode marcar todo mundo{' '}
                <input
                  type="number"
                  class="campo regra-limite"
                  min={0}
                  max={100}
                  step={1}
                  aria-label={`Vezes de @${nome(r.cargo_id)}`}
                  value={r.limite}
                  onInput={(e) => {
                    const t = e.currentTarget.value;
                    if (t.trim() === '') return;
                    const n = limiteDigitado(t);
                    if (String(n) !== t) e.currentTarget.value = String(n);
                    trocar({ limite: n });
                  }}
                  onBlur={(e) => {
                    e.currentTarget.value = String(r.limite);
                  }}
                />{' '}
                {r.limite === 1 ? 'vez' : 'vezes'} a cada{' '}
                <select
                  aria-label={`Período de @${nome(r.cargo_id)}`}
                  value={String(r.janela_horas)}
                  onChange={(e) => trocar({ janela_horas: Number(e.currentTarget.value) })}
                >
                  {JANELAS.map((j) => (
                    <option key={j.horas} value={String(j.horas)}>
                      {j.rotulo}
                    </option>
                  ))}
                </select>
                <button
                  type="button"
                  class="botao botao-icone"
                  aria-label={`Tirar @${nome(r.cargo_id)}`}
                  title="Tirar"
                  onClick={() => mudar({ regras: p.regras.filter((_, k) => k !== i) })}
                >
                  ×
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {p.regras.length < MAX_REGRAS ? (
        <AdicionarCargo
          escolhidos={p.regras.map((r) => r.cargo_id)}
          aoAdicionar={(cargo) => mudar({ regras: [...p.regras, novaRegra(cargo)] })}
          rotulo="Adicionar cargo"
          primeiro="+ Adicionar cargo"
          assinatura={assinatura}
        />
      ) : null}
      <p class="campo-dica">0 vezes = o cargo não pode marcar todo mundo.</p>

      <h3 class="passo-titulo">2. O que acontece quando passar</h3>
      <div class="escolhas-pings" role="radiogroup" aria-label="O que acontece quando passar">
        <label class="escolha-pings">
          <input
            type="radio"
            name={`${id}-acao`}
            checked={!silenciando}
            onChange={() => mudar({ silenciar_min: 0 })}
          />
          <span>
            <strong>Só apagar a mensagem</strong>
            <span class="campo-dica">A pessoa continua podendo falar.</span>
          </span>
        </label>
        <label class="escolha-pings">
          <input
            type="radio"
            name={`${id}-acao`}
            checked={silenciando}
            onChange={() =>
              mudar({ silenciar_min: silenciando ? p.silenciar_min : SILENCIO_PADRAO })
            }
          />
          <span>
            <strong>Apagar e silenciar</strong>
            <span class="campo-dica">A pessoa fica sem poder falar por um tempo.</span>
          </span>
        </label>
      </div>
      {silenciando ? (
        <>
          <select
            aria-label="Silenciar por"
            value={String(p.silenciar_min)}
            onChange={(e) => mudar({ silenciar_min: Number(e.currentTarget.value) })}
          >
            {SILENCIOS.map((s) => (
              <option key={s.minutos} value={String(s.minutos)}>
                {s.rotulo}
              </option>
            ))}
            {SILENCIOS.some((s) => s.minutos === p.silenciar_min) ? null : (
              <option value={String(p.silenciar_min)}>{`${p.silenciar_min} minutos`}</option>
            )}
          </select>
          <p class="automacao-nota">
            Pra silenciar, o cargo do bot precisa da permissão “Moderar membros” no Discord (o
            convite padrão não inclui).
          </p>
        </>
      ) : null}

      <h3 class="passo-titulo">3. Avisar a equipe (opcional)</h3>
      <Campo rotulo="Canal onde o bot conta quem passou do limite" para={`${id}-log`}>
        <SeletorCanalTexto
          id={`${id}-log`}
          assinatura={assinatura}
          valor={p.canal_log_id}
          aoMudar={(c) => mudar({ canal_log_id: c })}
          rotulo="Canal onde o bot conta quem passou do limite"
        />
      </Campo>
      {primeira ? (
        <p class="automacao-resumo" data-guia="resumo-pings">
          {resumoPings(primeira, nome(primeira.cargo_id), p.silenciar_min)}
        </p>
      ) : null}
    </div>
  );
}

function FormCalculadora({
  assinatura,
  nomeBot,
  c,
  mudar,
}: {
  assinatura: string;
  nomeBot: string;
  c: Calculadora;
  mudar: (d: Partial<Calculadora>) => void;
}) {
  const id = useId();
  const ler = (t: string) => (t.trim() === '' ? 0 : Number(t));
  const form = (
    <>
      <Campo rotulo="Canal" para={`${id}-canal`}>
        <SeletorCanalTexto
          id={`${id}-canal`}
          assinatura={assinatura}
          valor={c.channel_id}
          aoMudar={(ch) => mudar({ channel_id: ch })}
          rotulo="Canal"
        />
      </Campo>
      <Campo rotulo="Faixa de Robux">
        <div class="faixa-robux">
          <input
            type="number"
            class="campo"
            min={1}
            step={1}
            aria-label="Mínimo de Robux"
            value={c.robux_minimo}
            onInput={(e) => mudar({ robux_minimo: ler(e.currentTarget.value) })}
          />
          <span>até</span>
          <input
            type="number"
            class="campo"
            min={1}
            step={1}
            aria-label="Máximo de Robux"
            value={c.robux_maximo}
            onInput={(e) => mudar({ robux_maximo: ler(e.currentTarget.value) })}
          />
        </div>
      </Campo>
    </>
  );
  const previa = (
    <>
      <PreviaMensagem nomeBot="cliente" conteudo={numero(Math.max(1, c.robux_minimo))} />
      <PreviaMensagem
        nomeBot={nomeBot}
        conteudo={`Dá pra pedir de ${numero(c.robux_minimo)} até ${numero(c.robux_maximo)} Robux.`}
      />
    </>
  );
  return <Colunas form={form} previa={previa} />;
}
