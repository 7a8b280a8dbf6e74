import { useEffect, useId, useState } from 'preact/hooks';
import { rodarComando, useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Carregando,
  Dialogo,
  LinhaStatus,
  Pilula,
  Secao,
  Segmentos,
  data,
  dinheiro,
  mensagemDeErro,
  useAcao,
  type Acao,
} from '../../kit';
import { baseDoBot, botDeVendas, type BotVendas } from '../base';
import { comCerquilha } from '../busca';
import { palavrasDoCarrinho } from '../carrinhos/carrinhos';
import { CaixaBusca, CaixaMotivo, Foto } from '../comum';
import { palavrasDoStatus } from '../pedidos/status';
import {
  contagemPedidos,
  corpoBloqueio,
  corpoDesbloqueio,
  detalheDoCliente,
  DURACOES,
  filtrarClientes,
  idBloqueavel,
  lerBloqueados,
  lerCliente,
  lerClientes,
  nomeDoCliente,
  textoBloqueado,
  type Bloqueado,
  type Cliente,
  type PedidoCliente,
} from './clientes';
import { buscarCliente, consultaBloqueados, consultaClientesRecentes } from './consultas';

/** Search answers show up to 6 orders; the customer dialog's history up to 8. */
const PEDIDOS_RESULTADO = 6;
const PEDIDOS_HISTORICO = 8;

type Busca =
  | { estado: 'ocioso' }
  | { estado: 'buscando' }
  | { estado: 'achou'; cliente: Cliente | null }
  | { estado: 'falhou'; erro: string };

function PedidosDoCliente({ pedidos, bot }: { pedidos: PedidoCliente[]; bot: BotVendas }) {
  return (
    <ul class="vendas-lista">
      {pedidos.map((p, i) => {
        const st = bot === 'robux' ? palavrasDoStatus(p.status) : palavrasDoCarrinho(p.status);
        return (
          <li key={i}>
            <span>
              {comCerquilha(p.numero)} · {p.resumo}
            </span>
            <Pilula tom={st.tom ?? 'neutro'}>{st.rotulo}</Pilula>
          </li>
        );
      })}
    </ul>
  );
}

function LinhaCliente({
  cliente: c,
  bloqueado,
  abrir,
}: {
  cliente: Cliente;
  bloqueado: boolean;
  abrir: () => void;
}) {
  const nome = nomeDoCliente(c);
  return (
    <li class="vendas-cliente">
      <button type="button" class="vendas-linha-botao" onClick={abrir}>
        <Foto url={c.avatarUrl} nome={nome} />
        <span class="vendas-cliente-nome">
          <strong>{nome}</strong> {c.cargoAtual && <Pilula tom="ok">{c.cargoAtual}</Pilula>}
          {bloqueado && <Pilula tom="alerta">bloqueado</Pilula>}
          <span class="vendas-sub">{detalheDoCliente(c)}</span>
        </span>
        <span class="vendas-cliente-total">
          {c.totalGasto === null ? '—' : dinheiro(c.totalGasto)}
          <span class="vendas-sub">{contagemPedidos(c.pedidos ?? 0)}</span>
        </span>
      </button>
    </li>
  );
}

