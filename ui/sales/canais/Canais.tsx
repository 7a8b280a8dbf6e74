/**
 * Page "Canais" of both selling bots: the log channels (compact row plus a
 * dialog) and, for the Robux bot, the space each order lives in.
 */
import { Hash } from 'lucide-preact';
import { useId, useState } from 'preact/hooks';
import {
  api,
  ErroApi,
  invalidarConsulta,
  lerConsulta,
  tiposDoBot,
  useConsulta,
  type PropsPagina,
} from '../../core';
import { SeletorCanal, useCanais } from '../../discord';
import { Cabecalho, Dialogo, LinhaStatus, Secao, useAcao } from '../../kit';
import {
  corpoEventos,
  escolherCanal,
  faltaPermissao,
  lerEventos,
  papelDe,
  resumoEventos,
  type AreaCanais,
  type Evento,
} from './canais';
import { consultaEventosLoja, consultaEventosRobux } from './consultas';
import { EspacoPedidos } from './EspacoPedidos';
import './canais.css';

const SEMPRE = { fresco: 0 };
export const TEXTO_EVENTOS_CONFLITO = 'Alguém salvou antes. Recarreguei — confira e salve de novo.';

async function salvarEventos(
  assinatura: string,
  area: AreaCanais,
  version: number,
  eventos: readonly Evento[],
): Promise<void> {
  const consulta = area === 'robux' ? consultaEventosRobux : consultaEventosLoja;
  const base = area === 'robux' ? 'kd' : 'kora-store';
  try {
    await api(
      'PUT',
      `/dashboard/${encodeURIComponent(assinatura)}/${base}/canais/eventos`,
      corpoEventos(version, eventos),
    );
  } catch (e) {
    if (e instanceof ErroApi && e.status === 409)
      throw new Error(TEXTO_EVENTOS_CONFLITO, { cause: e });
    throw e;
  } finally {
    invalidarConsulta(consulta, assinatura);
    await lerConsulta(consulta, assinatura).catch(() => undefined);
  }
}

function LinhaPapel({
  evento,
  area,
  aoMudar,
  assinatura,
}: {
  evento: Evento;
  area: AreaCanais;
  aoMudar: (e: Evento) => void;
  assinatura: string;
}) {
  const id = useId();
  const p = papelDe(area, evento.papel);
  return (
    <li class="canal-papel" data-guia={`papel-${evento.papel}`}>
      <Hash size={18} strokeWidth={1.8} aria-hidden="true" />
      <div class="canal-papel-textos">
        <label for={id} class="canal-papel-nome">
          {p.nome}
        </label>
        {p.descricao ? <span class="canal-papel-descricao">{p.descricao}</span> : null}
        {evento.permissoesFaltando.length > 0 ? (
          <span class="canal-papel-alerta">
            {`O bot não consegue escrever aí: falta ${evento.permissoesFaltando.join(', ')}.`}
          </span>
        ) : null}
      </div>
      <SeletorCanal
        id={id}
        assinatura={assinatura}
        rotulo={p.nome}
        valor={evento.canalId ?? ''}
        aoMudar={(v) => aoMudar(escolherCanal(evento, v === '' ? null : v))}
      />
    </li>
  );
}

function CanaisLogs({ assinatura, area }: { assinatura: string; area: AreaCanais }) {
  const r = useConsulta(
    area === 'robux' ? consultaEventosRobux : consultaEventosLoja,
    [assinatura],
    SEMPRE,
  );
  const lidos = r.dados === undefined ? null : lerEventos(r.dados);
  const [rascunho, setRascunho] = useState<Evento[] | null>(null);
  const acao = useAcao();
  const alerta = lidos !== null && faltaPermissao(lidos);
  // The bot's view of a channel holds only for the channel it was read for.
  const comPermissoes = (e: Evento): Evento => {
    const lido = lidos?.eventos.find((x) => x.papel === e.papel);
    return {
      ...e,
      permissoesFaltando: lido && lido.canalId === e.canalId ? lido.permissoesFaltando : [],
    };
  };

  const salvar = async () => {
    if (!lidos || !rascunho) return;
    const ok = await acao.rodar(
      () => salvarEventos(assinatura, area, lidos.version, rascunho),
      'Canais salvos. O bot aplica em alguns segundos.',
    );
    if (ok) setRascunho(null);
  };

  return (
    <Secao rotulo="Canais de logs">
      <div class="canais-linha" data-guia="canais-logs">
        <div class="canais-linha-textos">
          <span>{lidos ? resumoEventos(lidos) : 'Carregando…'}</span>
          <span class={alerta ? 'canais-alerta' : 'canais-detalhe'}>
            {alerta
              ? 'Tem canal onde o bot não consegue escrever — abra pra ver.'
              : 'Vendas, entregas, avaliações, alertas…'}
          </span>
        </div>
        <button
          type="button"
          class="botao-secundario"
          disabled={!lidos}
          onClick={() => {
            acao.limpar();
            setRascunho(lidos ? lidos.eventos : null);
          }}
        >
          Ver canais
        </button>
      </div>
      {rascunho === null ? <LinhaStatus erro={acao.erro ?? r.erro} sucesso={acao.sucesso} /> : null}
      {rascunho !== null ? (
        <Dialogo
          titulo="Canais de logs"
          classe="dialogo-largo"
          aoFechar={() => setRascunho(null)}
          rodape={
            <>
              <button type="button" class="botao-secundario" onClick={() => setRascunho(null)}>
                Cancelar
              </button>
              <button
                type="button"
                class="botao-primario"
                disabled={acao.ocupado}
                onClick={() => void salvar()}
              >
                {acao.ocupado ? 'Salvando…' : 'Salvar canais'}
              </button>
            </>
          }
        >
          <ul class="canais-papeis">
            {rascunho.map((e) => (
              <LinhaPapel
                key={e.papel}
                evento={e}
                area={area}
                assinatura={assinatura}
                aoMudar={(novo) =>
                  setRascunho(
                    (x) => x && x.map((y) => (y.papel === novo.papel ? comPermissoes(novo) : y)),
                  )
                }
              />
            ))}
          </ul>
          <LinhaStatus erro={acao.erro} sucesso={null} />
        </Dialogo>
      ) : null}
    </Secao>
  );
}

export function Canais(props: PropsPagina) {
  const a = props.assinatura.assinatura.id;
  const t = tiposDoBot(props.assinatura);
  const area: AreaCanais = t.market ? 'loja' : 'robux';
  useCanais(a);
  return (
    <div class="tela-canais" data-guia="tela-canais">
      <Cabecalho
        trilha={`${props.secao.nome} · ${props.nomeBot}`}
        titulo="Canais"
        icone={Hash}
        descricao={
          area === 'loja'
            ? 'Onde o bot avisa o que acontece na loja.'
            : 'Onde cada pedido acontece e onde o bot registra o que rola na loja.'
        }
      />
      {area === 'robux' ? <EspacoPedidos assinatura={a} /> : null}
      <CanaisLogs assinatura={a} area={area} />
    </div>
  );
}
