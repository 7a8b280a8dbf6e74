/**
 * "Config da IA": a full dialog with a side menu (a marker slides to the current
 * item) over the overview, usage and keys, the connected bots, memories,
 * privacy and the coming external apps.
 */
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { listarAssinaturas } from '../../account';
import {
  consultaAssinaturas,
  invalidarConsulta,
  listaDeAssinaturas,
  useConsulta,
  type Navegar,
} from '../../core';
import {
  Carregando,
  Dialogo,
  FalhaCarregar,
  LinhaStatus,
  useAcao,
  useTemporizador,
} from '../../kit';
import { conversas, apagarTodas } from '../chat/loja';
import { botsDaIa, conectado } from '../chat/escopo';
import { Chaves, NOTA_CHAVES } from './Chaves';
import { ListaConectados, PaginaBot } from './Conectados';
import { anotarMemoria, consultaMemorias, esquecerMemoria } from './consultas';
import { abertura, MAX_MEMORIA, podeAnotar, textoConversas, type SecaoPainel } from './regras';
import './config.css';

/** Delay before the panel scrolls to the keys when opened for them. */
export const ATRASO_ROLAR_CHAVES_MS = 260;

const MENU: { id: SecaoPainel; rotulo: string; emBreve?: boolean }[] = [
  { id: 'visao', rotulo: 'Visão geral' },
  { id: 'uso', rotulo: 'Uso e chaves' },
  { id: 'bots', rotulo: 'Dudi conectados' },
  { id: 'memoria', rotulo: 'Memória' },
  { id: 'privacidade', rotulo: 'Privacidade' },
  { id: 'apps', rotulo: 'Apps de fora', emBreve: true },
];