export function Clientes({ assinatura, pagina }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const bot = botDeVendas(assinatura);
  const base = baseDoBot(id, bot);
  const recentes = useConsulta(consultaClientesRecentes, [id, bot]);
  const bloq = useConsulta(consultaBloqueados, [id, bot]);
  const [texto, setTexto] = useState('');
  const [busca, setBusca] = useState<Busca>({ estado: 'ocioso' });
  const [aberto, setAberto] = useState<Cliente | null>(null);
  const [bloqueando, setBloqueando] = useState<
    { id: string; nome: string | null } | 'por-id' | null
  >(null);
  const acao = useAcao();

  const lista = recentes.dados === undefined ? undefined : lerClientes(recentes.dados);
  const bloqueados = bloq.dados === undefined ? undefined : lerBloqueados(bloq.dados);
  const estaBloqueado = (discordId: string) =>
    bloqueados?.some((b) => b.discordId === discordId) ?? false;
  const filtrados = lista ? filtrarClientes(lista, texto) : [];

  const procurar = async () => {
    const q = texto.trim();
    if (!q) return;
    setBusca({ estado: 'buscando' });
    try {
      setBusca({ estado: 'achou', cliente: lerCliente(await buscarCliente(id, bot, q)) });
    } catch (e) {
      setBusca({ estado: 'falhou', erro: mensagemDeErro(e) });
    }
  };

  const desbloquear = (clienteId: string, nome: string | null) =>
    acao.rodar(async () => {
      try {
        await rodarComando(`${base}/comandos`, corpoDesbloqueio(clienteId, nome));
      } finally {
        await bloq.recarregar();
      }
    }, 'Cliente desbloqueado.');

  return (
    <div class="pagina vendas-pagina">
      <Cabecalho
        titulo={pagina.nome}
        descricao="Quem compra de você — histórico, bloqueios e reembolsos."
      />
      <div class="vendas-filtros">
        <CaixaBusca
          valor={texto}
          aoMudar={setTexto}
          dica="Pesquisar @ ou nome do cliente (Enter procura em todos)"
          aoEnter={() => void procurar()}
        />
        <button type="button" class="botao" onClick={() => void procurar()}>
          Buscar
        </button>
      </div>
      <LinhaStatus erro={acao.erro ?? recentes.erro ?? bloq.erro} sucesso={acao.sucesso} />
      {busca.estado === 'buscando' && <Carregando />}
      {busca.estado === 'falhou' && <LinhaStatus erro={busca.erro} />}
      {busca.estado === 'achou' &&
        (busca.cliente === null ? (
          <p class="vendas-vazio">Ninguém com esse nome ou ID comprou aqui.</p>
        ) : (
          <Secao rotulo="Resultado">
            <ul class="vendas-lista">
              <LinhaCliente
                cliente={busca.cliente}
                bloqueado={estaBloqueado(busca.cliente.discordId)}
                abrir={() => busca.cliente && setAberto(busca.cliente)}
              />
            </ul>
            <PedidosDoCliente
              pedidos={busca.cliente.ultimosPedidos.slice(0, PEDIDOS_RESULTADO)}
              bot={bot}
            />
          </Secao>
        ))}
      <Secao rotulo="Compraram recentemente">
        {lista === undefined ? (
          <Carregando />
        ) : lista.length === 0 ? (
          <p class="vendas-vazio">Ninguém comprou ainda.</p>
        ) : filtrados.length === 0 ? (
          <p class="vendas-vazio">
            Ninguém da lista com “{texto.trim()}”. Aperte Enter pra procurar em todos.
          </p>
        ) : (
          <ul class="vendas-lista">
            {filtrados.map((c) => (
              <LinhaCliente
                key={c.discordId}
                cliente={c}
                bloqueado={estaBloqueado(c.discordId)}
                abrir={() => setAberto(c)}
              />
            ))}
          </ul>
        )}
      </Secao>
      <Secao rotulo="Bloqueados">
        {bloqueados === undefined ? (
          <Carregando />
        ) : bloqueados.length === 0 ? (
          <p class="vendas-vazio">Ninguém bloqueado.</p>
        ) : (
          <ul class="vendas-lista">
            {bloqueados.map((b) => (
              <LinhaBloqueado
                key={b.discordId}
                bloqueado={b}
                acao={acao}
                desbloquear={() => void desbloquear(b.discordId, b.nome)}
              />
            ))}
          </ul>
        )}
        <button type="button" class="botao" onClick={() => setBloqueando('por-id')}>
          Bloquear por ID
        </button>
      </Secao>
      {aberto && (
        <DialogoCliente
          assinatura={id}
          bot={bot}
          cliente={aberto}
          bloqueado={estaBloqueado(aberto.discordId)}
          acao={acao}
          desbloquear={() => void desbloquear(aberto.discordId, nomeDoCliente(aberto))}
          bloquear={() =>
            setBloqueando({ id: aberto.discordId, nome: aberto.discord ?? aberto.nickRoblox })
          }
          aoFechar={() => setAberto(null)}
        />
      )}
      {bloqueando && (
        <DialogoBloqueio
          cliente={bloqueando === 'por-id' ? null : bloqueando}
          acao={acao}
          comandos={`${base}/comandos`}
          depois={() => bloq.recarregar()}
          aoFechar={() => setBloqueando(null)}
        />
      )}
    </div>
  );
}

function LinhaBloqueado({
  bloqueado: b,
  acao,
  desbloquear,
}: {
  bloqueado: Bloqueado;
  acao: Acao;
  desbloquear: () => void;
}) {
  const nome = b.nome ?? b.discordId;
  return (
    <li>
      <span class="vendas-quem">
        <Foto url={b.avatarUrl} nome={nome} />
        <span>
          <strong>{nome}</strong>
          <span class="vendas-sub">
            {b.motivo ?? 'sem motivo'} · {b.expiraEm ? `até ${data(b.expiraEm)}` : 'pra sempre'}
          </span>
        </span>
      </span>
      <button type="button" class="botao" disabled={acao.ocupado} onClick={desbloquear}>
        Desbloquear
      </button>
    </li>
  );
}

