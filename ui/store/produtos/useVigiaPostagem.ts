/**
 * The card's posting watch. It belongs to the product window, not to the
 * "Mensagem" tab: the tab remounts after a save, and "Atualizar no Discord" in
 * edit mode saves first, so a watch kept in the tab would be lost.
 */
import { useState } from 'preact/hooks';
import { invalidarConsulta, lerConsulta } from '../../core';
import { useTemporizador } from '../../kit';
import type { Postagem } from '../catalogo/modelo';
import { consultaCatalogo } from '../consultas';
import { respostaDoBot, VIGIA_INTERVALO_MS, VIGIA_LEITURAS } from './cartao';

export interface VigiaPostagem {
  vigiando: boolean;
  /** The last watch ended without the bot's answer. */
  semResposta: boolean;
  /** Watches the product's posting against `antes`, the one read just before the action. */
  vigiar: (antes: Postagem) => void;
}

export function useVigiaPostagem(
  assinatura: string,
  produtoId: string,
  reler: () => Promise<void>,
): VigiaPostagem {
  const [vigiando, setVigiando] = useState(false);
  const [semResposta, setSemResposta] = useState(false);
  const temporizador = useTemporizador();

  const vigiar = (antes: Postagem) => {
    setVigiando(true);
    setSemResposta(false);
    let leituras = 0;
    const passo = async () => {
      leituras += 1;
      invalidarConsulta(consultaCatalogo, assinatura);
      const cat = await lerConsulta(consultaCatalogo, assinatura).catch(() => null);
      const agora = cat?.produtos.find((p) => p.id === produtoId);
      const respondeu = agora !== undefined && respostaDoBot(antes, agora.postagem);
      if (respondeu || leituras >= VIGIA_LEITURAS) {
        if (!respondeu) setSemResposta(true);
        setVigiando(false);
        await reler().catch(() => undefined);
        return;
      }
      temporizador.agendar(() => void passo(), VIGIA_INTERVALO_MS);
    };
    temporizador.agendar(() => void passo(), VIGIA_INTERVALO_MS);
  };

  return { vigiando, semResposta, vigiar };
}
