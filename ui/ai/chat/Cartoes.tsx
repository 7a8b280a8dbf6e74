/**
 * Data cards and charts of an answer. Every field is model output: shown as text,
 * pictures only from https addresses (else the initial).
 */
import { nomeDoBot, type Navegar, type RegistroAssinatura } from '../../core';
import { Grafico as GraficoKit } from '../../kit/Grafico';
import { dinheiro, numero } from '../../kit/formato';
import { baixarPlanilha } from '../../sales';
import {
  botDoCartao,
  contagem,
  fotoSegura,
  itensDe,
  numeroDe,
  paginaDoCartao,
  planilhaDoCartao,
  textoDe,
  tomDoStatus,
} from './cartoes';
import type { Cartao, Grafico } from './conversas';
import { TODOS, type Escopo } from './escopo';
import { formatarValor, pontosDoGrafico, tipoDoGrafico } from './graficos';

type Item = Record<string, unknown>;

export const SEM_VALOR = 'Sem valor pra desenhar.';

function Foto({ url, nome }: { url: unknown; nome: string }) {
  const segura = fotoSegura(url);
  if (segura !== null) return <img class="ia-foto" src={segura} alt="" />;
  return (
    <span class="ia-foto ia-foto-inicial" aria-hidden="true">
      {(Array.from(nome.trim())[0] ?? '?').toUpperCase()}
    </span>
  );
}

function PilulaStatus({ texto }: { texto: string }) {
  if (texto === '') return null;
  return <span class={`ia-pilula ia-pilula-${tomDoStatus(texto)}`}>{texto}</span>;
}

const reais = (v: unknown) => {
  const n = numeroDe(v);
  return n === null ? '' : dinheiro(n);
};

const juntar = (partes: readonly string[]) => partes.filter((p) => p !== '').join(' · ');

function LinhaPedido({ i }: { i: Item }) {
  const cliente = textoDe(i.cliente) || 'cliente';
  const robux = numeroDe(i.robux);
  const numeroPedido = textoDe(i.numero);
  return (
    <li class="ia-linha">
      <Foto url={i.foto} nome={cliente} />
      <div class="ia-linha-meio">
        <div class="ia-linha-titulo">
          {cliente}
          {numeroPedido !== '' && <span class="ia-sutil"> {numeroPedido}</span>}
        </div>
        <div class="ia-sutil">
          {juntar([
            robux === null ? '' : `${numero(robux)} Robux`,
            textoDe(i.itens),
            textoDe(i.quando),
          ])}
        </div>
      </div>
      <div class="ia-linha-fim">
        <span>{reais(i.valor_brl)}</span>
        <PilulaStatus texto={textoDe(i.situacao) || textoDe(i.status)} />
      </div>
    </li>
  );
}

function LinhaTicket({ i }: { i: Item }) {
  const autor = textoDe(i.autor) || 'cliente';
  const prioridade = textoDe(i.prioridade);
  const canal = textoDe(i.canal);
  const assumido = textoDe(i.assumido_por);
  return (
    <li class="ia-linha">
      <Foto url={i.foto} nome={autor} />
      <div class="ia-linha-meio">
        <div class="ia-linha-titulo">
          {autor}
          <span class="ia-sutil"> #{textoDe(i.numero)}</span>
        </div>
        <div class="ia-sutil">
          {juntar([
            canal === '' ? '' : `#${canal}`,
            assumido === '' ? '' : `com ${assumido}`,
            textoDe(i.quando),
          ])}
        </div>
      </div>
      <div class="ia-linha-fim">
        {prioridade !== '' && prioridade !== 'normal' && (
          <span class="ia-pilula ia-pilula-atencao">{prioridade}</span>
        )}
        <PilulaStatus texto={textoDe(i.status)} />
      </div>
    </li>
  );
}

function LinhaCliente({ i, n }: { i: Item; n: number }) {
  const nome = textoDe(i.nome) || 'cliente';
  const pedidos = numeroDe(i.pedidos);
  return (
    <li class="ia-linha">
      <span class="ia-posicao">{numeroDe(i.posicao) ?? n + 1}</span>
      <Foto url={i.foto} nome={nome} />
      <div class="ia-linha-meio">
        <div class="ia-linha-titulo">{nome}</div>
        <div class="ia-sutil">
          {juntar([pedidos === null ? '' : `${numero(pedidos)} pedidos`, textoDe(i.discord_id)])}
        </div>
      </div>
      <div class="ia-linha-fim">{reais(i.gasto_brl)}</div>
    </li>
  );
}

