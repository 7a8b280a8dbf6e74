import { memo } from 'preact/compat';
import { useCallback, useEffect, useMemo, useState } from 'preact/hooks';
import { ehDono, rodarComando, useConsulta, type PropsPagina } from '../../core';
import {
  Abas,
  Cabecalho,
  Carregando,
  Dialogo,
  LinhaStatus,
  PainelAba,
  Pilula,
  baixarPlanilha,
  data,
  dinheiro,
  hora,
  tempoRelativo,
  useAcao,
  type Acao,
} from '../../kit';
import { comCerquilha, LIMITE_LINHAS, TEXTO_LIMITE_LINHAS } from '../busca';
import { CaixaBusca, DialogoMotivo, Foto, LinkFora } from '../comum';
import {
  acompanharReembolso,
  reembolsar,
  reembolsoNaFila,
  releituraRobux,
  TEXTO_REEMBOLSO_NA_FILA,
  type AlvoReembolso,
} from '../reembolso/guarda';
import { consultaPedidosGamepass, consultaPedidosRobux } from './consultas';
import {
  ABAS,
  acoesDoPedido,
  COLUNAS_PEDIDOS,
  filtrarPedidos,
  lerPedidos,
  linhaPlanilhaPedido,
  naAba,
  NOME_PLANILHA_PEDIDOS,
  reembolsavel,
  TIPOS,
  tipoDoPedido,
  type AbaPedidos,
  type AcaoPedido,
  type Pedido,
} from './pedidos';
import { palavrasDoStatus } from './status';

/** Both order lists are read again every 20 s while the page is open. */
export const PERIODO_PEDIDOS_MS = 20_000;

/** "dd/mm/yyyy às hh:mm · há 3 h", or "—". */
export function momento(valor: string | null): string {
  if (!valor || !data(valor)) return '—';
  return `${data(valor)} às ${hora(valor)} · ${tempoRelativo(valor)}`;
}

function alvoDe(assinatura: string, p: Pedido): AlvoReembolso {
  return { assinatura, tipo: 'robux', numero: p.numero };
}

export function Pedidos({ assinatura, pagina }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const dono = ehDono(assinatura);
  const robux = useConsulta(consultaPedidosRobux, [id], { intervalo: PERIODO_PEDIDOS_MS });
  const gp = useConsulta(consultaPedidosGamepass, [id], { intervalo: PERIODO_PEDIDOS_MS });
  const [aba, setAba] = useState<AbaPedidos>('todos');
  const [busca, setBusca] = useState('');
  const [aberto, setAberto] = useState<{ lista: string; numero: string } | null>(null);
  const acao = useAcao();
  const abrir = useCallback((p: Pedido) => setAberto({ lista: p.lista, numero: p.numero }), []);

  const carregado = robux.dados !== undefined && gp.dados !== undefined;
  // Merged once per read, not per keystroke: the search compares against the same
  // order objects (and their normalised fields) until the lists are read again.
  const todos = useMemo(
    () => (carregado ? lerPedidos(robux.dados, gp.dados) : []),
    [carregado, robux.dados, gp.dados],
  );
  const filtrados = useMemo(() => filtrarPedidos(todos, aba, busca), [todos, aba, busca]);
  const mostrados = filtrados.slice(0, LIMITE_LINHAS);
  const selecionado = aberto
    ? (todos.find((p) => p.lista === aberto.lista && p.numero === aberto.numero) ?? null)
    : null;

  // The guard learns each order's status as the lists refresh.
  useEffect(() => {
    for (const p of todos) acompanharReembolso(alvoDe(id, p), p.status, reembolsavel(p.status));
  }, [id, todos]);

  const contagens = useMemo(
    () => new Map(ABAS.map((a) => [a.id, todos.filter((p) => naAba(p, a.id)).length])),
    [todos],
  );
  const vazio = busca.trim()
    ? `Nenhum pedido com “${busca.trim()}”.`
    : aba === 'todos'
      ? 'Nenhum pedido aqui ainda.'
      : 'Nenhum pedido nessa situação.';

  return (
    <div class="pagina vendas-pagina">
      <Cabecalho
        titulo={pagina.nome}
        descricao="Toda compra de Robux e Game Pass. Clique num pedido pra ver tudo dele."
      >
        <button
          type="button"
          class="botao"
          disabled={filtrados.length === 0}
          onClick={() =>
            baixarPlanilha(
              NOME_PLANILHA_PEDIDOS,
              COLUNAS_PEDIDOS,
              filtrados.map(linhaPlanilhaPedido),
            )
          }
        >
          Baixar planilha
        </button>
      </Cabecalho>
      <div class="vendas-filtros">
        <Abas
          abas={ABAS.map((a) => ({
            id: a.id,
            rotulo:
              a.id === 'todos' || !carregado ? a.rotulo : `${a.rotulo} ${contagens.get(a.id) ?? 0}`,
          }))}
          atual={aba}
          aoEscolher={setAba}
          rotulo="Situação dos pedidos"
          base="pedidos"
        />
        <CaixaBusca
          valor={busca}
          aoMudar={setBusca}
          dica="Pesquisar #número, produto (ex.: 1000 Robux) ou @cliente"
        />
      </div>
      <LinhaStatus erro={acao.erro ?? robux.erro ?? gp.erro} sucesso={acao.sucesso} />
      <PainelAba base="pedidos" id={aba}>
        {!carregado ? (
          <Carregando texto="Abrindo os pedidos…" />
        ) : mostrados.length === 0 ? (
          <p class="vendas-vazio">{vazio}</p>
        ) : (
          <TabelaPedidos pedidos={mostrados} abrir={abrir} />
        )}
        {filtrados.length > LIMITE_LINHAS && <p class="vendas-nota">{TEXTO_LIMITE_LINHAS}</p>}
      </PainelAba>
      {selecionado && (
        <DialogoPedido
          assinatura={id}
          pedido={selecionado}
          dono={dono}
          acao={acao}
          aoFechar={() => setAberto(null)}
        />
      )}
    </div>
  );
}

