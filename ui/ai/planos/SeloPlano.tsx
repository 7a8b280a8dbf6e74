/** The chat's plan badge: the plan's name, " · upgrade" and a dot when messages run low or out. */
import { consultaFeatures } from '../../account';
import { useConsulta, type RegistroAssinatura } from '../../core';
import { consultaPlanoConta, planosDoCatalogo } from './consultas';
import { selo } from './planos';

export function SeloPlano({
  bots,
  aoAbrir,
}: {
  bots: readonly RegistroAssinatura[];
  aoAbrir: () => void;
}) {
  const features = useConsulta(consultaFeatures, []);
  const conta = useConsulta(consultaPlanoConta, []);
  const s = selo(
    conta.dados ?? null,
    bots.map((b) => ({ motor: b.bot?.motor_ia ?? '', estado: b.ia_mensagens?.estado })),
    planosDoCatalogo(features.dados),
  );
  return (
    <button type="button" class="ia-chip ia-selo-plano" data-guia="ia.selo-plano" onClick={aoAbrir}>
      Plano {s.texto}
      {s.upgrade ? ' · upgrade' : ''}
      {s.ponto ? (
        <span class={`ia-selo-ponto ${s.ponto}`} data-estado={s.ponto}>
          <span class="so-leitor">{s.ponto}</span>
        </span>
      ) : null}
    </button>
  );
}
