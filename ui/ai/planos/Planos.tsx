/**
 * "Planos da Kora IA": the account view (open request, account plan, plan cards)
 * and a bot's view (message packages, its own plan), with the purchase forms they
 * lead to. Shown as a dialog from the chat or as the `planos-ia` page.
 */
import { useState } from 'preact/hooks';
import { consultaFeatures, listarAssinaturas } from '../../account';
import {
  api,
  consultaAssinaturas,
  ehDono,
  invalidarConsulta,
  listaDeAssinaturas,
  nomeDoBot,
  useConsulta,
  type RegistroAssinatura,
} from '../../core';
import { dinheiro, diaMes, numero, useAcao } from '../../kit';
import { botsDaIa } from '../chat/escopo';
import {
  consultaPedidosPlano,
  consultaPlanoConta,
  consultaUso,
  planosDoCatalogo,
} from './consultas';
import { CompraConta, CompraPacote, PlanoDoBot } from './Compras';
import { AceitarProposta, PedidoPersonalizado } from './Personalizado';
import {
  INCLUIDO,
  melhorValor,
  nomePlano,
  pedidoAberto,
  personalizado,
  subtitulo,
  type PedidoPlano,
  type PlanoConta,
  type PlanoIa,
} from './planos';
import './planos.css';

export type Vista =
  | { tipo: 'conta' }
  | { tipo: 'bot'; id: string }
  | { tipo: 'comprar-conta'; plano: string }
  | { tipo: 'pacote'; id: string }
  | { tipo: 'plano-bot'; id: string; plano: string }
  | { tipo: 'pedido' }
  | { tipo: 'proposta'; pedido: string };

export interface PropsPlanos {
  /** Bot whose view opens first; none opens the account view. */
  assinatura?: string | undefined;
  /** "Fechar" in a dialog, "Voltar" on the page. */
  rotuloFim: string;
  aoFim: () => void;
}

/** The bots the AI offers, for every view. */
export function useBotsIa(): RegistroAssinatura[] {
  const lidas = useConsulta(consultaAssinaturas, []);
  return botsDaIa(listarAssinaturas(listaDeAssinaturas(lidas.dados), Date.now()));
}

export function Planos({ assinatura, rotuloFim, aoFim }: PropsPlanos) {
  const [vista, setVista] = useState<Vista>(
    assinatura === undefined ? { tipo: 'conta' } : { tipo: 'bot', id: assinatura },
  );
  const bots = useBotsIa();
  const features = useConsulta(consultaFeatures, []);
  const conta = useConsulta(consultaPlanoConta, []);
  const pedidos = useConsulta(consultaPedidosPlano, []);
  const planos = planosDoCatalogo(features.dados);
  const fim = { rotulo: rotuloFim, acao: aoFim };
  const voltarConta = () => setVista({ tipo: 'conta' });

  switch (vista.tipo) {
    case 'comprar-conta':
      return (
        <CompraConta
          plano={vista.plano}
          planos={planos}
          conta={conta.dados ?? null}
          bots={bots}
          voltar={voltarConta}
          fim={fim}
        />
      );
    case 'pacote':
      return (
        <CompraPacote
          id={vista.id}
          bots={bots}
          voltar={() => setVista({ tipo: 'bot', id: vista.id })}
          fim={fim}
        />
      );
    case 'plano-bot':
      return (
        <PlanoDoBot
          id={vista.id}
          plano={vista.plano}
          planos={planos}
          bots={bots}
          voltar={() => setVista({ tipo: 'bot', id: vista.id })}
          fim={fim}
        />
      );
    case 'pedido':
      return <PedidoPersonalizado bots={bots} voltar={voltarConta} />;
    case 'proposta': {
      const p = (pedidos.dados ?? []).find((x) => x.id === vista.pedido) ?? null;
      return <AceitarProposta pedido={p} bots={bots} voltar={voltarConta} fim={fim} />;
    }
    case 'bot': {
      const bot = bots.find((b) => b.assinatura.id === vista.id) ?? null;
      if (bot) return <VistaBot bot={bot} planos={planos} irPara={setVista} />;
      break;
    }
    case 'conta':
      break;
  }
  return (
    <VistaConta
      planos={planos}
      erroCatalogo={features.erro}
      conta={conta.dados ?? null}
      pedidos={pedidos.dados ?? []}
      bots={bots}
      irPara={setVista}
    />
  );
}

function Erro({ texto }: { texto: string | null | undefined }) {
  return texto ? (
    <p class="planos-erro" role="alert">
      {texto}
    </p>
  ) : null;
}