// A row re-renders only when its order changed (each read gives new objects), so a
// search keystroke only adds and removes rows.
const LinhaPedido = memo(function LinhaPedido({
  p,
  abrir,
}: {
  p: Pedido;
  abrir: (p: Pedido) => void;
}) {
  const st = palavrasDoStatus(p.status);
  return (
    <tr data-pedido={p.numero}>
      <td>
        <button type="button" class="vendas-abrir" onClick={() => abrir(p)}>
          {comCerquilha(p.numero)}
        </button>
      </td>
      <td>
        {p.oQue} <span class="vendas-etiqueta">{TIPOS[tipoDoPedido(p)].etiqueta}</span>
      </td>
      <td>
        {p.cliente || '—'}
        {p.nick && <span class="vendas-sub">Roblox: {p.nick}</span>}
      </td>
      <td>{p.valor === null ? '—' : dinheiro(p.valor)}</td>
      <td>
        <Pilula tom={st.tom ?? 'neutro'}>{st.rotulo}</Pilula>
      </td>
      <td title={momento(p.quando)}>{tempoRelativo(p.quando)}</td>
    </tr>
  );
});

function TabelaPedidos({ pedidos, abrir }: { pedidos: Pedido[]; abrir: (p: Pedido) => void }) {
  return (
    <table class="vendas-tabela">
      <thead>
        <tr>
          <th scope="col">Pedido</th>
          <th scope="col">O quê</th>
          <th scope="col">Quem comprou</th>
          <th scope="col">Valor</th>
          <th scope="col">Situação</th>
          <th scope="col">Quando</th>
        </tr>
      </thead>
      <tbody>
        {pedidos.map((p) => (
          <LinhaPedido key={`${p.lista}:${p.numero}`} p={p} abrir={abrir} />
        ))}
      </tbody>
    </table>
  );
}

