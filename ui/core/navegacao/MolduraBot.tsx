import { ChevronDown, ChevronRight, Search } from 'lucide-preact';
import { useLayoutEffect, useMemo, useState } from 'preact/hooks';
import {
  AvisoSuporte,
  ControleEnergia,
  RelatarProblema,
  textoDaPagina,
} from '../../account/execucao';
import {
  ChipVersao,
  consultaAjustesOauth,
  paginasPendentesVerificacao,
  passosVerificacao,
} from '../../discord';
import { consultaSaudeRobux } from '../../robux';
import { Cabecalho } from '../../kit/Cabecalho';
import { Carregando } from '../../kit/Carregando';
import { plural } from '../../kit/formato';
import { Icone } from '../../kit/Icone';
import { useConsulta } from '../consulta';
import { consultaAssinaturas } from '../consultas';
import type { Navegar } from '../tipos';
import {
  listaDeAssinaturas,
  nomeDoBot,
  rotuloSistemas,
  type RegistroAssinatura,
} from '../assinatura';
import { ContextoBot } from './contextoBot';
import { ICONES_SECAO } from './icones';
import { encaixesDaPagina, telaDaPagina } from './paginas';
import {
  acharPagina,
  arvoreDoBot,
  buscarConfiguracao,
  paginaDaRota,
  soVerificacao,
  tiposDoBot,
  type Secao,
  type TiposBot,
} from './registro';

interface Props {
  id: string;
  abrir?: string;
  navegar: Navegar;
}

/** Route `bot`: finds the subscription, then shows its side bar and page. */
export function MolduraBot({ id, abrir, navegar }: Props) {
  const { dados, erro, recarregar } = useConsulta(consultaAssinaturas, []);
  if (dados === undefined) {
    if (erro) {
      return (
        <p class="moldura-bot-aviso" role="alert">
          {erro}
        </p>
      );
    }
    return <Carregando texto="Abrindo o bot…" />;
  }
  const assinatura = listaDeAssinaturas(dados).find((a) => a.assinatura.id === id);
  if (!assinatura) {
    return <p class="moldura-bot-aviso">Esse bot não está mais na sua conta.</p>;
  }
  return (
    <PaginasDoBot assinatura={assinatura} abrir={abrir} navegar={navegar} recarregar={recarregar} />
  );
}

/**
 * Pages that need fixing ("!"), from the record, the Robux health report and, for
 * verification bots, the set-up steps not yet done (`oauth` undefined = not known yet).
 */
export function paginasComProblema(
  a: RegistroAssinatura,
  tipos: TiposBot,
  saude: unknown,
  oauth?: unknown,
): Set<string> {
  const marcas = new Set<string>();
  const g = a.guild ?? null;
  const tokenOk = g?.token_configurado === true && g.token_status !== 'invalido';
  const noServidor = typeof g?.guild_id === 'string' && g.guild_id !== '';
  if (!tokenOk || !noServidor) marcas.add('credenciais');
  if (tokenOk && noServidor && g?.bot_status !== 'online') marcas.add('inicio');
  if (
    tipos.robux &&
    typeof saude === 'object' &&
    saude !== null &&
    (saude as Record<string, unknown>).cookieValido === false
  ) {
    marcas.add('bypass');
  }
  if (tipos.oauth && oauth !== undefined && oauth !== null) {
    for (const pagina of paginasPendentesVerificacao(passosVerificacao(oauth, a))) {
      marcas.add(pagina);
    }
  }
  return marcas;
}

function classeDoTema(tipos: TiposBot): string | null {
  if (tipos.market) return 'tema-market';
  if (soVerificacao(tipos)) return 'tema-verificacao';
  return null;
}

interface PropsPaginas {
  assinatura: RegistroAssinatura;
  abrir?: string;
  navegar: Navegar;
  recarregar: () => Promise<void>;
}

