import { useId, useState } from 'preact/hooks';
import { api, ErroApi, useConsulta, type PropsPagina } from '../../core';
import {
  Abas,
  Cabecalho,
  Carregando,
  Dialogo,
  FalhaCarregar,
  LinhaStatus,
  PainelAba,
  Pilula,
  membros,
  tempoRelativo,
  texto,
  useAcao,
  type Aba,
} from '../../kit';
import {
  caminhoAssinatura,
  consultaPaineisTicket,
  consultaPaineisTodos,
  consultaTickets,
} from './consultas';
import {
  buscarTickets,
  daAba,
  estrelas,
  limparValorPix,
  PRIORIDADES,
  rotuloEvento,
  soDePaineisTicket,
  soDigitos,
  STATUS_TICKET,
  transferenciaValida,
  valorPixValido,
  type AbaTickets,
  type Ticket,
} from './regras';
import './tickets.css';

const nomeCanal = (t: Ticket) => `#${t.canal ?? `ticket-${t.numero ?? ''}`}`;
const httpsOuNada = (url: string | null) => (url?.startsWith('https://') ? url : null);

function Avatar({ url, nome }: { url: string | null; nome: string | null }) {
  const seguro = httpsOuNada(url);
  return seguro ? (
    <img class="tk-avatar" src={seguro} alt="" />
  ) : (
    <span class="tk-avatar" aria-hidden="true">
      {nome ? [...nome][0]?.toUpperCase() : '?'}
    </span>
  );
}

function Estrelas({ n }: { n: number }) {
  return (
    <span class="tk-estrelas" title={`Nota ${n} de 5`} aria-label={`Nota ${n} de 5`} role="img">
      {estrelas(n)}
    </span>
  );
}

/** The live ticket list: search, tabs with counts, one row per ticket, its dialog. */
export function Tickets({ assinatura: registro }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const tickets = useConsulta(consultaTickets, [assinatura]);
  const paineisTicket = useConsulta(consultaPaineisTicket, [assinatura]);
  const todos = useConsulta(consultaPaineisTodos, [assinatura]);
  const [busca, setBusca] = useState('');
  const [aba, setAba] = useState<AbaTickets>('abertos');
  const [aberto, setAberto] = useState<string | null>(null);
  const base = useId();

  const ids = paineisTicket.dados ? paineisTicket.dados.map((p) => texto(p.id) ?? '') : null;
  const nomes = new Map<string, string>();
  for (const p of Array.isArray(todos.dados) ? todos.dados : []) {
    const m = membros(p);
    const id = texto(m.id);
    if (id) nomes.set(id, texto(m.nome) ?? 'painel');
  }
  const nomePainel = (t: Ticket) => (t.painelId ? nomes.get(t.painelId) : undefined) ?? 'painel';

  const meus = soDePaineisTicket(tickets.dados ?? [], ids);
  const achados = buscarTickets(meus, busca);
  const abas: Aba<AbaTickets>[] = (
    [
      ['abertos', 'Abertos'],
      ['fechados', 'Fechados'],
      ['todos', 'Todos'],
    ] as const
  ).map(([id, nome]) => ({ id, rotulo: `${nome} ${daAba(achados, id).length}` }));
  const visiveis = daAba(achados, aba);
  const ticketAberto = aberto ? meus.find((t) => t.id === aberto) : undefined;

  return (
    <div class="pagina tk-pagina">
      <Cabecalho
        titulo="Tickets"
        descricao="Quem está esperando atendimento e o que já foi resolvido. Clique num ticket pra agir nele."
      />
      <input
        type="search"
        class="campo tk-busca"
        placeholder="Pesquisar por nome, canal ou ID"
        aria-label="Pesquisar por nome, canal ou ID"
        value={busca}
        onInput={(e) => setBusca(e.currentTarget.value)}
      />
      <Abas abas={abas} atual={aba} aoEscolher={setAba} rotulo="Tickets" base={base} />
      <PainelAba base={base} id={aba}>
        {tickets.dados === undefined ? (
          tickets.erro ? (
            <FalhaCarregar detalhe={tickets.erro} aoTentar={() => void tickets.recarregar()} />
          ) : (
            <Carregando />
          )
        ) : visiveis.length === 0 ? (
          <p class="tk-vazio">
            {busca.trim() !== ''
              ? 'Nenhum ticket com isso.'
              : aba === 'abertos'
                ? 'Nenhum ticket aberto agora.'
                : 'Nenhum ticket ainda.'}
          </p>
        ) : (
          <ul class="tk-lista" data-guia="tickets-lista">
            {visiveis.map((t) => {
              const st = STATUS_TICKET[t.status] ?? { texto: t.status, tom: 'neutro' as const };
              const fechado = t.status === 'fechado';
              return (
                <li key={t.id}>
                  <button type="button" class="tk-linha" onClick={() => setAberto(t.id)}>
                    <Avatar url={t.avatar} nome={t.autorNome} />
                    <span class="tk-linha-texto">
                      <span class="tk-nome">{t.autorNome ?? 'Membro'}</span>
                      <span class="tk-sub">
                        {nomeCanal(t)} · {nomePainel(t)}
                      </span>
                    </span>
                    <Pilula tom={st.tom}>{st.texto}</Pilula>
                    {t.prioridade ? (
                      <Pilula tom={t.prioridade === 'urgente' ? 'alerta' : 'neutro'}>
                        {PRIORIDADES[t.prioridade] ?? t.prioridade}
                      </Pilula>
                    ) : null}
                    {!fechado && t.atendente ? <span class="tk-sub">com {t.atendente}</span> : null}
                    {t.avaliacao !== null ? <Estrelas n={t.avaliacao} /> : null}
                    <span class="tk-sub">
                      {fechado
                        ? `fechou ${tempoRelativo(t.fechadoEm ?? t.atualizadoEm)}`
                        : `abriu ${tempoRelativo(t.abertoEm)}`}
                    </span>
                  </button>
                </li>
              );
            })}
          </ul>
        )}
      </PainelAba>
      {ticketAberto ? (
        <DialogoTicket
          assinatura={assinatura}
          ticket={ticketAberto}
          painel={nomePainel(ticketAberto)}
          aoFechar={() => setAberto(null)}
          aoMandar={() => tickets.recarregar()}
        />
      ) : null}
    </div>
  );
}