function Memoria() {
  const dados = useConsulta(consultaMemorias, []);
  const acao = useAcao();
  const [texto, setTexto] = useState('');
  const m = dados.dados;
  const pode = m !== undefined && podeAnotar(texto, m) && !acao.ocupado;
  const reler = () => {
    invalidarConsulta(consultaMemorias);
    return dados.recarregar();
  };
  const anotar = async () => {
    if (!pode) return;
    if (
      await acao.rodar(async () => {
        await anotarMemoria(texto.trim());
        await reler();
      })
    )
      setTexto('');
  };
  return (
    <div class="ia-memoria" data-guia="ia.memoria">
      <p class="ia-nota">
        O que você pediu pra ela lembrar ("lembra que prefiro em reais"). Vale em toda conversa sua,
        em qualquer bot.
      </p>
      {m === undefined ? (
        dados.erro ? (
          <FalhaCarregar detalhe={dados.erro} aoTentar={() => void dados.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : (
        <ul class="ia-lista">
          {m.memorias.length === 0 ? <li class="ia-vazio">Nada anotado ainda</li> : null}
          {m.memorias.map((x) => (
            <li key={x.id} class="ia-linha">
              <span class="ia-linha-texto">{x.texto}</span>
              <button
                type="button"
                class="botao botao-texto"
                aria-label={`esquecer ${x.texto}`}
                disabled={acao.ocupado}
                onClick={() =>
                  void acao.rodar(async () => {
                    await esquecerMemoria(x.id);
                    await reler();
                  })
                }
              >
                esquecer
              </button>
            </li>
          ))}
        </ul>
      )}
      <div class="ia-acoes">
        <input
          type="text"
          aria-label="Nova memória"
          maxLength={MAX_MEMORIA}
          value={texto}
          onInput={(e) => setTexto(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              void anotar();
            }
          }}
        />
        <button type="button" class="botao" disabled={!pode} onClick={() => void anotar()}>
          Anotar
        </button>
      </div>
      <LinhaStatus erro={acao.erro} />
    </div>
  );
}

function Privacidade() {
  const [perguntando, setPerguntando] = useState(false);
  const n = conversas.value.length;
  return (
    <div class="ia-privacidade" data-guia="ia.privacidade">
      <div class="ia-linha">
        <span class="ia-linha-texto">
          <span>Conversas guardadas neste PC</span>
          <span class="ia-linha-detalhe">{textoConversas(n)}</span>
          <span class="ia-linha-detalhe">
            Ficam só aqui (não no servidor) e somem sozinhas depois de 30 dias paradas.
          </span>
        </span>
        <button
          type="button"
          class="botao"
          disabled={n === 0 || perguntando}
          onClick={() => setPerguntando(true)}
        >
          Apagar todas
        </button>
      </div>
      {perguntando ? (
        <div class="ia-confirmar" role="group" aria-label="Apagar tudo?">
          <p class="ia-linha-nome">Apagar tudo?</p>
          <div class="ia-acoes">
            <button
              type="button"
              class="botao botao-perigo"
              onClick={() => {
                apagarTodas();
                setPerguntando(false);
              }}
            >
              Sim, apagar
            </button>
            <button type="button" class="botao" onClick={() => setPerguntando(false)}>
              Cancelar
            </button>
          </div>
        </div>
      ) : null}
    </div>
  );
}

const APPS = [
  { nome: 'E-mail', texto: 'Ler e responder e-mail de cliente (Gmail, Outlook).' },
  { nome: 'Planilhas', texto: 'Mandar vendas e pedidos pra uma planilha sozinho.' },
  { nome: 'Pagamentos', texto: 'Conferir no banco se o PIX caiu de verdade.' },
  { nome: 'Webhook e API', texto: 'Ligar a IA em qualquer sistema seu.' },
];

function AppsDeFora() {
  return (
    <ul class="ia-lista">
      {APPS.map((a) => (
        <li key={a.nome} class="ia-linha">
          <span class="ia-linha-texto">
            <span class="ia-linha-nome">{a.nome}</span>
            <span class="ia-linha-detalhe">{a.texto}</span>
          </span>
          <button type="button" class="botao" disabled aria-label={`Conectar ${a.nome}`}>
            Conectar
          </button>
        </li>
      ))}
    </ul>
  );
}

interface Props {
  pedido: { assinatura?: string; aba?: string };
  navegar: Navegar | undefined;
  aoFechar: () => void;
}

export function PainelConfig({ pedido, navegar, aoFechar }: Props) {
  const inicio = useMemo(() => abertura(pedido), [pedido]);
  const [secao, setSecao] = useState<SecaoPainel>(inicio.secao);
  const [bot, setBot] = useState<string | null>(inicio.bot);
  const lidas = useConsulta(consultaAssinaturas, []);
  const bots = useMemo(
    () =>
      lidas.dados === undefined
        ? undefined
        : botsDaIa(listarAssinaturas(listaDeAssinaturas(lidas.dados), Date.now())),
    [lidas.dados],
  );
  const chaves = useRef<HTMLDivElement>(null);
  const menu = useRef<HTMLUListElement>(null);
  const [marcador, setMarcador] = useState<{ top: number; height: number } | null>(null);
  const temporizador = useTemporizador();

  useEffect(() => {
    setSecao(inicio.secao);
    setBot(inicio.bot);
    if (!inicio.rolarChaves) return;
    return temporizador.agendar(
      () => chaves.current?.scrollIntoView({ behavior: 'smooth', block: 'start' }),
      ATRASO_ROLAR_CHAVES_MS,
    );
  }, [inicio, temporizador]);

  useLayoutEffect(() => {
    const el = menu.current?.querySelector<HTMLElement>('[aria-current="page"]');
    if (el) setMarcador({ top: el.offsetTop, height: el.offsetHeight });
  }, [secao]);

  const ir = (navegarPara: Parameters<Navegar>[0]) => {
    aoFechar();
    navegar?.(navegarPara);
  };
  const aberto = bot === null ? undefined : bots?.find((b) => b.assinatura.id === bot);
  const titulo = MENU.find((m) => m.id === secao)?.rotulo ?? '';

  let corpo;
  if (secao === 'visao') {
    const ligados = bots?.filter(conectado).length ?? 0;
    corpo =
      bots === undefined ? (
        <Carregando />
      ) : (
        <p class="ia-nota">{`${ligados} de ${bots.length} bots`}</p>
      );
  } else if (secao === 'uso') {
    corpo = (
      <div ref={chaves} data-guia="ia.secao-chaves">
        <Chaves nota={NOTA_CHAVES} />
      </div>
    );
  } else if (secao === 'bots') {
    corpo = aberto ? (
      <PaginaBot
        bot={aberto}
        navegar={ir}
        aoVoltar={() => setBot(null)}
        aoConversar={() => ir({ tela: 'ia', escopo: aberto.assinatura.id })}
      />
    ) : (
      <ListaConectados bots={bots} navegar={ir} aoAbrir={setBot} />
    );
  } else if (secao === 'memoria') {
    corpo = <Memoria />;
  } else if (secao === 'privacidade') {
    corpo = <Privacidade />;
  } else {
    corpo = <AppsDeFora />;
  }

  return (
    <Dialogo titulo="Config da IA" aoFechar={aoFechar} classe="ia-config">
      <div class="ia-config-corpo" data-guia="ia.painel-config">
        <nav class="ia-config-menu" aria-label="Seções da Config da IA">
          <ul ref={menu}>
            {marcador ? (
              <li
                class="ia-config-marcador"
                aria-hidden="true"
                style={{
                  transform: `translateY(${marcador.top}px)`,
                  height: `${marcador.height}px`,
                }}
              />
            ) : null}
            {MENU.map((m) => (
              <li key={m.id}>
                <button
                  type="button"
                  class="ia-config-item"
                  aria-current={m.id === secao ? 'page' : undefined}
                  onClick={() => {
                    setSecao(m.id);
                    if (m.id === 'bots') setBot(null);
                  }}
                >
                  {m.rotulo}
                  {m.emBreve ? <span class="ia-selo">em breve</span> : null}
                </button>
              </li>
            ))}
          </ul>
        </nav>
        <section class="ia-config-secao" aria-label={titulo}>
          <h3 class="ia-config-titulo">{titulo}</h3>
          {corpo}
        </section>
      </div>
    </Dialogo>
  );
}
