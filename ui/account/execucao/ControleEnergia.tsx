import { useRef, useState } from 'preact/hooks';
import { useAcao } from '../../kit/acao';
import { LinhaStatus } from '../../kit/LinhaStatus';
import { useTemporizador } from '../../kit/tempo';
import { api, ehDono, geracao, useConsulta, vigente, type RegistroAssinatura } from '../../core';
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

/** Power control at the top of the bot side bar; nothing at all for team members. */
export function ControleEnergia({ assinatura, recarregar }: Props) {
  if (!ehDono(assinatura)) return null;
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
  const recarregarAtual = useRef(recarregar);
  recarregarAtual.current = recarregar;

  const status = lerStatus(dados);
  const botStatus = assinatura.guild?.bot_status;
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
    setEmCurso(qual);
    void acao
      .rodar(async () => {
        try {
          await api<unknown>('POST', caminhoServidor(id, qual));
          setEsperando(textos.esperando);
          let confirmado = false;
          for (let i = 0; i < CHECAGENS_ENERGIA && !confirmado; i += 1) {
            await pausa();
            const lido = lerStatus(await lerStatusServidor(id));
            if (!vigente(g)) return new Promise<never>(() => undefined);
            confirmado = acaoConcluida(qual, lido);
          }
          await Promise.all([recarregarStatus(), recarregarAtual.current()]);
          if (!confirmado) throw new Error(textos.naoConfirmado);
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
            <button
              type="button"
              class="botao botao-perigo energia-pequeno"
              disabled={ocupado}
              data-guia="energia-desligar-mesmo"
              onClick={() => rodar('parar')}
            >
              Desligar mesmo
            </button>
            <button
              type="button"
              class="botao energia-pequeno"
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
