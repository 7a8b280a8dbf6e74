import { useRef, useState } from 'preact/hooks';
import { useAcao } from '../../kit/acao';
import { LinhaStatus } from '../../kit/LinhaStatus';
import { useTemporizador } from '../../kit/tempo';
import {
  api,
  ehDono,
  geracao,
  guardar,
  obter,
  useConsulta,
  vigente,
  type RegistroAssinatura,
} from '../../core';
import { caminhoServidor, consultaStatusServidor, lerStatusServidor } from './consultas';
import {
  acaoConcluida,
  faseDeExecucao,
  lerStatus,
  TEXTOS_ACAO,
  textoDuracao,
  type AcaoEnergia,
} from './fase';
import './execucao.css';

/** The wait after a power action: this many checks, this far apart. */
export const CHECAGENS_ENERGIA = 20;
export const PASSO_ENERGIA_MS = 3000;

interface Props {
  assinatura: RegistroAssinatura;
  /** Reads the subscription list again. */
  recarregar: () => Promise<void>;
}

export const TEXTO_SO_DONO_ENERGIA = 'Só o dono liga e desliga o bot.';

/**
 * Power control at the top of the bot side bar. A team member gets a short note in
 * its place (and no status read), so the empty spot does not look like a fault.
 */
export function ControleEnergia({ assinatura, recarregar }: Props) {
  if (!ehDono(assinatura)) {
    return (
      <p class="energia-nota energia-equipe" data-guia="energia-equipe">
        {TEXTO_SO_DONO_ENERGIA}
      </p>
    );
  }
  return <Energia assinatura={assinatura} recarregar={recarregar} />;
}

function Energia({ assinatura, recarregar }: Props) {
  const id = assinatura.assinatura.id;
  const { dados, recarregar: recarregarStatus } = useConsulta(consultaStatusServidor, [id]);
  const acao = useAcao();
  const temporizador = useTemporizador();
  const [emCurso, setEmCurso] = useState<AcaoEnergia | null>(null);
  const [esperando, setEsperando] = useState<string | null>(null);
  const [perguntando, setPerguntando] = useState(false);
  // A stop the status just confirmed: the subscription list may still say online
  // for a while, and it must not paint the bot as up beside "Bot desligado.".
  const [parado, setParado] = useState(false);
  const recarregarAtual = useRef(recarregar);
  recarregarAtual.current = recarregar;

  const status = lerStatus(dados);
  const paradoAgora = parado && status !== null && !status.running;
  const botStatus = paradoAgora ? 'offline' : assinatura.guild?.bot_status;
  const fase = faseDeExecucao(botStatus, status);
  const ligado = status ? status.running : botStatus === 'online';
  const ocupado = emCurso !== null;
  const recemLigado = !ocupado && fase.fase === 'subindo';

  const rodar = (qual: AcaoEnergia) => {
    const textos = TEXTOS_ACAO[qual];
    const g = geracao();
    // Resolves only while this session lasts; an unmount clears the timer, so a
    // wait for a bot that was left behind simply stops.
    const pausa = () =>
      new Promise<void>((ok) => {
        temporizador.agendar(() => {
          if (vigente(g)) ok();
        }, PASSO_ENERGIA_MS);
      });
    setPerguntando(false);
    setParado(false);
    setEmCurso(qual);
    void acao
      .rodar(async () => {
        try {
          await api<unknown>('POST', caminhoServidor(id, qual));
          setEsperando(textos.esperando);
          const chave = consultaStatusServidor.chave(id);
          let confirmado: unknown = null;
          for (let i = 0; i < CHECAGENS_ENERGIA && confirmado === null; i += 1) {
            await pausa();
            const bruto = await lerStatusServidor(id);
            if (!vigente(g)) return new Promise<never>(() => undefined);
            if (acaoConcluida(qual, lerStatus(bruto))) {
              // The button, its light and the note follow this record at once,
              // not the status poll or the list read that come later.
              confirmado = bruto;
              guardar(chave, bruto);
              if (qual === 'parar') setParado(true);
            }
          }
          await Promise.all([recarregarStatus(), recarregarAtual.current()]);
          // A poll that left before the confirmation may land after it: an older
          // record must not undo what the action just saw.
          if (confirmado !== null && vigente(g) && !acaoConcluida(qual, lerStatus(obter(chave)))) {
            guardar(chave, confirmado);
          }
          if (confirmado === null) throw new Error(textos.naoConfirmado);
        } finally {
          setEsperando(null);
        }
      }, textos.feito)
      .finally(() => setEmCurso(null));
  };

  const rotuloPrincipal = emCurso
    ? TEXTOS_ACAO[emCurso].ocupado
    : recemLigado
      ? 'Subindo…'
      : ligado
        ? 'Ligado'
        : 'Ligar';
  const dicaPrincipal = recemLigado
    ? 'Ligado há pouco; o bot entra no Discord em uns 2 a 4 min'
    : ligado
      ? 'O bot está ligado'
      : 'Ligar o bot';
  const semMensagem = esperando === null && acao.erro === null && acao.sucesso === null;

  return (
    <div class="energia" data-guia="energia" aria-busy={ocupado}>
      <div class="energia-botoes">
        <button
          type="button"
          class={
            ligado || recemLigado
              ? 'botao energia-principal ligado'
              : 'botao botao-primario energia-principal'
          }
          title={dicaPrincipal}
          disabled={ocupado || ligado}
          data-guia="energia-ligar"
          onClick={() => rodar('iniciar')}
        >
          <span class={`energia-luz energia-${fase.tom}`} aria-hidden="true" />
          {rotuloPrincipal}
        </button>
        {perguntando ? (
          <>
            <p class="energia-pergunta" id={`energia-pergunta-${id}`}>
              Desligar o bot?
            </p>
            <button
              type="button"
              class="botao botao-perigo energia-pequeno"
              disabled={ocupado}
              data-guia="energia-desligar-mesmo"
              aria-describedby={`energia-pergunta-${id}`}
              onClick={() => rodar('parar')}
            >
              Desligar mesmo
            </button>
            <button
              type="button"
              class="botao energia-pequeno energia-nao"
              data-guia="energia-nao"
              onClick={() => setPerguntando(false)}
            >
              Não
            </button>
          </>
        ) : (
          <>
            <button
              type="button"
              class="botao energia-pequeno"
              disabled={ocupado || !ligado || recemLigado}
              title={recemLigado ? 'Deixa ele subir: entra no Discord em uns 2 a 4 min' : undefined}
              data-guia="energia-reiniciar"
              onClick={() => rodar('reiniciar')}
            >
              Reiniciar
            </button>
            <button
              type="button"
              class="botao energia-pequeno"
              disabled={ocupado || !ligado}
              data-guia="energia-desligar"
              onClick={() => setPerguntando(true)}
            >
              Desligar
            </button>
          </>
        )}
      </div>
      {esperando ? (
        <p class="energia-nota" role="status">
          {esperando}
        </p>
      ) : null}
      {recemLigado && semMensagem ? (
        <p class="energia-nota">
          {fase.segundos === null
            ? 'entrando no Discord…'
            : `Ligou há ${textoDuracao(fase.segundos)} · entrando no Discord…`}
        </p>
      ) : null}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} classe="energia-status" />
    </div>
  );
}
