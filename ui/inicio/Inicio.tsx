import { ChevronRight } from 'lucide-preact';
import { useState } from 'preact/hooks';
import {
  AvatarBot,
  consultaRuntime,
  consultaStatusServidor,
  DialogoRenovacao,
  faseDeExecucao,
  lerStatus,
} from '../account';
import {
  chaves,
  ehDono,
  juntarPedidos,
  obter,
  tiposDoBot,
  useConsulta,
  type Dados,
  type Perfil,
  type PropsPagina,
} from '../core';
import {
  consultaAjustesOauth,
  consultaAtividadeOauth,
  consultaPrimeirosMembros,
  lerMembrosVerificados,
  passosVerificacao,
  primeiroPassoPendente,
} from '../discord';
import { Dobra } from '../kit/Dobra';
import { Figura as NumeroFigura } from '../kit/Figura';
import { Icone } from '../kit/Icone';
import { FalhaCarregar } from '../kit/Carregando';
import { dinheiro, dinheiroCentavos, numero, tempoRelativo } from '../kit/formato';
import { membros } from '../kit/json';
import {
  consultaPagamento,
  consultaPrecosRobux,
  consultaRecuperadasRobux,
  consultaResumoRobux,
  consultaSaudeRobux,
  lojaPausada,
  ninguemConseguePagar,
} from '../robux';
import { consultaPedidosGamepass, consultaPedidosRobux, palavrasDoStatus } from '../sales';
import {
  carrinhosVendidos,
  consultaCarrinhosRecentes,
  consultaCatalogo,
  consultaConfigLoja,
  consultaHojeLoja,
  consultaRecuperadasLoja,
  contarCarrinhos,
  contarNiveis,
  lerCarrinhos,
  lerHojeLoja,
  textoDosItens,
  ticketMedio,
} from '../store';
import {
  atalhosDe,
  figurasLoja,
  figurasRobux,
  figurasVerificacao,
  inicialDe,
  MAXIMO_ULTIMAS,
  PERIODO_INICIO_MS,
  precisaDeVoce,
  resumoAtencao,
  saudacao,
  seloPlano,
  textoRecuperadas,
  tipoDoInicio,
  ultimasVendasRobux,
  type Figura,
  type ItemAtencao,
} from './inicio';
import './inicio.css';

const POLL = { intervalo: PERIODO_INICIO_MS };

/** Known, or failed with nothing cached (the figures then offer to try again). */
const falhou = (d: Dados<unknown>): boolean => d.dados === undefined && d.erro !== null;

function formatar(f: Figura): (n: number) => string {
  if (f.forma === 'dinheiro') return dinheiro;
  if (f.forma === 'percentual') return (n) => `${numero(Math.round(n))}%`;
  return (n) => numero(Math.round(n));
}

function Figuras({ figuras, leituras }: { figuras: Figura[]; leituras: Dados<unknown>[] }) {
  if (
    leituras.length > 0 &&
    leituras.every((l) => l.dados === undefined) &&
    leituras.some(falhou)
  ) {
    return (
      <FalhaCarregar
        aoTentar={() => {
          for (const l of leituras) void l.recarregar();
        }}
        detalhe={leituras.find(falhou)?.erro}
      />
    );
  }
  return (
    <div class="inicio-figuras" data-guia="inicio-figuras">
      {figuras.map((f) => (
        <div class="inicio-figura" key={f.rotulo}>
          <span class="inicio-figura-rotulo">{f.rotulo}</span>
          <span class="inicio-figura-valor">
            <NumeroFigura valor={f.valor} formatar={formatar(f)} />
          </span>
          {f.pequeno ? <span class="inicio-figura-pequeno">{f.pequeno}</span> : null}
        </div>
      ))}
    </div>
  );
}

