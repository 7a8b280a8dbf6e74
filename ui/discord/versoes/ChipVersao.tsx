import { useMemo, useState } from 'preact/hooks';
import { useConsulta } from '../../core';
import type { RegistroAssinatura } from '../../core';
import { DialogoVersoes } from './DialogoVersoes';
import { consultaVersoes } from './consultas';
import { lerVersoes, textosDoChip } from './versoes';
import './versoes.css';

interface Props {
  /**
   * The subscription whose bot is shown: `assinatura.id` names the version list
   * to read and `is_owner` decides whether the dialog offers the update.
   */
  assinatura: RegistroAssinatura;
}

/**
 * The version chip of the bot side bar's footer ("v3.2.0", with a dot when an
 * update is available). Renders nothing until the list is known, or when the bot
 * has no version history. A click opens "Versões do bot".
 */
export function ChipVersao({ assinatura }: Props) {
  const id = assinatura.assinatura.id;
  const { dados } = useConsulta(consultaVersoes, [id]);
  const textos = useMemo(
    () => (dados === undefined ? null : textosDoChip(lerVersoes(dados))),
    [dados],
  );
  const [aberto, setAberto] = useState(false);
  if (textos === null) return null;
  return (
    <>
      <button
        type="button"
        class={textos.ponto ? 'chip-versao com-novidade' : 'chip-versao'}
        title={textos.dica}
        aria-label={textos.rotulo}
        aria-haspopup="dialog"
        data-guia="chip-versao"
        onClick={() => setAberto(true)}
      >
        {/* Drawn by the style sheet: the accessible name says more than "v3.2.0". */}
        <span class="chip-versao-texto" data-texto={textos.texto} aria-hidden="true" />
        {textos.ponto ? <span class="chip-versao-ponto" aria-hidden="true" /> : null}
      </button>
      {aberto ? <DialogoVersoes assinatura={assinatura} aoFechar={() => setAberto(false)} /> : null}
    </>
  );
}
