/** The AI-off card and the quota card, each with its way out. */
import { useState } from 'preact/hooks';
import { api, nomeDoBot, textoDoErro, type RegistroAssinatura } from '../../core';
import { abrirConfigIa, abrirPlanosIa } from '../abrir';
import type { ErroConversa } from './loja';
import { relerBots } from './loja';

function personalizar(id: string, corpo: Record<string, unknown>): Promise<unknown> {
  return api('PATCH', `/dashboard/assinaturas/${encodeURIComponent(id)}/personalizar`, corpo);
}

/** Whether the AI is switched off on the bot. */
export function iaDesligada(bot: RegistroAssinatura | null): boolean {
  return bot !== null && bot.bot?.ia_enabled === false;
}

/** Whether the quota card applies: the bot's messages are used up, or the last answer said so. */
export function cotaEsgotada(
  bot: RegistroAssinatura | null,
  erro: ErroConversa | undefined,
): boolean {
  if (erro?.codigo === 'COTA_ESGOTADA') return true;
  const m = bot?.ia_mensagens;
  return m?.estado === 'esgotada' && m.quando_acabar !== 'chaves';
}

export function CartaoDesligada({
  bot,
  aoConversarSemLigar,
}: {
  bot: RegistroAssinatura;
  aoConversarSemLigar: () => void;
}) {
  const [ligando, setLigando] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const id = bot.assinatura.id;
  const ligar = async () => {
    if (ligando) return;
    setLigando(true);
    setErro(null);
    try {
      await personalizar(id, { ia_enabled: true });
      await relerBots();
    } catch (e) {
      setErro(textoDoErro(e));
    } finally {
      setLigando(false);
    }
  };
  return (
    <section class="ia-aviso" aria-label="IA desligada">
      <h2>A IA está desligada na {nomeDoBot(bot)}</h2>
      <p>
        Ligada, ela responde no Discord, nas automações e aqui. Ou converse só aqui, sem ligar nada
        no servidor.
      </p>
      <div class="ia-aviso-botoes">
        <button
          type="button"
          class="botao botao-primario"
          disabled={ligando}
          onClick={() => void ligar()}
        >
          {ligando ? 'Ligando…' : 'Ligar a IA'}
        </button>
        <button type="button" class="botao" onClick={aoConversarSemLigar}>
          Conversar sem ligar
        </button>
        <button type="button" class="ia-link" onClick={() => abrirConfigIa({ assinatura: id })}>
          Ver na Config da IA
        </button>
      </div>
      {erro !== null && (
        <p class="ia-erro" role="alert">
          {erro}
        </p>
      )}
    </section>
  );
}

export function CartaoCota({
  bot,
  erro,
  aoReenviar,
}: {
  bot: RegistroAssinatura | null;
  erro: ErroConversa | undefined;
  aoReenviar: () => void;
}) {
  const [trocando, setTrocando] = useState(false);
  const [falha, setFalha] = useState<string | null>(null);
  const id = bot?.assinatura.id;
  const usarChaves = async () => {
    if (trocando) return;
    if (erro?.detalhes.tem_chaves !== true || id === undefined) {
      abrirConfigIa(id === undefined ? { aba: 'chaves' } : { assinatura: id, aba: 'chaves' });
      return;
    }
    setTrocando(true);
    setFalha(null);
    try {
      await personalizar(id, { ia_quando_acabar: 'chaves' });
      await relerBots();
      if (erro.codigo === 'COTA_ESGOTADA') aoReenviar();
    } catch (e) {
      setFalha(textoDoErro(e));
    } finally {
      setTrocando(false);
    }
  };
  return (
    <section class="ia-aviso" aria-label="Mensagens de IA">
      <h2>As mensagens de IA deste mês acabaram{bot ? ` na ${nomeDoBot(bot)}` : ''}</h2>
      <p>
        Pra continuar na conta da Kora, aumente o plano ou recarregue. Ou use as suas próprias
        chaves de IA: aí o gasto sai na sua conta do provedor e a conversa segue.
      </p>
      <div class="ia-aviso-botoes">
        <button type="button" class="botao botao-primario" onClick={() => abrirPlanosIa(id)}>
          Comprar da Kora
        </button>
        <button type="button" class="botao" disabled={trocando} onClick={() => void usarChaves()}>
          {trocando ? 'Trocando…' : 'Usar minhas chaves'}
        </button>
      </div>
      {falha !== null && (
        <p class="ia-erro" role="alert">
          {falha}
        </p>
      )}
    </section>
  );
}
