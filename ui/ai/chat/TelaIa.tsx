/**
 * The Kora IA page: the side bar of conversations, the start view and the chat
 * view. The conversations live in the store (`loja.ts`); this screen only decides
 * what is open, what scope the page talks about, and what to type out.
 */
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { listarAssinaturas } from '../../account';
import {
  consultaAssinaturas,
  listaDeAssinaturas,
  nomeDoBot,
  useConsulta,
  type Navegar,
  type Perfil,
  type RegistroAssinatura,
  type Rota,
} from '../../core';
import { movimentoReduzido } from '../../kit/movimento';
import { useAtraso, useTemporizador } from '../../kit/tempo';
import { abrirConfigIa, abrirPlanosIa, PainelIa } from '../abrir';
import { AvatarEscopo } from './AvatarEscopo';
import { CartaoCota, CartaoDesligada, cotaEsgotada, iaDesligada } from './Avisos';
import { BarraLateral } from './BarraLateral';
import { Caixa } from './Caixa';
import { botsDaIa, conectado, tipoProduto, TODOS, type Escopo } from './escopo';
import { DEMORA_MS, SUFIXO_DEMORA } from './etapas';
import {
  aoTrocarConta,
  apagar,
  conversas,
  criar,
  enviar,
  erros,
  marcarLida,
  marcarMesmoDesligada,
  mudarEscopo,
  pendentes,
  perguntarDeNovo,
  sincronizarConta,
  type ErroConversa,
  type Pendente,
} from './loja';
import { Mensagens } from './Mensagens';
import { saudacao, sugestoes } from './saudacao';
import './ia.css';

export const TRANSICAO_MS = 240;
export const VOO_CHIP_MS = 720;
export const RODAPE = 'A Kora IA é uma IA e pode errar. Confira o que for importante.';

type RotaIa = Extract<Rota, { tela: 'ia' }>;

interface Props {
  rota: RotaIa;
  perfil: Perfil;
  navegar: Navegar;
}

function Espera({ pendente }: { pendente: Pendente }) {
  const [, setTique] = useState(0);
  const falta = pendente.inicio + DEMORA_MS - Date.now();
  useAtraso(() => setTique((n) => n + 1), falta > 0 ? falta : null, pendente.inicio);
  return (
    <div class="ia-espera" role="status" aria-live="polite">
      <span class="ia-giro" aria-hidden="true" />
      <span>
        {pendente.rotulo}
        {falta <= 0 ? SUFIXO_DEMORA : ''}
      </span>
      <span class="ia-pontos" aria-hidden="true">
        <span />
        <span />
        <span />
      </span>
    </div>
  );
}

function ErroDaConversa({
  erro,
  bot,
  aoTentar,
}: {
  erro: ErroConversa;
  bot: RegistroAssinatura | null;
  aoTentar: () => void;
}) {
  const chaves =
    bot !== null && (erro.codigo === 'SEM_CHAVE_IA' || erro.codigo === 'IA_CHAVE_RECUSADA');
  return (
    <div class="ia-erro-bloco" role="alert">
      <p class="ia-erro">{erro.mensagem}</p>
      {chaves ? (
        <button
          type="button"
          class="ia-link"
          onClick={() => abrirConfigIa({ assinatura: bot.assinatura.id, aba: 'chaves' })}
        >
          Ver as chaves
        </button>
      ) : (
        <button type="button" class="ia-link" onClick={aoTentar}>
          Tentar de novo
        </button>
      )}
    </div>
  );
}