function PrecisaDeVoce({ itens, abrir }: { itens: ItemAtencao[]; abrir: (p: string) => void }) {
  const [aberto, setAberto] = useState(false);
  if (itens.length === 0) return null;
  return (
    <Dobra
      classe="inicio-atencao"
      guia="inicio-atencao"
      aberto={aberto}
      aoMudar={setAberto}
      cabeca={(estaAberto) => (
        <>
          <span class="inicio-atencao-conta">{numero(itens.length)}</span>
          <span class="inicio-atencao-titulo">Precisa de você</span>
          {estaAberto ? null : <span class="inicio-atencao-resumo">{resumoAtencao(itens)}</span>}
        </>
      )}
    >
      <ul class="inicio-atencao-lista">
        {itens.map((i) => (
          <li key={i.chave}>
            <button type="button" class="inicio-linha" onClick={() => abrir(i.pagina)}>
              <span class={`inicio-ponto-tom tom-${i.tom}`} aria-hidden="true" />
              <span class="inicio-linha-texto">
                <span class="inicio-linha-titulo">{i.texto}</span>
                {i.detalhe ? <span class="inicio-linha-detalhe">{i.detalhe}</span> : null}
              </span>
              <Icone icone={ChevronRight} />
            </button>
          </li>
        ))}
      </ul>
    </Dobra>
  );
}