function DialogoPedido({
  assinatura,
  pedido: p,
  dono,
  acao,
  aoFechar,
}: {
  assinatura: string;
  pedido: Pedido;
  dono: boolean;
  acao: Acao;
  aoFechar: () => void;
}) {
  const [confirmando, setConfirmando] = useState(false);
  const [reembolso, setReembolso] = useState(false);
  const [motivo, setMotivo] = useState('');
  const acoes = acoesDoPedido(p, dono);
  const st = palavrasDoStatus(p.status);
  const tipo = TIPOS[tipoDoPedido(p)];
  const alvo = alvoDe(assinatura, p);
  const naFila = reembolsoNaFila(alvo);

  const rodar = (a: AcaoPedido) =>
    acao.rodar(async () => {
      try {
        await rodarComando(`/dashboard/${encodeURIComponent(assinatura)}/kd/comandos`, {
          acao: a.comando,
          numero: p.numero,
        });
      } finally {
        await releituraRobux(assinatura);
      }
    }, a.sucesso);

  const comprador = p.cliente || p.nick || 'O cliente';
  return (
    <Dialogo
      titulo={`Pedido ${comCerquilha(p.numero)}`}
      aoFechar={aoFechar}
      classe="vendas-dialogo"
    >
      <div class="vendas-quem">
        <Foto url={p.avatarUrl} nome={p.nick || p.cliente} />
        <div>
          <strong>{p.nick || '—'}</strong>
          <span class="vendas-sub">
            {p.cliente}
            {p.clienteId && ` · ID ${p.clienteId}`}
          </span>
        </div>
        <span class="vendas-etiqueta">{tipo.etiqueta}</span>
      </div>
      <dl class="vendas-dados">
        <dt>O quê</dt>
        <dd>{p.oQue || '—'}</dd>
        <dt>Valor</dt>
        <dd>{p.valor === null ? '—' : dinheiro(p.valor)}</dd>
        <dt>Tipo</dt>
        <dd>{tipo.nome}</dd>
        <dt>Situação</dt>
        <dd>
          <Pilula tom={st.tom ?? 'neutro'}>{st.rotulo}</Pilula>
        </dd>
        <dt>Pedido em</dt>
        <dd>{momento(p.quando)}</dd>
        <dt>Entregue em</dt>
        <dd>{momento(p.entregueEm)}</dd>
      </dl>
      <div class="vendas-acoes">
        <LinkFora url={p.perfilUrl}>Perfil no Roblox ↗</LinkFora>
        <LinkFora url={p.passUrl}>Game Pass do cliente ↗</LinkFora>
      </div>
      <div class="vendas-acoes">
        {acoes.length === 0 && <p class="vendas-nota">Nada pra fazer nesse pedido agora.</p>}
        {acoes.map((a) => {
          if (a.id === 'entreguei' && confirmando)
            return (
              <span key={a.id} class="vendas-confirmar">
                <button
                  type="button"
                  class="botao botao-primario"
                  disabled={acao.ocupado}
                  onClick={() => {
                    setConfirmando(false);
                    void rodar(a);
                  }}
                >
                  Sim, já entreguei
                </button>
                <button type="button" class="botao" onClick={() => setConfirmando(false)}>
                  Cancelar
                </button>
              </span>
            );
          if (a.id === 'reembolsar')
            return (
              <span key={a.id}>
                <button
                  type="button"
                  class="botao botao-perigo"
                  disabled={acao.ocupado || naFila}
                  onClick={() => setReembolso(true)}
                >
                  {a.rotulo}
                </button>
                {naFila && <span class="vendas-nota">{TEXTO_REEMBOLSO_NA_FILA}</span>}
              </span>
            );
          return (
            <button
              key={a.id}
              type="button"
              class="botao"
              disabled={acao.ocupado}
              onClick={() => (a.id === 'entreguei' ? setConfirmando(true) : void rodar(a))}
            >
              {a.rotulo}
            </button>
          );
        })}
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {reembolso && (
        <DialogoMotivo
          titulo={`Reembolsar ${comCerquilha(p.numero)}`}
          texto={`${comprador} recebe ${p.valor === null ? '—' : dinheiro(p.valor)} de volta pelo mesmo meio que pagou. Não dá pra desfazer. A Kora vai pedir o código do seu e-mail.`}
          rotuloConfirmar="Reembolsar"
          rotuloMotivo="Motivo (opcional, fica no histórico)"
          motivo={motivo}
          aoMudarMotivo={setMotivo}
          executar={async () => {
            try {
              return await acao.rodar(
                () => reembolsar(alvo, motivo, p.status),
                `Pedido ${comCerquilha(p.numero)} reembolsado.`,
              );
            } finally {
              setMotivo('');
            }
          }}
          aoFechar={() => setReembolso(false)}
        />
      )}
    </Dialogo>
  );
}
