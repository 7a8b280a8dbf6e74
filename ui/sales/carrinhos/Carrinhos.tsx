import { useEffect, useState } from 'preact/hooks';
import { ehDono, invalidarConsulta, rodarComando, useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Carregando,
  Dialogo,
  Dobra,
  LinhaStatus,
  Pilula,
  Segmentos,
  baixarPlanilha,
  dinheiroCentavos,
  tempoRelativo,
  useAcao,
  type Acao,
} from '../../kit';
import { LIMITE_LINHAS, TEXTO_LIMITE_LINHAS } from '../busca';
import { consultaBloqueados } from '../clientes/consultas';
import { CaixaBusca, DialogoMotivo, Foto } from '../comum';
import { momento, PERIODO_PEDIDOS_MS } from '../pedidos/Pedidos';
import {
  acompanharReembolso,
  reembolsar,
  reembolsoNaFila,
  releituraLoja,
  TEXTO_REEMBOLSO_NA_FILA,
  type AlvoReembolso,
} from '../reembolso/guarda';
import {
  carrinhoReembolsavel,
  COLUNAS_CARRINHOS,
  filtrarCarrinhos,
  itensDoCarrinho,
  lerCarrinhosPedidos,
  linhaPlanilhaCarrinho,
  nomePlanilhaCarrinhos,
  numeroDoCarrinho,
  palavrasDoCarrinho,
  ultimosEventos,
  type CarrinhoPedido,
} from './carrinhos';
import { consultaCarrinhos, type EscolhaCarrinhos } from './consultas';

const ESCOLHAS = [
  { valor: 'ativos' as const, rotulo: 'Abertos' },
  { valor: 'todos' as const, rotulo: 'Todos' },
];

function alvoDe(assinatura: string, c: CarrinhoPedido): AlvoReembolso {
  return { assinatura, tipo: 'loja', numero: numeroDoCarrinho(c) };
}