function PaginasDoBot({ assinatura, abrir, navegar, recarregar }: PropsPaginas) {
  const id = assinatura.assinatura.id;
  const tipos = tiposDoBot(assinatura);
  const { robux, market, tickets, oauth } = tipos;
  // Rebuilt only when the kind changes, not on every refresh of the record.
  const arvore = useMemo(
    () => arvoreDoBot({ robux, market, tickets, oauth }),
    [robux, market, tickets, oauth],
  );
  const [paginaId, setPaginaId] = useState(() => paginaDaRota(arvore, abrir));
  const [secaoAberta, setSecaoAberta] = useState<string | null>(
    () => acharPagina(arvore, paginaDaRota(arvore, abrir))?.secao.id ?? null,
  );
  const [busca, setBusca] = useState('');
  const nome = nomeDoBot(assinatura);
  const botAtual = useMemo(() => ({ assinatura: id }), [id]);

  const { dados: saude } = useConsulta(consultaSaudeRobux, tipos.robux ? [id] : null);
  const { dados: ajustesOauth } = useConsulta(consultaAjustesOauth, tipos.oauth ? [id] : null);
  const marcas = paginasComProblema(assinatura, tipos, saude, ajustesOauth);

  const tema = classeDoTema(tipos);
  // Before paint, so the accent never flashes in the wrong colour.
  useLayoutEffect(() => {
    if (!tema) return undefined;
    document.documentElement.classList.add(tema);
    return () => document.documentElement.classList.remove(tema);
  }, [tema]);

  // A page that disappears from the tree (the record changed) falls back too.
  const atual = acharPagina(arvore, paginaId) ?? acharPagina(arvore, 'inicio');
  const abrirPagina = (alvo: string) => {
    const escolhida = paginaDaRota(arvore, alvo);
    setPaginaId(escolhida);
    setSecaoAberta(acharPagina(arvore, escolhida)?.secao.id ?? null);
    setBusca('');
  };

  const Tela = telaDaPagina(atual?.pagina.id ?? 'inicio');
  const encaixes = encaixesDaPagina(atual?.pagina.id ?? 'inicio');
  const resultados = busca.trim() === '' ? null : buscarConfiguracao(arvore, busca);

  return (
    <div class="moldura-bot" data-guia="moldura-bot">
      <nav class="lateral-bot" aria-label={`Páginas de ${nome}`}>
        <div class="lateral-bot-quem">
          {assinatura.bot?.avatar_data ? (
            <img class="avatar" src={assinatura.bot.avatar_data} alt="" />
          ) : (
            <span class="avatar avatar-inicial" aria-hidden="true">
              {(Array.from(nome)[0] ?? '?').toUpperCase()}
            </span>
          )}
          <span class="lateral-bot-nome">
            <strong>{nome}</strong>
            <small>{rotuloSistemas(assinatura)}</small>
          </span>
        </div>
        <ControleEnergia key={id} assinatura={assinatura} recarregar={recarregar} />
        <label class="lateral-bot-busca">
          <Icone icone={Search} />
          <input
            class="campo"
            type="search"
            placeholder="Buscar configuração…"
            aria-label="Buscar configuração…"
            data-guia="buscar-configuracao"
            value={busca}
            onInput={(e) => setBusca(e.currentTarget.value)}
          />
        </label>
        <ul class="lateral-secoes">
          {arvore.map((s) => (
            <ItemSecao
              key={s.id}
              secao={s}
              aberta={secaoAberta === s.id}
              atual={atual?.pagina.id ?? ''}
              marcas={marcas}
              alternar={() => setSecaoAberta(secaoAberta === s.id ? null : s.id)}
              abrirPagina={abrirPagina}
            />
          ))}
        </ul>
        <div class="lateral-rodape">
          <ChipVersao assinatura={assinatura} />
          <RelatarProblema
            assinatura={id}
            pagina={textoDaPagina(atual?.secao.nome, atual?.pagina.nome, atual?.pagina.id ?? '')}
          />
          <button
            type="button"
            class="botao"
            data-guia="comprar-outro"
            onClick={() => navegar({ tela: 'comprar' })}
          >
            Comprar outro bot
          </button>
        </div>
      </nav>
      <ContextoBot.Provider value={botAtual}>
        <div class="pagina-bot">
          <AvisoSuporte key={id} assinatura={assinatura} />
          {resultados !== null ? (
            <ResultadosBusca consulta={busca.trim()} resultados={resultados} abrir={abrirPagina} />
          ) : atual ? (
            <Tela
              key={atual.pagina.id}
              assinatura={assinatura}
              pagina={atual.pagina}
              secao={atual.secao}
              nomeBot={nome}
              abrirPagina={abrirPagina}
              recarregar={recarregar}
              navegar={navegar}
              encaixes={encaixes}
            />
          ) : null}
        </div>
      </ContextoBot.Provider>
    </div>
  );
}

