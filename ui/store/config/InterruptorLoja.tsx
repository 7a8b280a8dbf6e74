import { Interruptor, LinhaStatus, useAcao } from '../../kit';
import { useConfigLoja } from './useConfigLoja';
import {
  aguardandoBot,
  AVISO_APLICACAO,
  gravarConfigLoja,
  interruptorLigado,
  INTERRUPTORES,
  TEXTO_SWITCH_CONFLITO,
  type CampoInterruptor,
} from './config';

interface Props {
  assinatura: string;
  campo: CampoInterruptor;
  /**
   * Runs before turning the switch on; resolving false holds the write (a page
   * may ask the owner first).
   */
  antesDeLigar?: () => Promise<boolean> | boolean;
}

/**
 * One store switch: writes the opposite of what it shows at once, with the
 * record's version and only that setting; "{name}: ligado." / "desligado.".
 * While the bot has not applied the saved version the row says so.
 */
export function InterruptorLoja({ assinatura, campo, antesDeLigar }: Props) {
  const lido = useConfigLoja(assinatura);
  const acao = useAcao();
  const { nome, dica } = INTERRUPTORES[campo];
  const config = lido.config;
  const ligado = config ? interruptorLigado(config, campo) : false;

  const mudar = async (novo: boolean) => {
    if (!config) return;
    if (novo && antesDeLigar && !(await antesDeLigar())) return;
    await acao.rodar(
      () => gravarConfigLoja(assinatura, config.version, { [campo]: novo }, TEXTO_SWITCH_CONFLITO),
      `${nome}: ${novo ? 'ligado' : 'desligado'}.`,
    );
  };

  return (
    <div class="interruptor-loja" data-guia={`interruptor-${campo}`}>
      <div class="interruptor-loja-linha">
        <div class="interruptor-loja-textos">
          <span class="interruptor-loja-nome">{nome}</span>
          <span class="interruptor-loja-dica">{dica}</span>
        </div>
        <Interruptor
          ligado={ligado}
          rotulo={nome}
          desabilitado={!config || acao.ocupado}
          aoMudar={(v) => void mudar(v)}
        />
      </div>
      {config && aguardandoBot(config) ? (
        <p class="interruptor-loja-aviso" data-guia="aviso-aplicacao">
          {AVISO_APLICACAO}
        </p>
      ) : null}
      <LinhaStatus erro={acao.erro ?? lido.erro} sucesso={acao.sucesso} />
    </div>
  );
}
