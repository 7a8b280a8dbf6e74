/**
 * "IA na loja": the automations page's row for the AI answering customers on
 * Discord, the question asked before switching it on for a bot on free
 * messages, and the large dialog with its channels, tone, texts, hours, ready
 * answers, instructions, forbidden topics and keys.
 */
import { useId, useState } from 'preact/hooks';
import { api, lerConsulta, type PropsPagina, type RegistroAssinatura } from '../../core';
import { nomeCanal, SeletorCanal, useCanais } from '../../discord';
import {
  Abas,
  Dialogo,
  Interruptor,
  LinhaStatus,
  mensagemDeErro,
  objeto,
  PainelAba,
  Pilula,
  useAcao,
} from '../../kit';
import { Chaves, NOTA_CHAVES_LOJA } from '../config/Chaves';
import { consultaChavesIa, personalizar } from '../config/consultas';
import { Persona, Regras, RespostasProntas } from './Abas';
import {
  adicionarRegra,
  gatilhoDe,
  GATILHOS,
  iaNaLojaLigada,
  lerRegras,
  MAX_REGRAS,
  perguntarAntes,
  planoLigar,
  problemaAoAdicionar,
  regrasDesligadas,
  regrasParaEnviar,
  type Gatilho,
  type RegraCanal,
} from './regras';
import './loja.css';

type AbaLoja = 'canais' | 'jeito' | 'respostas' | 'regras' | 'chaves';
const ABAS: { id: AbaLoja; rotulo: string }[] = [
  { id: 'canais', rotulo: 'Canais' },
  { id: 'jeito', rotulo: 'Jeito de falar' },
  { id: 'respostas', rotulo: 'Respostas' },
  { id: 'regras', rotulo: 'Regras' },
  { id: 'chaves', rotulo: 'Chaves' },
];

export const TEXTO_LIGADA_DE_NOVO = 'IA ligada de novo nos mesmos canais.';
export const TEXTO_DESLIGADA = 'IA desligada na loja. No app ela continua.';

function DialogoAdicionar({
  assinatura,
  regras,
  aoFechar,
  aoAdicionar,
}: {
  assinatura: string;
  regras: readonly RegraCanal[];
  aoFechar: () => void;
  aoAdicionar: (lista: RegraCanal[]) => Promise<boolean>;
}) {
  const [canal, setCanal] = useState('');
  const [gatilho, setGatilho] = useState<Gatilho>('perguntas');
  const [ocupado, setOcupado] = useState(false);
  const id = useId();
  const problema = problemaAoAdicionar(regras, canal);
  const adicionar = async () => {
    const lista = adicionarRegra(regras, canal, gatilho);
    if (!lista) return;
    setOcupado(true);
    const ok = await aoAdicionar(lista);
    setOcupado(false);
    if (ok) aoFechar();
  };
  return (
    <Dialogo
      titulo="Adicionar canal da IA"
      aoFechar={aoFechar}
      rodape={
        <button
          type="button"
          class="botao botao-primario"
          disabled={problema !== null || ocupado}
          onClick={() => void adicionar()}
        >
          Adicionar
        </button>
      }
    >
      <div class="ia-loja-form">
        <label for={`${id}-canal`}>Canal</label>
        <SeletorCanal
          id={`${id}-canal`}
          valor={canal}
          aoMudar={setCanal}
          rotulo="Canal"
          vazio="Escolha um canal"
          assinatura={assinatura}
        />
        {problema === 'repetido' ? <p class="ia-aviso">A IA já fala nesse canal.</p> : null}
        <fieldset class="ia-gatilhos">
          <legend>Quando ela responde</legend>
          {GATILHOS.map((g) => (
            <label key={g.id} class="ia-gatilho">
              <input
                type="radio"
                name={`${id}-gatilho`}
                checked={gatilho === g.id}
                onChange={() => setGatilho(g.id)}
              />
              <span>
                <span class="ia-linha-nome">{g.rotulo}</span>
                <span class="ia-linha-detalhe">{g.descricao}</span>
              </span>
            </label>
          ))}
        </fieldset>
        {gatilho === 'todas' ? (
          <p class="ia-aviso">
            Responde tudo que escreverem: gasta bem mais mensagens que "Só perguntas".
          </p>
        ) : null}
      </div>
    </Dialogo>
  );
}