export function Carrinhos({ assinatura, pagina }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const dono = ehDono(assinatura);
  const [escolha, setEscolha] = useState<EscolhaCarrinhos>('ativos');
  const lidos = useConsulta(consultaCarrinhos, [id, escolha], { intervalo: PERIODO_PEDIDOS_MS });
  const [busca, setBusca] = useState('');
  const [aberto, setAberto] = useState<string | null>(null);
  // One reason box for the refund and the block dialogs.
  const [motivo, setMotivo] = useState('');
  const acao = useAcao();

  const abertos = escolha === 'ativos';
  const todos = lidos.dados === undefined ? [] : lerCarrinhosPedidos(lidos.dados);
  const filtrados = filtrarCarrinhos(todos, abertos, busca);
  const mostrados = filtrados.slice(0, LIMITE_LINHAS);
  const selecionado = aberto ? (todos.find((c) => c.id === aberto) ?? null) : null;

  useEffect(() => {
    for (const c of todos)
      if (c.numero !== null)
        acompanharReembolso(alvoDe(id, c), c.status, carrinhoReembolsavel(c.status));
  });

  const vazio = busca.trim()
    ? `Nenhum carrinho com “${busca.trim()}”.`
    : abertos
      ? 'Nenhum carrinho aberto agora.'
      : 'Nenhum carrinho ainda.';

  return (
    <div class="pagina vendas-pagina">
      <Cabecalho
        titulo={pagina.nome}
        descricao="Cada pedido é um carrinho aberto no seu Discord. Clique num pra ver tudo dele."
      >
        <Segmentos
          opcoes={ESCOLHAS}
          valor={escolha}
          aoEscolher={setEscolha}
          rotulo="Quais carrinhos"
        />
        <button
          type="button"
          class="botao"
          disabled={filtrados.length === 0}
          onClick={() =>
            baixarPlanilha(
              nomePlanilhaCarrinhos(abertos),
              COLUNAS_CARRINHOS,
              filtrados.map(linhaPlanilhaCarrinho),
            )
          }
        >
          Baixar planilha
        </button>
      </Cabecalho>
      <div class="vendas-filtros">
        <CaixaBusca
          valor={busca}
          aoMudar={setBusca}
          dica="Pesquisar #número, produto ou @cliente"
        />
      </div>
      <LinhaStatus erro={acao.erro ?? lidos.erro} sucesso={acao.sucesso} />
      {lidos.dados === undefined ? (
        <Carregando texto="Abrindo os carrinhos…" />
      ) : mostrados.length === 0 ? (
        <p class="vendas-vazio">{vazio}</p>
      ) : (
        <table class="vendas-tabela">
          <thead>
            <tr>
              <th scope="col">Carrinho</th>
              <th scope="col">O quê</th>
              <th scope="col">Quem comprou</th>
              <th scope="col">Valor</th>
              <th scope="col">Situação</th>
              <th scope="col">Quando</th>
            </tr>
          </thead>
          <tbody>
            {mostrados.map((c) => {
              const st = palavrasDoCarrinho(c.status);
              return (
                <tr key={c.id} data-pedido={numeroDoCarrinho(c)}>
                  <td>
                    <button type="button" class="vendas-abrir" onClick={() => setAberto(c.id)}>
                      #{numeroDoCarrinho(c)}
                    </button>
                  </td>
                  <td>{itensDoCarrinho(c) || 'sem itens ainda'}</td>
                  <td>
                    {c.autorNome || '—'}
                    {c.assumidoPor && <span class="vendas-sub">com {c.assumidoPor}</span>}
                  </td>
                  <td>{c.valorCentavos === null ? '—' : dinheiroCentavos(c.valorCentavos)}</td>
                  <td>
                    <Pilula tom={st.tom ?? 'neutro'}>{st.rotulo}</Pilula>
                  </td>
                  <td title={momento(c.abertoEm)}>{tempoRelativo(c.abertoEm)}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
      {filtrados.length > LIMITE_LINHAS && <p class="vendas-nota">{TEXTO_LIMITE_LINHAS}</p>}
      {selecionado && (
        <DialogoCarrinho
          assinatura={id}
          carrinho={selecionado}
          dono={dono}
          acao={acao}
          motivo={motivo}
          setMotivo={setMotivo}
          aoFechar={() => setAberto(null)}
        />
      )}
    </div>
  );
}

function DialogoCarrinho({
  assinatura,
  carrinho: c,
  dono,
  acao,
  motivo,
  setMotivo,
  aoFechar,
}: {
  assinatura: string;
  carrinho: CarrinhoPedido;
  dono: boolean;
  acao: Acao;
  motivo: string;
  setMotivo: (v: string) => void;
  aoFechar: () => void;
}) {
  const [dialogo, setDialogo] = useState<'reembolso' | 'bloqueio' | null>(null);
  const st = palavrasDoCarrinho(c.status);
  const n = numeroDoCarrinho(c);
  const alvo = alvoDe(assinatura, c);
  const naFila = reembolsoNaFila(alvo);
  const podeReembolsar = dono && carrinhoReembolsavel(c.status) && c.numero !== null;

  const executar = async (fazer: () => Promise<unknown>, sucesso: string): Promise<boolean> => {
    try {
      return await acao.rodar(fazer, sucesso);
    } finally {
      setMotivo('');
    }
  };

  const bloquear = () =>
    executar(
      async () => {
        const corpo: Record<string, unknown> = { acao: 'bloquear_cliente', clienteId: c.autorId };
        if (c.autorNome) corpo.nome = c.autorNome;
        if (motivo.trim()) corpo.motivo = motivo.trim();
        try {
          await rodarComando(
            `/dashboard/${encodeURIComponent(assinatura)}/kora-store/comandos`,
            corpo,
          );
        } finally {
          invalidarConsulta(consultaBloqueados, assinatura, 'loja');
          await releituraLoja(assinatura);
        }
      },
      `${c.autorNome || 'Cliente'} bloqueado. Desbloqueia em Clientes.`,
    );

  return (
    <Dialogo titulo={`Carrinho #${n}`} aoFechar={aoFechar} classe="vendas-dialogo">
      <div class="vendas-quem">
        <Foto url={c.autorAvatarUrl} nome={c.autorNome} />
        <div>
          <strong>{c.autorNome || 'Cliente'}</strong>
          {c.autorId && <span class="vendas-sub">ID {c.autorId}</span>}
        </div>
      </div>
      {c.itens.length === 0 ? (
        <p class="vendas-nota">Nenhum item no carrinho ainda.</p>
      ) : (
        <ul class="vendas-itens">
          {c.itens.map((i, k) => (
            <li key={k}>
              <span>
                {i.quantidade}× {i.nome}
                {i.variacao && ` · ${i.variacao}`}
              </span>
              <span>{i.valorCentavos === null ? '' : dinheiroCentavos(i.valorCentavos)}</span>
            </li>
          ))}
        </ul>
      )}
      <dl class="vendas-dados">
        <dt>Valor</dt>
        <dd>{c.valorCentavos === null ? '—' : dinheiroCentavos(c.valorCentavos)}</dd>
        <dt>Situação</dt>
        <dd>
          <Pilula tom={st.tom ?? 'neutro'}>{st.rotulo}</Pilula>
        </dd>
        <dt>Aberto em</dt>
        <dd>{momento(c.abertoEm)}</dd>
        <dt>Mexeu por último</dt>
        <dd>{momento(c.atualizadoEm)}</dd>
        {c.canalNome && (
          <>
            <dt>Canal</dt>
            <dd>#{c.canalNome}</dd>
          </>
        )}
        {c.assumidoPor && (
          <>
            <dt>Atendido por</dt>
            <dd>{c.assumidoPor}</dd>
          </>
        )}
      </dl>
      <Dobra cabeca="O que aconteceu">
        <ul class="vendas-eventos">
          {ultimosEventos(c).map((e, k) => (
            <li key={k}>
              <span>
                {e.tipo.replaceAll('_', ' ')}
                {e.extra && ` · ${e.extra}`}
              </span>
              <span class="vendas-sub">{tempoRelativo(e.em)}</span>
            </li>
          ))}
        </ul>
      </Dobra>
      <div class="vendas-acoes">
        {podeReembolsar && (
          <span>
            <button
              type="button"
              class="botao botao-perigo"
              disabled={acao.ocupado || naFila}
              onClick={() => setDialogo('reembolso')}
            >
              Reembolsar
            </button>
            {naFila && <span class="vendas-nota">{TEXTO_REEMBOLSO_NA_FILA}</span>}
          </span>
        )}
        {c.autorId && (
          <button
            type="button"
            class="botao"
            disabled={acao.ocupado}
            onClick={() => setDialogo('bloqueio')}
          >
            Bloquear cliente
          </button>
        )}
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {dialogo === 'reembolso' && (
        <DialogoMotivo
          titulo={`Reembolsar #${n}`}
          texto={`${c.autorNome || 'O cliente'} recebe ${c.valorCentavos === null ? '—' : dinheiroCentavos(c.valorCentavos)} de volta pelo mesmo meio que pagou. Não dá pra desfazer. A Kora vai pedir o código do seu e-mail.`}
          rotuloConfirmar="Reembolsar"
          rotuloMotivo="Motivo (opcional, fica no histórico)"
          motivo={motivo}
          aoMudarMotivo={setMotivo}
          executar={() =>
            executar(() => reembolsar(alvo, motivo, c.status), `Carrinho #${n} reembolsado.`)
          }
          aoFechar={() => setDialogo(null)}
        />
      )}
      {dialogo === 'bloqueio' && (
        <DialogoMotivo
          titulo={`Bloquear ${c.autorNome || 'cliente'}`}
          texto="Ele não consegue abrir carrinho novo na sua loja. Dá pra desbloquear depois em Vendas › Clientes."
          rotuloConfirmar="Bloquear"
          rotuloMotivo="Motivo (opcional, fica no histórico)"
          motivo={motivo}
          aoMudarMotivo={setMotivo}
          executar={bloquear}
          aoFechar={() => setDialogo(null)}
        />
      )}
    </Dialogo>
  );
}
