import { useEffect, useRef, useState } from 'preact/hooks';
import { movimentoReduzido } from '../kit/movimento';
import { useTemporizador } from '../kit/tempo';
import { CHAVE_BOAS_VINDAS, gravar } from './armazenamento';
import { Avatar } from './MenuConta';
import { usePalavrasPlataforma } from './plataforma';
import { escolherTema, lerTema, type Tema } from './tema';
import type { Perfil } from './tipos';

export const ESPERA_FOTO_MS = 1700;
export const ESPERA_FOTO_REDUZIDO_MS = 900;
export const DURACAO_VOO_MS = 720;
export const INICIO_TEMA_MS = 900;
export const SAIDA_MS = 240;

function temas(igual: string): { valor: Tema; rotulo: string }[] {
  return [
    { valor: 'sistema', rotulo: igual },
    { valor: 'claro', rotulo: 'Claro' },
    { valor: 'escuro', rotulo: 'Escuro' },
  ];
}

interface Props {
  perfil: Perfil;
  /** Marks the account button as the place the picture landed. */
  aoChegar: () => void;
  aoTerminar: () => void;
}

/** First-run welcome: the connected account, its flight to the corner, then the theme. */
export function BoasVindas({ perfil, aoChegar, aoTerminar }: Props) {
  const [etapa, setEtapa] = useState<'foto' | 'tema'>('foto');
  const [saindo, setSaindo] = useState(false);
  const [tema, setTema] = useState<Tema>(lerTema);
  const [voo, setVoo] = useState<string | null>(null);
  const foto = useRef<HTMLDivElement>(null);
  const tempo = useTemporizador();
  const palavras = usePalavrasPlataforma();

  useEffect(() => {
    const reduzido = movimentoReduzido.value;
    tempo.agendar(
      () => {
        const alvo = document.querySelector('[data-guia="botao-conta"]');
        const origem = foto.current;
        if (!alvo || !origem || movimentoReduzido.value) {
          aoChegar();
          setEtapa('tema');
          return;
        }
        const de = origem.getBoundingClientRect();
        const para = alvo.getBoundingClientRect();
        const escala = de.width > 0 ? para.width / de.width : 1;
        const dx = para.left + para.width / 2 - (de.left + de.width / 2);
        const dy = para.top + para.height / 2 - (de.top + de.height / 2);
        setVoo(`translate(${dx}px, ${dy}px) scale(${escala})`);
        tempo.agendar(aoChegar, DURACAO_VOO_MS);
        tempo.agendar(() => setEtapa('tema'), INICIO_TEMA_MS);
      },
      reduzido ? ESPERA_FOTO_REDUZIDO_MS : ESPERA_FOTO_MS,
    );
    // Runs once per welcome; the timers die with the component.
  }, []);

  function terminar() {
    if (saindo) return;
    gravar(CHAVE_BOAS_VINDAS, '1');
    setSaindo(true);
    if (movimentoReduzido.value) aoTerminar();
    else tempo.agendar(aoTerminar, SAIDA_MS);
  }

  function escolher(t: Tema) {
    setTema(t);
    escolherTema(t);
  }

  return (
    <section
      class={`boas-vindas${saindo ? ' saindo' : ''}`}
      data-guia="boas-vindas"
      aria-label="Boas-vindas"
    >
      {etapa === 'foto' ? (
        <div class="boas-vindas-foto">
          <div
            ref={foto}
            class="boas-vindas-avatar"
            style={
              voo
                ? { transform: voo, transition: `transform ${DURACAO_VOO_MS}ms ease-in-out` }
                : undefined
            }
          >
            <Avatar perfil={perfil} classe="avatar-grande" />
          </div>
          <p class="boas-vindas-nome">{perfil.username}</p>
          <p>Conta conectada</p>
        </div>
      ) : (
        <div class="boas-vindas-tema" data-guia="boas-vindas-tema">
          <h2>Escolha o tema</h2>
          <div class="escolha-tema" role="radiogroup" aria-label="Tema">
            {temas(palavras.temaIgual).map((t) => (
              <button
                key={t.valor}
                type="button"
                role="radio"
                aria-checked={tema === t.valor}
                class={`botao escolha${tema === t.valor ? ' escolhido' : ''}`}
                data-guia={`tema-${t.valor}`}
                onClick={() => escolher(t.valor)}
              >
                {t.rotulo}
              </button>
            ))}
          </div>
          <div class="boas-vindas-acoes">
            <button type="button" class="botao" data-guia="boas-vindas-pular" onClick={terminar}>
              Pular
            </button>
            <button
              type="button"
              class="botao botao-primario"
              data-guia="boas-vindas-comecar"
              onClick={terminar}
            >
              Começar
            </button>
          </div>
        </div>
      )}
    </section>
  );
}