function Canais({
  props,
  destacar,
  salvarRegras,
}: {
  props: PropsPagina;
  destacar: boolean;
  salvarRegras: (lista: RegraCanal[], sucesso: string) => Promise<boolean>;
}) {
  const a = props.assinatura;
  const id = a.assinatura.id;
  const regras = lerRegras(a.bot?.ia_atuacoes);
  const canais = useCanais(id);
  const [adicionando, setAdicionando] = useState(false);
  const idDica = useId();
  return (
    <div class="ia-loja-canais" data-guia="ia-loja.canais">
      <h3 class="ia-loja-titulo">Canais onde ela fala</h3>
      <p class="ia-nota">Fora desses canais (e dos tickets), ela fica quieta.</p>
      {regras.length === 0 ? <p class="ia-vazio">Sem canais adicionados ainda</p> : null}
      <ul class="ia-chips">
        {regras.map((r) => {
          const nome = nomeCanal(r.canal_id, canais);
          const rotulo = r.ativo
            ? (GATILHOS.find((g) => g.id === gatilhoDe(r))?.rotulo ?? '')
            : 'pausada';
          return (
            <li key={r.canal_id} class="ia-chip">
              <span>{`${nome} · ${rotulo}`}</span>
              <button
                type="button"
                class="ia-chip-tirar"
                aria-label={`Tirar ${nome}`}
                onClick={() =>
                  void salvarRegras(
                    regras.filter((x) => x.canal_id !== r.canal_id),
                    'Canal tirado: a IA não fala mais lá.',
                  )
                }
              >
                ×
              </button>
            </li>
          );
        })}
      </ul>
      <button
        type="button"
        class={destacar ? 'botao botao-primario ia-destaque' : 'botao'}
        disabled={regras.length >= MAX_REGRAS}
        aria-describedby={destacar ? idDica : undefined}
        data-autofoco={destacar ? true : undefined}
        onClick={() => setAdicionando(true)}
      >
        + Adicionar canal
      </button>
      {destacar ? (
        <p class="ia-nota" id={idDica}>
          Adicione um canal pra ela começar a responder
        </p>
      ) : null}
      <p>
        <button
          type="button"
          class="botao botao-texto"
          onClick={() => props.navegar({ tela: 'ia', conectar: id })}
        >
          Chaves de IA e instruções ficam na Kora IA →
        </button>
      </p>
      {adicionando ? (
        <DialogoAdicionar
          assinatura={id}
          regras={regras}
          aoFechar={() => setAdicionando(false)}
          aoAdicionar={(lista) => salvarRegras(lista, 'Pronto: a IA fala nesse canal.')}
        />
      ) : null}
    </div>
  );
}

/** Whether the account has an AI plan of its own (read once, when asked). */
async function temPlanoConta(): Promise<boolean> {
  const v = objeto(await api<unknown>('GET', '/dashboard/ia/plano-conta'));
  return v !== null && v.atual !== null && v.atual !== undefined;
}

function Portao({
  aoPular,
  aoFechar,
  aoPlanos,
  aoChaves,
}: {
  aoPular: () => void;
  aoFechar: () => void;
  aoPlanos: () => void;
  aoChaves: () => void;
}) {
  return (
    <Dialogo
      titulo="Ligar a IA no Discord"
      aoFechar={aoFechar}
      rodape={
        <button type="button" class="botao" onClick={aoPular}>
          Pular por enquanto
        </button>
      }
    >
      <p>
        Dá pra ligar com as 100 mensagens grátis deste bot, mas no Discord elas podem acabar bem
        rápido. Considere:
      </p>
      <div class="ia-portao-cartoes">
        <div class="ia-portao-cartao">
          <h3 class="ia-linha-nome">Comprar um plano</h3>
          <p class="ia-linha-detalhe">
            Mais mensagens pra conta toda: a IA do app e o Discord dos seus bots.
          </p>
          <button type="button" class="botao botao-primario" onClick={aoPlanos}>
            Ver planos →
          </button>
        </div>
        <div class="ia-portao-cartao">
          <h3 class="ia-linha-nome">Conectar suas chaves</h3>
          <p class="ia-linha-detalhe">
            Até 5 chaves suas. Quando as mensagens acabam, a IA segue nelas sozinha.
          </p>
          <button type="button" class="botao" onClick={aoChaves}>
            Conectar chaves →
          </button>
        </div>
      </div>
    </Dialogo>
  );
}

