/**
 * A bot's "Plano e uso" tab: its plan and messages (or the legacy money quota),
 * the account plan it draws on, the settings (use the account plan, warn in a
 * channel) and where the messages went this month.
 */
import {
  useConsulta,
  api,
  ehDono,
  invalidarConsulta,
  nomeDoBot,
  type RegistroAssinatura,
} from '../../core';
import { dinheiro, Interruptor, movimentoReduzido, numero, useAcao } from '../../kit';
import { useEffect, useState } from 'preact/hooks';
import { abrirPlanosIa } from '../abrir';
import { consultaPlanoConta, consultaUso } from './consultas';
import { avisoCompartilhado, figuraOrigem, parteRestante } from './planos';

/** The messages left count up over this time. */
export const CONTAGEM_USO_MS = 700;

function useContagemCurta(valor: number | null): number | null {
  const [n, setN] = useState<number | null>(valor === null ? null : 0);
  const reduzido = movimentoReduzido.value;
  useEffect(() => {
    if (valor === null || reduzido) {
      setN(valor);
      return undefined;
    }
    const inicio = performance.now();
    let quadro = 0;
    const passo = () => {
      const p = Math.min(1, (performance.now() - inicio) / CONTAGEM_USO_MS);
      setN(Math.round(valor * (1 - (1 - p) ** 3)));
      if (p < 1) quadro = requestAnimationFrame(passo);
    };
    quadro = requestAnimationFrame(passo);
    return () => cancelAnimationFrame(quadro);
  }, [valor, reduzido]);
  return n;
}

function Barra({ parte }: { parte: number }) {
  return (
    <span class="planos-barra" aria-hidden="true">
      <span style={{ width: `${parte}%` }} />
    </span>
  );
}

/** Plan name with "Kora IA · " replaced by "Plano ". */
function nomeDaLinha(nome: string): string {
  if (!nome) return 'Plano da Kora IA';
  return nome.startsWith('Kora IA · ') ? `Plano ${nome.slice('Kora IA · '.length)}` : nome;
}

export function PlanoEUso({ bot }: { bot: RegistroAssinatura }) {
  const id = bot.assinatura.id;
  const uso = useConsulta(consultaUso, [id]);
  const conta = useConsulta(consultaPlanoConta, []);
  const acao = useAcao();
  const dono = ehDono(bot);
  const m = uso.dados?.mensagens ?? null;
  const restantes = useContagemCurta(m ? m.restantes_ciclo : null);
  const atual = conta.dados?.atual ?? null;
  const dozi = conta.dados?.dozi ?? [];
  const usa = dozi.some((d) => d.assinatura_id === id && d.ligado);
  const noPlano = dozi.filter((d) => d.ligado).map((d) => d.assinatura_id);
  const aviso = avisoCompartilhado(noPlano.length);
  const mudarUso = (ligar: boolean) =>
    void acao.rodar(async () => {
      const lista = ligar ? [...new Set([...noPlano, id])] : noPlano.filter((b) => b !== id);
      await api('PUT', '/dashboard/ia/plano-conta/dozi', { bots: lista });
      invalidarConsulta(consultaPlanoConta);
    });
  return (
    <section
      class="planos-uso"
      aria-label={`Plano e uso · ${nomeDoBot(bot)}`}
      data-guia="ia.plano-e-uso"
    >
      {uso.erro ? (
        <p class="planos-erro" role="alert">
          {uso.erro}
        </p>
      ) : null}
      {m ? (
        <>
          <p class="planos-linha">
            {nomeDaLinha(m.plano.nome)}
            {m.plano.preco_mensal ? ` · ${dinheiro(m.plano.preco_mensal)}/mês` : ''}
          </p>
          <p>
            <strong>{numero(restantes ?? 0)}</strong> de {numero(m.limite)} sobrando
          </p>
          <Barra parte={parteRestante(m.usadas, m.limite)} />
          <p class="planos-sutil">
            {numero(m.usadas)} usadas este mês
            {m.recarga > 0 ? ` · + ${numero(m.recarga)} de recarga` : ''}
            {m.estado === 'esgotada' ? ' · acabaram' : m.estado === 'acabando' ? ' · acabando' : ''}
          </p>
        </>
      ) : uso.dados?.cota ? (
        <>
          <p>
            {dinheiro(uso.dados.cota.usado_brl)} de {dinheiro(uso.dados.cota.limite_brl)} ·{' '}
            {uso.dados.cota.percentual}%
          </p>
          <Barra parte={Math.min(100, Math.max(0, uso.dados.cota.percentual))} />
          <p class="planos-sutil">Cota antiga, em reais: o próximo ciclo já vem em mensagens.</p>
        </>
      ) : uso.dados ? (
        <p>Sem cota neste ciclo.</p>
      ) : null}
      <button type="button" class="botao" onClick={() => abrirPlanosIa(id)}>
        Mais mensagens pra este bot
      </button>
      {atual && usa ? (
        <div class="planos-bloco">
          <h3>Plano da conta</h3>
          <p>{numero(atual.restantes)} sobrando</p>
          <p class="planos-sutil">Entra quando as deste bot acabam.</p>
        </div>
      ) : null}
      {atual && dono ? (
        <div class="planos-bloco">
          <h3>Ajustes</h3>
          <Interruptor
            ligado={usa}
            aoMudar={mudarUso}
            rotulo="Usa o plano da conta"
            desabilitado={acao.ocupado}
          />
          <p class="planos-sutil">
            {usa
              ? 'Gasta do plano da conta depois das mensagens dele.'
              : 'Fica só com as mensagens dele.'}
          </p>
          {aviso ? <p class="planos-aviso">{aviso}</p> : null}
          {acao.erro ? (
            <p class="planos-erro" role="alert">
              {acao.erro}
            </p>
          ) : null}
        </div>
      ) : null}
      <h3>Onde gastou este mês</h3>
      <ul class="planos-origens">
        {(uso.dados?.por_origem ?? []).map((o) => (
          <li key={o.origem}>
            <strong>{numero(figuraOrigem(o))}</strong> {o.rotulo}
          </li>
        ))}
      </ul>
    </section>
  );
}