type Entrada = 'transferir' | 'pix' | 'fechar' | null;

const NAO_VINCULADO = 'Sua conta da Kora precisa estar ligada ao Discord pra agir em tickets.';

interface PropsDialogo {
  assinatura: string;
  ticket: Ticket;
  painel: string;
  aoFechar: () => void;
  aoMandar: () => Promise<unknown>;
}

function DialogoTicket({ assinatura, ticket: t, painel, aoFechar, aoMandar }: PropsDialogo) {
  const acao = useAcao();
  const [entrada, setEntrada] = useState<Entrada>(null);
  const [valor, setValor] = useState('');
  const fechado = t.status === 'fechado';
  const st = STATUS_TICKET[t.status]?.texto ?? t.status;

  const abrirEntrada = (e: Entrada) => {
    setEntrada(entrada === e ? null : e);
    setValor('');
  };

  const mandar = (acaoTicket: string, parametro: string | null, sucesso: string) =>
    acao.rodar(async () => {
      const corpo: Record<string, unknown> = { ticket_local_id: t.numero, acao: acaoTicket };
      if (parametro !== null) corpo.parametro = parametro;
      try {
        await api('POST', caminhoAssinatura(assinatura, '/tickets/comandos'), corpo);
      } catch (e) {
        if (e instanceof ErroApi && e.codigo === 'DISCORD_NAO_VINCULADO')
          throw new Error(NAO_VINCULADO, { cause: e });
        throw e;
      } finally {
        void aoMandar();
      }
      setEntrada(null);
      setValor('');
    }, sucesso);

  const fatos: [string, string | preact.JSX.Element][] = [
    ['Situação', st],
    ['Painel', painel],
    ['Abriu', tempoRelativo(t.abertoEm)],
    ['Atendente', t.atendente ?? 'ninguém ainda'],
  ];
  if (t.prioridade) fatos.push(['Prioridade', PRIORIDADES[t.prioridade] ?? t.prioridade]);
  if (fechado) fatos.push(['Fechou', tempoRelativo(t.fechadoEm ?? t.atualizadoEm)]);
  if (t.motivo) fatos.push(['Motivo', t.motivo]);
  if (t.avaliacao !== null) fatos.push(['Nota', <Estrelas key="n" n={t.avaliacao} />]);

  return (
    <Dialogo titulo={nomeCanal(t)} aoFechar={aoFechar} classe="tk-dialogo">
      <dl class="tk-fatos">
        {fatos.map(([k, v]) => (
          <div key={k}>
            <dt>{k}</dt>
            <dd>{v}</dd>
          </div>
        ))}
      </dl>
      <h3 class="tk-subtitulo">Linha do tempo</h3>
      <ol class="tk-eventos">
        {t.eventos.slice(-8).map((e, i) => (
          <li key={i}>
            {rotuloEvento(e.tipo)}
            {e.extra ? ` · ${e.extra}` : ''}
            {` · ${tempoRelativo(e.em)}`}
          </li>
        ))}
      </ol>
      {fechado ? null : (
        <div class="tk-acoes">
          <div class="tk-botoes">
            <button
              type="button"
              class="botao"
              disabled={acao.ocupado}
              onClick={() =>
                void mandar('assumir', null, 'Pedido enviado: o ticket fica com você.')
              }
            >
              Assumir
            </button>
            <select
              class="campo"
              aria-label="Prioridade…"
              value=""
              disabled={acao.ocupado}
              onChange={(e) => {
                const v = e.currentTarget.value;
                if (v) void mandar('prioridade', v, 'Prioridade enviada pro bot.');
              }}
            >
              <option value="">Prioridade…</option>
              {Object.entries(PRIORIDADES).map(([v, r]) => (
                <option key={v} value={v}>
                  {r}
                </option>
              ))}
            </select>
            <button
              type="button"
              class="botao"
              aria-expanded={entrada === 'transferir'}
              onClick={() => abrirEntrada('transferir')}
            >
              Transferir
            </button>
            <button
              type="button"
              class="botao"
              aria-expanded={entrada === 'pix'}
              onClick={() => abrirEntrada('pix')}
            >
              Gerar PIX
            </button>
            <button
              type="button"
              class="botao botao-perigo"
              aria-expanded={entrada === 'fechar'}
              onClick={() => abrirEntrada('fechar')}
            >
              Fechar
            </button>
          </div>
          {entrada === 'transferir' ? (
            <div class="tk-entrada">
              <input
                class="campo"
                inputMode="numeric"
                aria-label="ID do Discord de quem vai atender"
                placeholder="ID do Discord de quem vai atender"
                value={valor}
                onInput={(e) => setValor(soDigitos(e.currentTarget.value))}
              />
              <button
                type="button"
                class="botao botao-primario"
                disabled={!transferenciaValida(valor) || acao.ocupado}
                onClick={() => void mandar('transferir', valor, 'Transferência enviada pro bot.')}
              >
                Transferir
              </button>
            </div>
          ) : null}
          {entrada === 'pix' ? (
            <div class="tk-entrada">
              <label class="tk-rs">
                R$
                <input
                  class="campo"
                  inputMode="decimal"
                  placeholder="10,50"
                  aria-label="R$"
                  value={valor}
                  onInput={(e) => setValor(limparValorPix(e.currentTarget.value))}
                />
              </label>
              <button
                type="button"
                class="botao botao-primario"
                disabled={!valorPixValido(valor) || acao.ocupado}
                onClick={() =>
                  void mandar(
                    'gerar_pix',
                    valor,
                    'Pedido enviado: o bot manda o PIX no ticket em segundos.',
                  )
                }
              >
                Gerar PIX
              </button>
              <p class="dica">
                Com Efí ou Mercado Pago ativo em Pagamento, o bot confirma sozinho quando cai. Sem,
                vai o PIX manual.
              </p>
            </div>
          ) : null}
          {entrada === 'fechar' ? (
            <div class="tk-entrada">
              <textarea
                class="campo"
                maxLength={500}
                aria-label="Motivo (opcional, aparece pra quem abriu)"
                placeholder="Motivo (opcional, aparece pra quem abriu)"
                value={valor}
                onInput={(e) => setValor(e.currentTarget.value)}
              />
              <button
                type="button"
                class="botao botao-perigo"
                disabled={acao.ocupado}
                onClick={() => {
                  const motivo = valor.trim();
                  void mandar(
                    motivo === '' ? 'fechar' : 'fechar_motivo',
                    motivo === '' ? null : motivo,
                    'Fechamento enviado pro bot.',
                  );
                }}
              >
                Fechar o ticket
              </button>
            </div>
          ) : null}
        </div>
      )}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </Dialogo>
  );
}