/** The row on the automations page, its switch, and the dialog it opens. */
export function IaNaLoja(props: PropsPagina) {
  const a: RegistroAssinatura = props.assinatura;
  const id = a.assinatura.id;
  const ligada = iaNaLojaLigada(a);
  const acao = useAcao();
  const [aberto, setAberto] = useState<AbaLoja | null>(null);
  const [destacar, setDestacar] = useState(false);
  const [portao, setPortao] = useState(false);
  const base = useId();

  const salvarRegras = async (lista: RegraCanal[], sucesso: string): Promise<boolean> =>
    acao.rodar(async () => {
      try {
        await personalizar(id, { ia_atuacoes: regrasParaEnviar(lista) });
      } finally {
        await props.recarregar();
      }
      setDestacar(false);
    }, sucesso);

  const seguirLigando = async () => {
    const plano = planoLigar(a);
    let conectou = false;
    await acao.rodar(
      async () => {
        try {
          if (plano.conectar) {
            await personalizar(id, { ia_enabled: true });
            conectou = true;
          }
          if (plano.regras) {
            try {
              await personalizar(id, { ia_atuacoes: regrasParaEnviar(plano.regras) });
            } catch (e) {
              // The first write landed: say so instead of a bare failure.
              throw new Error(
                conectou
                  ? `O bot foi conectado na Kora IA, mas os canais não ligaram: ${mensagemDeErro(e)}`
                  : mensagemDeErro(e),
                { cause: e },
              );
            }
          }
        } finally {
          await props.recarregar();
        }
      },
      plano.regras ? TEXTO_LIGADA_DE_NOVO : undefined,
    );
    if (plano.abrirCanais) {
      setDestacar(true);
      setAberto('canais');
    }
  };

  const ligar = async () => {
    let perguntar = false;
    const ok = await acao.rodar(async () => {
      const [chaves, planoConta] = await Promise.all([
        lerConsulta(consultaChavesIa),
        temPlanoConta(),
      ]);
      perguntar = perguntarAntes({
        planoConta,
        temChaves: chaves.lista.length > 0,
        motor: typeof a.bot?.motor_ia === 'string' ? a.bot.motor_ia : 'ia-incluido',
      });
    });
    if (!ok) return;
    if (perguntar) setPortao(true);
    else await seguirLigando();
  };

  const desligar = () =>
    void acao.rodar(async () => {
      try {
        await personalizar(id, {
          ia_atuacoes: regrasParaEnviar(regrasDesligadas(lerRegras(a.bot?.ia_atuacoes))),
        });
      } finally {
        await props.recarregar();
      }
    }, TEXTO_DESLIGADA);

  return (
    <>
      <div class="linha-automacao" data-guia="automacao-ia">
        <button type="button" class="linha-automacao-abrir" onClick={() => setAberto('canais')}>
          <span class="linha-automacao-cabeca">
            <span class="linha-automacao-nome">IA na loja</span>
            <Pilula tom={ligada ? 'ok' : 'neutro'}>{ligada ? 'ligada' : 'desligada'}</Pilula>
          </span>
          <span class="linha-automacao-descricao">
            A Kora IA respondendo clientes no Discord. A IA aqui do app não muda.
          </span>
        </button>
        <Interruptor
          ligado={ligada}
          rotulo="IA na loja"
          desabilitado={acao.ocupado}
          aoMudar={(v) => (v ? void ligar() : desligar())}
        />
      </div>
      {aberto === null ? <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} /> : null}
      {portao ? (
        <Portao
          aoFechar={() => setPortao(false)}
          aoPular={() => {
            setPortao(false);
            void seguirLigando();
          }}
          aoPlanos={() => {
            setPortao(false);
            props.navegar({ tela: 'planos-ia', bot: id });
          }}
          aoChaves={() => {
            setPortao(false);
            setAberto('chaves');
          }}
        />
      ) : null}
      {aberto !== null ? (
        <Dialogo
          titulo="IA na loja"
          classe="ia-loja"
          aoFechar={() => {
            setAberto(null);
            setDestacar(false);
          }}
        >
          <Abas abas={ABAS} atual={aberto} aoEscolher={setAberto} rotulo="IA na loja" base={base} />
          <PainelAba base={base} id={aberto}>
            {aberto === 'canais' ? (
              <Canais props={props} destacar={destacar} salvarRegras={salvarRegras} />
            ) : aberto === 'jeito' ? (
              <Persona assinatura={a} recarregar={props.recarregar} parte="jeito" />
            ) : aberto === 'respostas' ? (
              <>
                <Persona assinatura={a} recarregar={props.recarregar} parte="textos" />
                <RespostasProntas assinatura={id} />
              </>
            ) : aberto === 'regras' ? (
              <Regras assinatura={a} recarregar={props.recarregar} />
            ) : (
              <Chaves nota={NOTA_CHAVES_LOJA} />
            )}
          </PainelAba>
          <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
        </Dialogo>
      ) : null}
    </>
  );
}
