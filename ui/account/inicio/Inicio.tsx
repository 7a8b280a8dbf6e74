import { Bot, Coins, Sparkles } from 'lucide-preact';
import { useState } from 'preact/hooks';
import {
  nomeDoBot,
  primeiroNome,
  useConsulta,
  type Navegar,
  type Perfil,
  consultaAssinaturas,
} from '../../core';
import { Icone, movimentoReduzido, type TipoIcone } from '../../kit';
import {
  iaAcabando,
  listarAssinaturas,
  PERIODO_ASSINATURAS_MS,
  precisaDeVoce,
} from '../assinaturas';
import {
  DESCRICAO_ROBUX,
  descricaoDozi,
  descricaoIa,
  INTERVALO_APPS_MS,
  LEGENDA_PADRAO,
  MAXIMO_PENDENCIAS_INICIO,
  NOME_IA_ACABANDO,
  nomeAcessivelDozi,
  saudacao,
  seloDozi,
} from './inicio';
import './inicio.css';

interface App {
  id: 'dozi' | 'ia' | 'robux';
  nome: string;
  cor: string;
  icone: TipoIcone;
  descricao: string;
  selo: string | null;
  /** Accessible name when the app carries a badge. */
  nomeAcessivel?: string;
  abrir?: () => void;
  transicao?: string;
}

/** The home screen: greeting, the apps launcher and "Precisa de você". */
export function TelaInicio({ perfil, navegar }: { perfil: Perfil; navegar: Navegar }) {
  const { dados } = useConsulta(consultaAssinaturas, [], { intervalo: PERIODO_ASSINATURAS_MS });
  // One draw per visit, so the greeting does not change on every re-read.
  const [sorteio] = useState(() => Math.random());
  const [hora] = useState(() => new Date().getHours());
  const [sobre, setSobre] = useState<App['id'] | null>(null);

  const agora = Date.now();
  const listadas = dados ? listarAssinaturas(dados, agora) : null;
  const pendencias = listadas ? precisaDeVoce(listadas, nomeDoBot, agora) : [];
  const acabando = dados ? iaAcabando(dados) : false;
  const m = pendencias.length;

  const apps: App[] = [
    {
      id: 'dozi',
      nome: 'Kora Dudi',
      cor: 'var(--cor-dozi)',
      icone: Bot,
      descricao: descricaoDozi(listadas ? listadas.length : null, m),
      selo: seloDozi(m),
      ...(m > 0 ? { nomeAcessivel: nomeAcessivelDozi(m) } : {}),
      abrir: () => navegar({ tela: 'dozi' }),
      transicao: 'app-dozi',
    },
    {
      id: 'ia',
      nome: 'Kora IA',
      cor: 'var(--cor-ia)',
      icone: Sparkles,
      descricao: descricaoIa(acabando),
      selo: acabando ? '?' : null,
      ...(acabando ? { nomeAcessivel: NOME_IA_ACABANDO } : {}),
      abrir: () => navegar({ tela: 'ia' }),
      transicao: 'app-ia',
    },
    {
      id: 'robux',
      nome: 'Kora Robux',
      cor: 'var(--cor-robux)',
      icone: Coins,
      descricao: DESCRICAO_ROBUX,
      selo: null,
    },
  ];
  const legenda = apps.find((a) => a.id === sobre)?.descricao ?? LEGENDA_PADRAO;
  const reduzido = movimentoReduzido.value;

  return (
    <div class="tela-inicio" data-guia="tela-inicio">
      <h1 class="inicio-saudacao titulo">
        {saudacao(primeiroNome(perfil.username), hora, sorteio)}
      </h1>
      <p class="inicio-legenda" aria-live="polite">
        {legenda}
      </p>
      <nav class="inicio-apps" aria-label="Apps da Kora" data-guia="lancador">
        {apps.map((app, i) => (
          <button
            key={app.id}
            type="button"
            class={reduzido ? 'inicio-app parado' : 'inicio-app'}
            data-guia={`app-${app.id}`}
            style={{
              '--cor-app': app.cor,
              animationDelay: reduzido ? undefined : `${i * INTERVALO_APPS_MS}ms`,
              viewTransitionName: app.transicao,
            }}
            disabled={!app.abrir}
            aria-label={app.nomeAcessivel}
            title={app.descricao}
            onClick={app.abrir}
            onMouseEnter={() => setSobre(app.id)}
            onMouseLeave={() => setSobre((s) => (s === app.id ? null : s))}
            onFocus={() => setSobre(app.id)}
            onBlur={() => setSobre((s) => (s === app.id ? null : s))}
          >
            <span class="inicio-app-tile">
              <Icone icone={app.icone} tamanho={30} />
              {app.selo ? (
                // Drawn by the style sheet so the button's name stays exactly its label.
                <span class="inicio-app-selo" aria-hidden="true" data-selo={app.selo} />
              ) : null}
            </span>
            <span class="inicio-app-nome">{app.nome}</span>
          </button>
        ))}
      </nav>
      {pendencias.length > 0 ? (
        <section class="inicio-pendencias" aria-labelledby="inicio-pendencias-titulo">
          <h2 id="inicio-pendencias-titulo" class="inicio-pendencias-titulo">
            Precisa de você
          </h2>
          <ul>
            {pendencias.slice(0, MAXIMO_PENDENCIAS_INICIO).map((p) => (
              <li key={p.chave}>
                <button
                  type="button"
                  class="inicio-pendencia"
                  data-guia="pendencia"
                  onClick={() =>
                    navegar({
                      tela: 'bot',
                      id: p.assinatura.assinatura.id,
                      voltar: 'abertura',
                      ...(p.pagina ? { abrir: p.pagina } : {}),
                    })
                  }
                >
                  <span class={`inicio-ponto tom-${p.tom}`} aria-hidden="true" />
                  <span class="inicio-pendencia-texto">{p.texto}</span>
                  <span class="inicio-pendencia-acao">resolver →</span>
                </button>
              </li>
            ))}
          </ul>
        </section>
      ) : null}
    </div>
  );
}