function FichaCliente({ c }: { c: Cartao }) {
  const nome = textoDe(c.nome) || 'cliente';
  const nick = textoDe(c.nick_roblox);
  const id = textoDe(c.discord_id);
  const pedidos = numeroDe(c.pedidos);
  const entregues = numeroDe(c.entregues);
  const ultimo = textoDe(c.ultimo_pedido);
  const cargo = textoDe(c.cargo);
  const gasto = reais(c.gasto_brl);
  return (
    <div class="ia-ficha">
      <Foto url={c.foto} nome={nome} />
      <div class="ia-linha-meio">
        <div class="ia-linha-titulo">{nome}</div>
        <div class="ia-sutil">
          {juntar([nick === '' ? '' : `Roblox: ${nick}`, id === '' ? '' : `ID ${id}`])}
        </div>
        <div class="ia-sutil">
          {juntar([
            gasto === '' ? '' : `${gasto} gastos`,
            pedidos === null
              ? ''
              : `${numero(pedidos)} pedidos${entregues === null ? '' : `, ${numero(entregues)} entregues`}`,
            ultimo === '' ? '' : `último ${ultimo}`,
          ])}
        </div>
        <div class="ia-pilulas">
          {cargo !== '' && <span class="ia-pilula ia-pilula-neutro">{cargo}</span>}
          {c.bloqueado === true && (
            <span
              class="ia-pilula ia-pilula-vermelho"
              title={textoDe(c.motivo_bloqueio) || undefined}
            >
              bloqueado
            </span>
          )}
        </div>
      </div>
    </div>
  );
}

function tituloPadrao(tipo: unknown, c: Cartao): string {
  switch (tipo) {
    case 'pedido':
      return `Pedido ${textoDe(c.numero)}`;
    case 'ticket':
      return `Ticket #${textoDe(c.numero)}`;
    case 'cliente':
      return '';
    default:
      return textoDe(c.titulo);
  }
}

interface PropsCartao {
  cartao: Cartao;
  escopo: Escopo;
  bots: readonly RegistroAssinatura[];
  navegar: Navegar;
}

export function CartaoDados({ cartao: c, escopo, bots, navegar }: PropsCartao) {
  const tipo = c.tipo;
  const bot = botDoCartao(c, escopo, bots);
  const loja = textoDe(c.loja);
  const titulo = tituloPadrao(tipo, c);
  const itens = itensDe(c);
  const planilha = planilhaDoCartao(c);
  let corpo;
  switch (tipo) {
    case 'cliente':
      corpo = <FichaCliente c={c} />;
      break;
    case 'pedido':
      corpo = (
        <ul class="ia-linhas">
          <LinhaPedido i={c} />
        </ul>
      );
      break;
    case 'ticket':
      corpo = (
        <ul class="ia-linhas">
          <LinhaTicket i={c} />
        </ul>
      );
      break;
    case 'pedidos':
    case 'tickets':
    case 'clientes':
      corpo = (
        <ul class="ia-linhas">
          {itens.map((i, n) =>
            tipo === 'pedidos' ? (
              <LinhaPedido key={n} i={i} />
            ) : tipo === 'tickets' ? (
              <LinhaTicket key={n} i={i} />
            ) : (
              <LinhaCliente key={n} i={i} n={n} />
            ),
          )}
        </ul>
      );
      break;
    default:
      return null;
  }
  const lista = tipo === 'pedidos' || tipo === 'tickets' || tipo === 'clientes';
  return (
    <section class="ia-cartao" data-tipo={String(tipo)}>
      <header class="ia-cartao-topo">
        <span class="ia-cartao-titulo">
          {titulo}
          {loja !== '' && <span class="ia-sutil"> · {loja}</span>}
        </span>
        {lista && <span class="ia-sutil">{contagem(itens.length, c.total)}</span>}
        {bot && (
          <button
            type="button"
            class="ia-link"
            onClick={() =>
              navegar({ tela: 'bot', id: bot.assinatura.id, abrir: paginaDoCartao(tipo, bot) })
            }
          >
            Abrir ↗
          </button>
        )}
      </header>
      {corpo}
      {planilha && (
        <button
          type="button"
          class="ia-link"
          onClick={() =>
            baixarPlanilha(`${String(tipo)}-kora-ia`, planilha.colunas, planilha.linhas)
          }
        >
          Baixar planilha
        </button>
      )}
    </section>
  );
}

interface PropsGrafico {
  grafico: Grafico;
  escopo: Escopo;
  bots: readonly RegistroAssinatura[];
  navegar: Navegar;
}

export function GraficoResposta({ grafico: g, escopo, bots, navegar }: PropsGrafico) {
  const pontos = pontosDoGrafico(g);
  const titulo = textoDe(g.titulo);
  const formato = typeof g.formato === 'string' ? g.formato : undefined;
  const bot = escopo === TODOS ? null : bots.find((b) => b.assinatura.id === escopo);
  return (
    <section class="ia-cartao ia-grafico">
      <header class="ia-cartao-topo">
        <span class="ia-cartao-titulo">{titulo}</span>
        {bot && (
          <button
            type="button"
            class="ia-link"
            onClick={() => navegar({ tela: 'bot', id: bot.assinatura.id, abrir: 'inicio' })}
          >
            Abrir na Visão geral
          </button>
        )}
      </header>
      {pontos.length === 0 ? (
        <p class="ia-sutil">{SEM_VALOR}</p>
      ) : (
        <GraficoKit
          valores={pontos.map((p) => p.valor)}
          rotulos={pontos.map((p) => p.rotulo)}
          modo={tipoDoGrafico(g)}
          formatar={(v) => formatarValor(v, formato)}
          rotulo={titulo || (bot ? nomeDoBot(bot) : 'Gráfico')}
          vazio={SEM_VALOR}
        />
      )}
    </section>
  );
}