export function TelaIa({ rota, perfil, navegar }: Props) {
  sincronizarConta();
  const lidas = useConsulta(consultaAssinaturas, []);
  const carregado = lidas.dados !== undefined;
  const bots = useMemo(
    () => botsDaIa(listarAssinaturas(listaDeAssinaturas(lidas.dados), Date.now())),
    [lidas.dados],
  );
  const reduzido = movimentoReduzido.value;
  const temporizador = useTemporizador();

  const [abertaId, setAbertaId] = useState<string | null>(null);
  const abertaRef = useRef<string | null>(null);
  const [escopoPagina, setEscopoPagina] = useState<Escopo>(rota.conectar ?? rota.escopo ?? TODOS);
  // Conversations whose next answer is typed out, with the moment the question left.
  const vivas = useRef(new Map<string, number>());
  const [, setVersaoVivas] = useState(0);
  const transicao = useRef(false);
  const [saindo, setSaindo] = useState(false);
  const [voando, setVoando] = useState<{ id: string; indice: number } | null>(null);
  const [chipVoando, setChipVoando] = useState<{
    texto: string;
    de: DOMRect;
    para: DOMRect;
  } | null>(null);
  const refCaixa = useRef<HTMLDivElement | null>(null);
  const fim = useRef<HTMLDivElement>(null);

  const lista = conversas.value;
  const aberta = abertaId === null ? undefined : lista.find((c) => c.id === abertaId);
  const escopo = aberta?.escopo ?? escopoPagina;
  const bot = escopo === TODOS ? null : (bots.find((b) => b.assinatura.id === escopo) ?? null);
  const pendente = aberta ? pendentes.value.get(aberta.id) : undefined;
  const erro = aberta ? erros.value.get(aberta.id) : undefined;
  const ligados = bots.filter(conectado).length;

  const abrir = (id: string | null) => {
    if (abertaRef.current !== null && abertaRef.current !== id)
      vivas.current.delete(abertaRef.current);
    abertaRef.current = id;
    setAbertaId(id);
  };

  useEffect(() => aoTrocarConta(() => abrir(null)), []);

  // Page scope fallbacks once the bots are known.
  useEffect(() => {
    if (!carregado || aberta || rota.conectar !== undefined) return;
    if (escopoPagina !== TODOS && !bots.some((b) => b.assinatura.id === escopoPagina)) {
      setEscopoPagina(TODOS);
    } else if (escopoPagina === TODOS && bots.length === 1 && bots[0]) {
      setEscopoPagina(bots[0].assinatura.id);
    }
  }, [carregado, bots, aberta, escopoPagina, rota.conectar]);

  // The settings and plans a route asks for.
  useEffect(() => {
    if (rota.conectar === undefined && rota.config === undefined) return;
    const pedido: { assinatura?: string; aba?: string } = {};
    if (rota.conectar !== undefined) pedido.assinatura = rota.conectar;
    if (rota.config !== undefined) pedido.aba = rota.config;
    abrirConfigIa(pedido);
  }, [rota.conectar, rota.config]);
  useEffect(() => {
    if (rota.planos !== undefined) abrirPlanosIa(rota.planos);
  }, [rota.planos]);

  // A route question is sent once when the bots are loaded, again only when it changes.
  const perguntaFeita = useRef<string | null>(null);
  useEffect(() => {
    const p = rota.pergunta;
    if (!carregado || p === undefined || p.trim() === '' || perguntaFeita.current === p) return;
    perguntaFeita.current = p;
    const e =
      rota.escopo !== undefined && bots.some((b) => b.assinatura.id === rota.escopo)
        ? rota.escopo
        : TODOS;
    const c = criar(e);
    abrir(c.id);
    vivas.current.set(c.id, Date.now());
    enviar(c.id, p, bots);
  }, [carregado, rota.pergunta]);

  // An answer on screen is read.
  useEffect(() => {
    if (aberta?.naoLida) marcarLida(aberta.id);
  }, [aberta]);

  // Follow the bottom when a message is added or a request starts.
  const falas = aberta?.falas.length ?? 0;
  useEffect(() => {
    fim.current?.scrollIntoView?.({ behavior: reduzido ? 'auto' : 'smooth', block: 'end' });
  }, [falas, pendente?.inicio, abertaId]);

  const desligada = iaDesligada(bot) && aberta?.mesmoDesligada !== true;
  const cota = cotaEsgotada(bot, erro);
  const semBots = carregado && bots.length === 0;

  const enviarTexto = (texto: string, chip?: HTMLElement): boolean => {
    const t = texto.trim();
    if (t === '' || transicao.current) return false;
    let id = abertaRef.current;
    const atual = id === null ? undefined : conversas.value.find((c) => c.id === id);
    if (atual && pendentes.value.has(atual.id)) return false;
    const doInicio = !atual || atual.falas.length === 0;
    if (!atual) {
      const c = criar(escopo);
      id = c.id;
      abrir(id);
    }
    const alvo = id as string;
    const mandar = () => {
      vivas.current.set(alvo, Date.now());
      const antes = conversas.value.find((c) => c.id === alvo)?.falas.length ?? 0;
      if (enviar(alvo, t, bots) && doInicio && !reduzido) {
        setVoando({ id: alvo, indice: antes });
        temporizador.agendar(() => setVoando(null), 480);
      }
    };
    if (doInicio && !reduzido) {
      transicao.current = true;
      setSaindo(true);
      const de = chip?.getBoundingClientRect();
      const para = refCaixa.current?.getBoundingClientRect();
      if (de && para) {
        setChipVoando({ texto: t, de, para });
        temporizador.agendar(() => setChipVoando(null), VOO_CHIP_MS);
      }
      temporizador.agendar(() => {
        transicao.current = false;
        setSaindo(false);
        mandar();
      }, TRANSICAO_MS);
    } else {
      mandar();
    }
    return true;
  };

  const conversarSemLigar = () => {
    if (aberta) marcarMesmoDesligada(aberta.id);
    else abrir(criar(escopo, true).id);
  };

  const escolherEscopo = (e: Escopo) => {
    if (aberta) mudarEscopo(aberta.id, e);
    else setEscopoPagina(e);
  };

  const reenviar = () => {
    if (aberta) {
      vivas.current.set(aberta.id, Date.now());
      perguntarDeNovo(aberta.id);
    }
  };

  // The newest answer types out when its question left from this view.
  const desde = aberta ? vivas.current.get(aberta.id) : undefined;
  const ultima = aberta?.falas[aberta.falas.length - 1];
  const digitarIndice =
    !reduzido &&
    aberta &&
    desde !== undefined &&
    ultima?.papel === 'ia' &&
    (ultima.criadoEm ?? 0) >= desde
      ? aberta.falas.length - 1
      : -1;
  const aoDigitado = () => {
    if (aberta) vivas.current.delete(aberta.id);
    setVersaoVivas((n) => n + 1);
  };

  const nomeBot = bot ? nomeDoBot(bot) : null;
  const caixaDesabilitada = desligada || cota || semBots;
  const inicio = !aberta || aberta.falas.length === 0;
  const sugs = sugestoes(bot);

  const notas = (
    <>
      {bot && desligada && <CartaoDesligada bot={bot} aoConversarSemLigar={conversarSemLigar} />}
      {cota && <CartaoCota bot={bot} erro={erro} aoReenviar={reenviar} />}
    </>
  );

  const caixa = (placeholder: string, desabilitada: boolean) => (
    <Caixa
      placeholder={placeholder}
      desabilitada={desabilitada}
      aoEnviar={(t) => enviarTexto(t)}
      escopo={escopo}
      bots={bots}
      aoEscolherEscopo={escolherEscopo}
      aoConfig={() => abrirConfigIa(bot ? { assinatura: bot.assinatura.id } : {})}
      refCaixa={refCaixa}
    />
  );

  const semLigar = aberta?.mesmoDesligada === true && iaDesligada(bot) && (
    <p class="ia-sutil">Conversando sem ligar a IA no servidor: só você vê, aqui.</p>
  );

  let principal;
  if (inicio) {
    const restantes = bot?.ia_mensagens?.restantes;
    principal = (
      <div class={saindo ? 'ia-inicio saindo' : 'ia-inicio'}>
        <h1 class="ia-saudacao">{saudacao(nomeBot, new Date().getHours(), perfil.username)}</h1>
        {notas}
        {bot && !cota && bot.ia_mensagens?.estado === 'acabando' && (
          <p class="ia-nota">
            Restam {typeof restantes === 'number' ? restantes : 0} mensagens de IA este mês.{' '}
            <button type="button" class="ia-link" onClick={() => abrirPlanosIa(bot.assinatura.id)}>
              Aumentar
            </button>
          </p>
        )}
        {semBots && (
          <p class="ia-nota">
            Nenhum bot seu usa IA ainda. Os bots com Kora Delivery, Kora Market ou Tickets aparecem
            aqui.
          </p>
        )}
        {carregado && !semBots && escopo === TODOS && ligados === 0 && (
          <p class="ia-nota">
            Nenhum bot está conectado à IA.{' '}
            <button type="button" class="ia-link" onClick={() => abrirConfigIa()}>
              Conectar um bot
            </button>
          </p>
        )}
        {caixa(
          nomeBot
            ? `Pergunte sobre a ${nomeBot}…`
            : 'Pergunte sobre um bot ou sobre a loja inteira…',
          caixaDesabilitada,
        )}
        <div class="ia-sugestoes" data-guia="ia.sugestoes">
          {sugs.map((s) => (
            <button
              key={s}
              type="button"
              class="ia-sugestao"
              disabled={caixaDesabilitada}
              onClick={(e) => enviarTexto(s, e.currentTarget)}
            >
              {s}
            </button>
          ))}
        </div>
        {semLigar}
        {erro && erro.codigo !== 'COTA_ESGOTADA' && (
          <ErroDaConversa erro={erro} bot={bot} aoTentar={reenviar} />
        )}
        <p class="ia-rodape">{RODAPE}</p>
      </div>
    );
  } else {
    const ultimaFala = aberta.falas[aberta.falas.length - 1];
    principal = (
      <div class="ia-chat">
        <header class="ia-topo">
          <AvatarEscopo bot={bot} />
          <div class="ia-topo-nome">
            <h1>{nomeBot ?? 'Todos os bots'}</h1>
            <span class="ia-sutil">
              {bot
                ? `${
                    aberta.mesmoDesligada === true && iaDesligada(bot)
                      ? 'conversando sem ligar'
                      : conectado(bot)
                        ? 'IA conectada'
                        : 'IA desligada'
                  } · ${tipoProduto(bot)}`
                : `${ligados} bots conectados`}
            </span>
          </div>
          <div class="ia-topo-links">
            {bot ? (
              <>
                <button
                  type="button"
                  class="ia-link"
                  onClick={() => abrirPlanosIa(bot.assinatura.id)}
                >
                  Plano
                </button>
                <button
                  type="button"
                  class="ia-link"
                  onClick={() => abrirConfigIa({ assinatura: bot.assinatura.id })}
                >
                  Instruções
                </button>
                <button
                  type="button"
                  class="ia-link"
                  onClick={() =>
                    navegar({ tela: 'bot', id: bot.assinatura.id, abrir: 'automacoes' })
                  }
                >
                  Onde ela fala
                </button>
                <button
                  type="button"
                  class="ia-link"
                  onClick={() => navegar({ tela: 'bot', id: bot.assinatura.id })}
                >
                  Abrir o bot ↗
                </button>
              </>
            ) : (
              <>
                <button type="button" class="ia-link" onClick={() => abrirPlanosIa()}>
                  Planos
                </button>
                <button type="button" class="ia-link" onClick={() => abrirConfigIa()}>
                  Config da IA
                </button>
              </>
            )}
          </div>
        </header>
        <div class="ia-rolagem">
          <Mensagens
            key={aberta.id}
            conversa={aberta}
            bots={bots}
            navegar={navegar}
            digitarIndice={digitarIndice}
            aoDigitado={aoDigitado}
            voandoIndice={voando?.id === aberta.id ? voando.indice : -1}
          />
          {pendente && <Espera pendente={pendente} />}
          {!pendente && !erro && ultimaFala?.papel === 'dono' && (
            <p class="ia-sem-resposta">
              Essa ficou sem resposta.{' '}
              <button type="button" class="ia-link" onClick={reenviar}>
                Perguntar de novo
              </button>
            </p>
          )}
          {erro && erro.codigo !== 'COTA_ESGOTADA' && (
            <ErroDaConversa erro={erro} bot={bot} aoTentar={reenviar} />
          )}
          {semLigar}
          <div ref={fim} />
        </div>
        <div class="ia-pe">
          {notas}
          {!pendente && !desligada && !cota && (
            <div class="ia-sugestoes compactas" data-guia="ia.sugestoes">
              {sugs.map((s) => (
                <button key={s} type="button" class="ia-sugestao" onClick={() => enviarTexto(s)}>
                  {s}
                </button>
              ))}
            </div>
          )}
          {caixa(
            nomeBot ? `Pergunte mais sobre a ${nomeBot}…` : 'Pergunte mais…',
            desligada || cota,
          )}
          <p class="ia-rodape">{RODAPE}</p>
        </div>
      </div>
    );
  }

  return (
    <div class="ia-pagina">
      <BarraLateral
        lista={lista}
        abertaId={aberta?.id ?? null}
        bots={bots}
        aoAbrir={(id) => abrir(id)}
        aoNova={() => abrir(null)}
        aoApagar={(id) => {
          apagar(id);
          if (abertaRef.current === id) abrir(null);
        }}
        aoPlanos={() => abrirPlanosIa()}
        aoConfig={() => abrirConfigIa()}
      />
      <div class="ia-principal">{principal}</div>
      {chipVoando && (
        <span
          class="ia-chip-voando"
          aria-hidden="true"
          style={{
            left: `${chipVoando.de.left}px`,
            top: `${chipVoando.de.top}px`,
            '--dx': `${chipVoando.para.left - chipVoando.de.left}px`,
            '--dy': `${chipVoando.para.top - chipVoando.de.top}px`,
          }}
        >
          {chipVoando.texto}
        </span>
      )}
      <PainelIa navegar={navegar} />
    </div>
  );
}