function Marca() {
  return (
    <span class="marca-problema" title="Precisa arrumar" aria-label="Precisa arrumar" role="img">
      !
    </span>
  );
}

interface PropsSecao {
  secao: Secao;
  aberta: boolean;
  atual: string;
  marcas: Set<string>;
  alternar: () => void;
  abrirPagina: (id: string) => void;
}

function ItemSecao({ secao, aberta, atual, marcas, alternar, abrirPagina }: PropsSecao) {
  const icone = <Icone icone={ICONES_SECAO[secao.icone]} />;
  const unica = secao.paginas.length === 1 ? secao.paginas[0] : undefined;
  if (unica) {
    return (
      <li>
        <button
          type="button"
          class={unica.id === atual ? 'lateral-item atual' : 'lateral-item'}
          aria-current={unica.id === atual ? 'page' : undefined}
          data-guia={`lateral-${unica.id}`}
          onClick={() => abrirPagina(unica.id)}
        >
          {icone}
          <span>{secao.nome}</span>
          {unica.emBreve ? <span class="pilula-em-breve">em breve</span> : null}
          {marcas.has(unica.id) ? <Marca /> : null}
        </button>
      </li>
    );
  }
  const temMarca = secao.paginas.some((pg) => marcas.has(pg.id));
  return (
    <li>
      <button
        type="button"
        class="lateral-secao"
        aria-expanded={aberta}
        data-guia={`secao-${secao.id}`}
        onClick={alternar}
      >
        {icone}
        <span>{secao.nome}</span>
        {!aberta && temMarca ? <Marca /> : null}
        <Icone icone={aberta ? ChevronDown : ChevronRight} classe="lateral-seta" />
      </button>
      {aberta ? (
        <ul class="lateral-paginas">
          {secao.paginas.map((pg) => (
            <li key={pg.id}>
              <button
                type="button"
                class={pg.id === atual ? 'lateral-item atual' : 'lateral-item'}
                aria-current={pg.id === atual ? 'page' : undefined}
                data-guia={`lateral-${pg.id}`}
                onClick={() => abrirPagina(pg.id)}
              >
                <span>{pg.nome}</span>
                {pg.emBreve ? <span class="pilula-em-breve">em breve</span> : null}
                {marcas.has(pg.id) ? <Marca /> : null}
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </li>
  );
}

interface PropsResultados {
  consulta: string;
  resultados: ReturnType<typeof buscarConfiguracao>;
  abrir: (id: string) => void;
}

function ResultadosBusca({ consulta, resultados, abrir }: PropsResultados) {
  return (
    <div class="busca-configuracao" data-guia="resultados-busca">
      <Cabecalho
        trilha="Busca"
        titulo={`“${consulta}”`}
        descricao={
          resultados.length === 0
            ? 'Nada com esse nome. Tente pix, cupom, canal, cargo…'
            : plural(resultados.length, '{n} lugar com isso', '{n} lugares com isso')
        }
      />
      <ul class="busca-resultados">
        {resultados.map((r) => (
          <li key={r.pagina.id}>
            <button type="button" class="busca-resultado" onClick={() => abrir(r.pagina.id)}>
              <Icone icone={ICONES_SECAO[r.secao.icone]} />
              <span class="busca-onde">
                {r.secao.nome === r.pagina.nome
                  ? r.pagina.nome
                  : `${r.secao.nome} › ${r.pagina.nome}`}
              </span>
              <span class="busca-achado">{r.achado}</span>
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