interface PropsConta {
  planos: PlanoIa[];
  erroCatalogo: string | null;
  conta: PlanoConta | null;
  pedidos: PedidoPlano[];
  bots: RegistroAssinatura[];
  irPara: (v: Vista) => void;
}

function BlocoPedido({ pedido, irPara }: { pedido: PedidoPlano; irPara: (v: Vista) => void }) {
  const acao = useAcao();
  if (pedido.status === 'proposto' && pedido.proposta) {
    const p = pedido.proposta;
    return (
      <section class="planos-bloco" data-guia="ia.proposta">
        <h3>Proposta da Kora pra {pedido.loja}</h3>
        <p>
          <strong>{numero(p.mensagens)} mensagens por mês</strong> por{' '}
          <strong>{dinheiro(p.preco_brl)}/mês</strong>.
        </p>
        {p.observacao ? <p>{p.observacao}</p> : null}
        <p>Aceitando, o PIX do primeiro mês aparece aqui e o plano vale quando cair.</p>
        <div class="planos-botoes">
          <button
            type="button"
            class="botao botao-primario"
            onClick={() => irPara({ tipo: 'proposta', pedido: pedido.id })}
          >
            Aceitar e pagar
          </button>
          <button
            type="button"
            class="botao"
            disabled={acao.ocupado}
            onClick={() => void acao.rodar(() => recusar(pedido.id))}
          >
            Não quero
          </button>
        </div>
        <Erro texto={acao.erro} />
      </section>
    );
  }
  return (
    <section class="planos-bloco" data-guia="ia.pedido-aberto">
      <h3>Pedido de plano personalizado enviado · {pedido.loja}</h3>
      <p>A Kora está montando a proposta. Ela aparece aqui e no sininho.</p>
      <button
        type="button"
        class="botao-texto"
        disabled={acao.ocupado}
        onClick={() => void acao.rodar(() => recusar(pedido.id))}
      >
        cancelar pedido
      </button>
      <Erro texto={acao.erro} />
    </section>
  );
}

async function recusar(id: string): Promise<void> {
  await api('POST', `/dashboard/ia/planos/pedidos/${encodeURIComponent(id)}/recusar`);
  invalidarConsulta(consultaPedidosPlano);
}

function bulletsDe(p: PlanoIa): string[] {
  const n = numero(p.mensagens ?? 0);
  if (p.slug === INCLUIDO)
    return [
      `${n} mensagens por mês em cada bot`,
      'Já vem em todo bot, sem pagar nada',
      'Responde no app e no Discord',
    ];
  if (personalizado(p))
    return [
      `A partir de ${n} mensagens por mês`,
      'Preço combinado com a Kora',
      'A proposta chega aqui e no sininho',
    ];
  return [
    `${n} mensagens por mês pra conta`,
    'Vale na IA do app e nos bots que você escolher',
    'Paga no PIX e vale assim que cair',
  ];
}

function VistaConta({ planos, erroCatalogo, conta, pedidos, bots, irPara }: PropsConta) {
  const aberto = pedidoAberto(pedidos);
  const atual = conta?.atual ?? null;
  const melhor = melhorValor(planos);
  const usam = conta?.dozi.filter((d) => d.ligado).length ?? 0;
  return (
    <div class="planos" data-guia="ia.planos-conta">
      <header class="planos-topo">
        <h2 class="planos-titulo">Planos da Kora IA</h2>
        <p>Um plano pra conta toda: vale na IA do app e nos bots que você escolher.</p>
      </header>
      <Erro texto={erroCatalogo} />
      {aberto ? <BlocoPedido pedido={aberto} irPara={irPara} /> : null}
      {atual ? (
        <p class="planos-linha-conta" data-guia="ia.plano-da-conta">
          <strong>
            Plano {nomePlano({ slug: atual.plano, nome: atual.plano })} da conta ·{' '}
            {numero(atual.restantes)} de {numero(atual.limite)} mensagens
          </strong>{' '}
          Vale até {diaMes(atual.fim)}
          {conta?.proximo?.fim ? ` e já está renovado até ${diaMes(conta.proximo.fim)}` : ''}.
          {bots.length > 1 ? ` ${usam} de ${bots.length} bots usam.` : ''} Pra tirar um bot,
          desligue a IA nele ou use Config da IA › Plano e uso.
        </p>
      ) : null}
      <ul class="planos-cartoes">
        {planos.map((p) => {
          const nome = nomePlano(p);
          const eAtual = atual?.plano === p.slug;
          let botao: { texto: string; desativado: boolean; acao?: () => void };
          if (p.slug === INCLUIDO) botao = { texto: 'Já incluído', desativado: true };
          else if (personalizado(p))
            botao = aberto
              ? { texto: 'Pedido enviado', desativado: true }
              : {
                  texto: 'Pedir proposta',
                  desativado: !p.disponivel,
                  acao: () => irPara({ tipo: 'pedido' }),
                };
          else
            botao = {
              texto: eAtual ? `Renovar ${nome}` : `Assinar ${nome}`,
              desativado: !p.disponivel,
              acao: () => irPara({ tipo: 'comprar-conta', plano: p.slug }),
            };
          return (
            <li key={p.slug} class={eAtual ? 'planos-cartao atual' : 'planos-cartao'}>
              <h3>
                {nome}
                {eAtual ? <span class="selo">seu plano</span> : null}
                {melhor === p.slug ? <span class="selo selo-destaque">Melhor valor</span> : null}
              </h3>
              <p class="planos-sub">{subtitulo(p, planos)}</p>
              <p class="planos-preco">
                {p.slug === INCLUIDO ? (
                  'Grátis'
                ) : personalizado(p) || p.preco_mensal === null ? (
                  'Sob consulta'
                ) : (
                  <>
                    {dinheiro(p.preco_mensal)} <small>BRL / mês</small> <small>pra conta</small>
                  </>
                )}
              </p>
              <ul class="planos-bullets">
                {bulletsDe(p).map((b) => (
                  <li key={b}>{b}</li>
                ))}
              </ul>
              <button
                type="button"
                class="botao botao-primario"
                disabled={botao.desativado}
                onClick={botao.acao}
                data-guia={`ia.plano.${p.slug}`}
              >
                {botao.texto}
              </button>
            </li>
          );
        })}
      </ul>
      <p class="planos-rodape">
        Quer mensagens só pra um bot? Abra a Config da IA do bot › Plano e uso.
      </p>
    </div>
  );
}

