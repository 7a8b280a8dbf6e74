import { useConsulta } from '../../core';
import { Dialogo } from '../../kit';
import { InterruptorLoja } from '../config/InterruptorLoja';
import { consultaPaineisLoja } from '../consultas';
import { consultaRegrasTodos } from './consultas';
import { nomeDoPainel } from './modelo';
import { linhaRepostar } from './regras';

/** "Opções de todos os painéis": the store's reposting switch and which panels stay out of it. */
export function OpcoesTodos({
  assinatura,
  aoFechar,
}: {
  assinatura: string;
  aoFechar: () => void;
}) {
  const paineis = useConsulta(consultaPaineisLoja, [assinatura], { fresco: 0 });
  const regras = useConsulta(consultaRegrasTodos, [assinatura]);
  const fora = (paineis.dados ?? [])
    .filter((p) => regras.dados?.[p.id]?.regras.repostar === false)
    .map(nomeDoPainel);
  return (
    <Dialogo
      titulo="Opções de todos os painéis"
      aoFechar={aoFechar}
      rodape={
        <button type="button" class="botao botao-primario" onClick={aoFechar}>
          Pronto
        </button>
      }
    >
      <InterruptorLoja assinatura={assinatura} campo="repostagem_ativo" />
      {regras.dados ? <p class="linha-repostar">{linhaRepostar(fora)}</p> : null}
    </Dialogo>
  );
}