function DialogoCliente({
  assinatura,
  bot,
  cliente: c,
  bloqueado,
  acao,
  desbloquear,
  bloquear,
  aoFechar,
}: {
  assinatura: string;
  bot: BotVendas;
  cliente: Cliente;
  bloqueado: boolean;
  acao: Acao;
  desbloquear: () => void;
  bloquear: () => void;
  aoFechar: () => void;
}) {
  const [historico, setHistorico] = useState<PedidoCliente[] | null | 'erro'>(null);
  useEffect(() => {
    let vivo = true;
    buscarCliente(assinatura, bot, c.discordId).then(
      (v) => vivo && setHistorico(lerCliente(v)?.ultimosPedidos ?? []),
      () => vivo && setHistorico('erro'),
    );
    return () => {
      vivo = false;
    };
  }, [assinatura, bot, c.discordId]);
  const nome = nomeDoCliente(c);
  const detalhe = [c.nickRoblox && `Roblox: ${c.nickRoblox}`, `ID ${c.discordId}`]
    .filter(Boolean)
    .join(' · ');
  return (
    <Dialogo titulo={nome} aoFechar={aoFechar} classe="vendas-dialogo">
      <div class="vendas-quem">
        <Foto url={c.avatarUrl} nome={nome} />
        <div>
          <strong>{nome}</strong>
          <span class="vendas-sub">{detalhe}</span>
        </div>
        <span>
          {c.totalGasto === null ? '—' : dinheiro(c.totalGasto)}
          <span class="vendas-sub">{contagemPedidos(c.pedidos ?? 0)}</span>
        </span>
      </div>
      {historico === null ? (
        <Carregando texto="Abrindo o histórico…" />
      ) : historico === 'erro' || historico.length === 0 ? (
        <p class="vendas-vazio">Sem pedidos pra mostrar.</p>
      ) : (
        <PedidosDoCliente pedidos={historico.slice(0, PEDIDOS_HISTORICO)} bot={bot} />
      )}
      <div class="vendas-acoes">
        {bloqueado ? (
          <button type="button" class="botao" disabled={acao.ocupado} onClick={desbloquear}>
            Desbloquear
          </button>
        ) : (
          <button
            type="button"
            class="botao botao-perigo"
            disabled={acao.ocupado}
            onClick={bloquear}
          >
            Bloquear
          </button>
        )}
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </Dialogo>
  );
}

function DialogoBloqueio({
  cliente,
  acao,
  comandos,
  depois,
  aoFechar,
}: {
  cliente: { id: string; nome: string | null } | null;
  acao: Acao;
  comandos: string;
  depois: () => Promise<void>;
  aoFechar: () => void;
}) {
  const idCampo = useId();
  const [digitado, setDigitado] = useState('');
  const [motivo, setMotivo] = useState('');
  const [dias, setDias] = useState<string>('0');
  const alvo = cliente?.id ?? digitado;
  const bloquear = async () => {
    const n = Number(dias);
    const deu = await acao.rodar(async () => {
      try {
        await rodarComando(comandos, corpoBloqueio(alvo, cliente?.nome ?? null, motivo, n));
      } finally {
        setMotivo('');
        setDias('0');
        await depois();
      }
    }, textoBloqueado(n));
    if (deu) aoFechar();
  };
  return (
    <Dialogo
      titulo="Bloquear cliente"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar} disabled={acao.ocupado}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-perigo"
            disabled={acao.ocupado || !idBloqueavel(alvo)}
            onClick={() => void bloquear()}
          >
            Bloquear
          </button>
        </>
      }
    >
      <p>Bloqueado não abre carrinho nem compra pelo bot.</p>
      {cliente === null && (
        <div class="vendas-motivo">
          <label for={idCampo}>ID do Discord (17 a 20 números)</label>
          <input
            id={idCampo}
            type="text"
            inputMode="numeric"
            maxLength={20}
            value={digitado}
            onInput={(e) => setDigitado(e.currentTarget.value.replace(/\D/g, ''))}
          />
        </div>
      )}
      <CaixaMotivo valor={motivo} aoMudar={setMotivo} rotulo="Motivo (opcional)" />
      <Segmentos
        opcoes={DURACOES.map((d) => ({ valor: d.valor, rotulo: d.rotulo }))}
        valor={dias}
        aoEscolher={setDias}
        rotulo="Por quanto tempo"
      />
      <LinhaStatus erro={acao.erro} />
    </Dialogo>
  );
}