function VistaBot({
  bot,
  planos,
  irPara,
}: {
  bot: RegistroAssinatura;
  planos: PlanoIa[];
  irPara: (v: Vista) => void;
}) {
  const id = bot.assinatura.id;
  const nome = nomeDoBot(bot);
  const uso = useConsulta(consultaUso, [id]);
  const dono = ehDono(bot);
  const motor = bot.bot?.motor_ia ?? INCLUIDO;
  return (
    <div class="planos" data-guia="ia.planos-bot">
      <header class="planos-topo">
        <h2 class="planos-titulo">Mais mensagens pra {nome}</h2>
        <p>Pacotes só deste bot. Não vencem: entram quando as do mês acabam.</p>
      </header>
      <Erro texto={uso.erro} />
      {uso.dados === undefined && !uso.erro ? (
        <p class="planos-sutil">Carregando os pacotes…</p>
      ) : null}
      <ul class="planos-cartoes">
        {(uso.dados?.recarga_opcoes ?? []).map((o) => (
          <li key={o.saldo_brl} class="planos-cartao">
            <h3>{numero(o.mensagens)} mensagens</h3>
            <p class="planos-sub">Só pra {nome}</p>
            <p class="planos-preco">
              {dinheiro(o.cobrado_brl)} <small>uma vez</small> <small>não vence</small>
            </p>
            <ul class="planos-bullets">
              <li>Entram quando as do mês acabam</li>
              <li>Ficam até usar</li>
              <li>Paga no PIX e vale na hora</li>
            </ul>
            {dono ? (
              <button
                type="button"
                class="botao botao-primario"
                data-guia="ia.pacote.comprar"
                onClick={() => irPara({ tipo: 'pacote', id })}
              >
                Comprar
              </button>
            ) : null}
          </li>
        ))}
      </ul>
      <p class="planos-rodape">
        Prefere não pagar por mensagem? Conecte uma chave sua em{' '}
        <strong>Config da IA › Uso e chaves</strong>: acabou, ela segue na chave.
      </p>
      {dono && motor !== INCLUIDO ? (
        <button
          type="button"
          class="botao-texto"
          onClick={() => irPara({ tipo: 'plano-bot', id, plano: INCLUIDO })}
        >
          Tirar o plano antigo deste bot
        </button>
      ) : null}
      {dono
        ? planos
            .filter((p) => p.slug !== INCLUIDO && !personalizado(p) && p.disponivel)
            .map((p) => (
              <button
                key={p.slug}
                type="button"
                class="botao-texto"
                data-guia={`ia.plano-bot.${p.slug}`}
                onClick={() => irPara({ tipo: 'plano-bot', id, plano: p.slug })}
              >
                Plano {nomePlano(p)} só pra este bot
              </button>
            ))
        : null}
      <button type="button" class="botao-texto" onClick={() => irPara({ tipo: 'conta' })}>
        Ver o plano da conta, que vale pra todos os bots
      </button>
    </div>
  );
}