function Foto({ url, nome }: { url: string | null; nome: string | null }) {
  if (url && /^https?:\/\//i.test(url)) return <img class="inicio-foto" src={url} alt="" />;
  return (
    <span class="inicio-foto inicio-foto-inicial" aria-hidden="true">
      {inicialDe(nome)}
    </span>
  );
}

interface LinhaVenda {
  chave: string;
  foto: string | null;
  nome: string | null;
  item: string;
  sub: string;
  valor: string;
  status: string;
  tom: string | null;
}

function UltimasVendas({ linhas, abrir }: { linhas: LinhaVenda[]; abrir: () => void }) {
  if (linhas.length === 0) return null;
  return (
    <section class="inicio-bloco" data-guia="inicio-vendas" aria-labelledby="inicio-vendas-titulo">
      <div class="inicio-bloco-cabeca">
        <h2 id="inicio-vendas-titulo">Últimas vendas</h2>
        <button type="button" class="botao-texto" onClick={abrir}>
          Ver todas →
        </button>
      </div>
      <ul class="inicio-lista">
        {linhas.map((l) => (
          <li key={l.chave}>
            <button type="button" class="inicio-linha" onClick={abrir}>
              <Foto url={l.foto} nome={l.nome} />
              <span class="inicio-linha-texto">
                <span class="inicio-linha-titulo">{l.item}</span>
                <span class="inicio-linha-detalhe">{l.sub}</span>
              </span>
              <span class="inicio-linha-valor">{l.valor}</span>
              <span class={`inicio-status${l.tom ? ` tom-${l.tom}` : ''}`}>{l.status}</span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}

/** "{cliente} · {há …}", the time part only when known. */
const juntarSub = (quem: string, quando: string | null, agora: number): string => {
  const t = tempoRelativo(quando, agora, 'proximo');
  return t ? `${quem} · ${t}` : quem;
};

/** The bot's home page: is it running, what it sold, what needs the owner, shortcuts. */
export function Inicio({ assinatura, nomeBot, abrirPagina, recarregar }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const tipo = tipoDoInicio(assinatura);
  const dono = ehDono(assinatura);
  const agora = Date.now();
  const [renovando, setRenovando] = useState(false);
  const so = (sim: boolean): [string] | null => (sim ? [id] : null);
  const robux = so(tipo === 'robux');
  const loja = so(tipo === 'loja');
  const verif = so(tipo === 'verificacao');
  const paga = so(tipo === 'robux' || tipo === 'loja');

  const servidor = useConsulta(consultaStatusServidor, so(dono));
  const resumo = useConsulta(consultaResumoRobux, robux, POLL);
  const saude = useConsulta(consultaSaudeRobux, robux);
  const precos = useConsulta(consultaPrecosRobux, robux);
  const pedidosRobux = useConsulta(consultaPedidosRobux, robux, POLL);
  const pedidosGp = useConsulta(consultaPedidosGamepass, robux, POLL);
  const recRobux = useConsulta(consultaRecuperadasRobux, robux);
  const pagamento = useConsulta(consultaPagamento, paga);
  const runtime = useConsulta(consultaRuntime, paga);
  const hoje = useConsulta(consultaHojeLoja, loja);
  const carrinhos = useConsulta(consultaCarrinhosRecentes, loja);
  const config = useConsulta(consultaConfigLoja, loja);
  const catalogo = useConsulta(consultaCatalogo, loja);
  const recLoja = useConsulta(consultaRecuperadasLoja, loja);
  const oauth = useConsulta(consultaAjustesOauth, verif);
  const atividade = useConsulta(consultaAtividadeOauth, verif);
  const membrosLidos = useConsulta(consultaPrimeirosMembros, verif);

  const perfil = obter<Perfil>(chaves.eu);
  const g = assinatura.guild ?? null;
  const fase = faseDeExecucao(g?.bot_status, dono ? lerStatus(servidor.dados) : null, agora);
  const olhar =
    fase.fase === 'no_ar' ? 'ligado' : fase.fase === 'subindo' ? 'subindo' : 'desligado';

  // Derived values of the reads.
  const pedidos =
    pedidosRobux.dados !== undefined || pedidosGp.dados !== undefined
      ? juntarPedidos(pedidosRobux.dados, pedidosGp.dados)
      : null;
  const listaCarrinhos = carrinhos.dados !== undefined ? lerCarrinhos(carrinhos.dados) : null;
  const contagem = listaCarrinhos ? contarCarrinhos(listaCarrinhos) : null;
  const configLoja = config.dados !== undefined ? membros(membros(config.dados).config) : null;
  const vendasLigadas =
    tipo === 'loja'
      ? configLoja !== null && configLoja.sistema_vendas_ativo !== false
      : tipo === 'robux'
        ? precos.dados !== undefined && !lojaPausada(precos.dados)
        : false;
  const passo =
    tipo === 'verificacao' && oauth.dados !== undefined
      ? (() => {
          const passos = passosVerificacao(oauth.dados, assinatura);
          return passos[0]?.feito ? primeiroPassoPendente(passos) : null;
        })()
      : null;

  const itens = precisaDeVoce({
    assinatura,
    fase: fase.fase,
    dono,
    ninguemPaga: ninguemConseguePagar(pagamento.dados, runtime.dados),
    vendasLigadas,
    pedidos,
    saude: saude.dados,
    niveis: catalogo.dados ? contarNiveis(catalogo.dados.produtos) : null,
    reembolsosFalhos: contagem?.reembolsosFalhos ?? null,
    pausada: tipo === 'robux' && precos.dados !== undefined && lojaPausada(precos.dados),
    vendasDesligadas: configLoja !== null && configLoja.sistema_vendas_ativo === false,
    passoVerificacao: passo,
  });

  let figuras: Figura[] = [];
  let leituras: Dados<unknown>[] = [];
  if (tipo === 'robux') {
    figuras = figurasRobux(resumo.dados);
    leituras = [resumo];
  } else if (tipo === 'loja') {
    const h = hoje.dados !== undefined ? lerHojeLoja(hoje.dados) : { total: null, vendas: null };
    figuras = figurasLoja({
      total: h.total,
      vendas: h.vendas,
      ticketMedio: ticketMedio(h),
      abertos: contagem?.abertos ?? null,
      esperandoPix: contagem?.esperandoPix ?? null,
    });
    leituras = [hoje, carrinhos];
  } else if (tipo === 'verificacao') {
    figuras = figurasVerificacao(oauth.dados, atividade.dados);
    leituras = [oauth, atividade];
  }

  const recuperadas = textoRecuperadas(
    tipo === 'robux' ? recRobux.dados : tipo === 'loja' ? recLoja.dados : undefined,
  );

  let vendas: LinhaVenda[] = [];
  if (tipo === 'robux' && pedidos) {
    vendas = ultimasVendasRobux(pedidos).map((v) => {
      const s = palavrasDoStatus(v.status);
      return {
        chave: v.chave,
        foto: v.avatarUrl,
        nome: v.cliente === '—' ? null : v.cliente,
        item: v.item,
        sub: juntarSub(v.cliente, v.quando, agora),
        valor: v.valor === null ? '—' : dinheiro(v.valor),
        status: s.rotulo,
        tom: s.tom,
      };
    });
  } else if (tipo === 'loja' && listaCarrinhos) {
    vendas = carrinhosVendidos(listaCarrinhos)
      .slice(0, MAXIMO_ULTIMAS)
      .map((c) => ({
        chave: c.id,
        foto: c.autorAvatarUrl,
        nome: c.autorNome || null,
        item: textoDosItens(c),
        sub: juntarSub(c.autorNome.trim() || '—', c.abertoEm, agora),
        valor: c.valorCentavos === null ? '—' : dinheiroCentavos(c.valorCentavos),
        status: c.status,
        tom: 'ok',
      }));
  }
  const paginaVendas = tipo === 'robux' ? 'pedidos' : 'carrinhos';

  const verificados =
    tipo === 'verificacao' && membrosLidos.dados !== undefined
      ? lerMembrosVerificados(membrosLidos.dados).slice(0, MAXIMO_ULTIMAS)
      : [];

  const selo = dono ? seloPlano(assinatura, agora) : null;
  const servidorNome =
    typeof g?.guild_name === 'string' && g.guild_name !== '' ? g.guild_name : null;
  const membrosTotal = typeof g?.membros_total === 'number' ? g.membros_total : null;

  return (
    <div class="inicio" data-guia="pagina-inicio">
      <header class="inicio-cabeca">
        <span class="inicio-avatar">
          <AvatarBot assinatura={assinatura} />
          <span class={`inicio-ponto inicio-ponto-${olhar}`} aria-hidden="true" />
        </span>
        <div class="inicio-cabeca-texto">
          <p class="inicio-saudacao">{saudacao(new Date(agora).getHours(), perfil?.username)}</p>
          <h1 class="inicio-nome">{nomeBot}</h1>
          <p class="inicio-estado">
            <span
              class={`tom-${fase.tom}`}
              title={fase.detalhe ?? undefined}
              data-guia="inicio-fase"
            >
              {fase.titulo}
            </span>
            {servidorNome ? <span>{servidorNome}</span> : null}
            {membrosTotal !== null ? <span>{`${numero(membrosTotal)} membros`}</span> : null}
          </p>
        </div>
        {selo ? (
          <button
            type="button"
            class={`inicio-selo${selo.alerta ? ' inicio-selo-alerta' : ''}`}
            data-guia="inicio-selo"
            onClick={() => setRenovando(true)}
          >
            {selo.texto}
          </button>
        ) : null}
      </header>

      {figuras.length > 0 ? <Figuras figuras={figuras} leituras={leituras} /> : null}

      <PrecisaDeVoce itens={itens} abrir={abrirPagina} />

      {recuperadas ? (
        <button type="button" class="inicio-recuperadas" onClick={() => abrirPagina('recuperar')}>
          {recuperadas}
        </button>
      ) : null}

      <UltimasVendas linhas={vendas} abrir={() => abrirPagina(paginaVendas)} />

      {verificados.length > 0 ? (
        <section
          class="inicio-bloco"
          data-guia="inicio-verificados"
          aria-labelledby="inicio-verificados-titulo"
        >
          <div class="inicio-bloco-cabeca">
            <h2 id="inicio-verificados-titulo">Últimos que se verificaram</h2>
            <button
              type="button"
              class="botao-texto"
              onClick={() => abrirPagina('verificacao-membros')}
            >
              Ver todos →
            </button>
          </div>
          <ul class="inicio-lista">
            {verificados.map((m) => {
              const quando = tempoRelativo(m.verificadoEm, agora, 'proximo');
              return (
                <li key={m.id} class="inicio-linha">
                  <Foto url={m.avatarUrl} nome={m.nome} />
                  <span class="inicio-linha-texto">
                    <span class="inicio-linha-titulo">{m.nome ?? 'Usuário do Discord'}</span>
                    <span class="inicio-linha-detalhe">
                      {quando ? `verificou ${quando}` : 'verificou'}
                    </span>
                  </span>
                  <span class={`inicio-status tom-${m.revogadoEm ? 'alerta' : 'ok'}`}>
                    {m.revogadoEm ? 'saiu' : 'protegido'}
                  </span>
                </li>
              );
            })}
          </ul>
        </section>
      ) : null}

      <section class="inicio-bloco" aria-labelledby="inicio-atalhos-titulo">
        <h2 id="inicio-atalhos-titulo">Atalhos</h2>
        <div class="inicio-atalhos">
          {atalhosDe(tipo, tiposDoBot(assinatura).tickets).map((a) => (
            <button
              type="button"
              class="inicio-atalho"
              key={a.pagina}
              onClick={() => abrirPagina(a.pagina)}
            >
              {a.rotulo}
            </button>
          ))}
        </div>
      </section>

      {renovando && dono ? (
        <DialogoRenovacao
          assinatura={assinatura}
          aoFechar={() => setRenovando(false)}
          aoPagar={() => void recarregar()}
        />
      ) : null}
    </div>
  );
}
