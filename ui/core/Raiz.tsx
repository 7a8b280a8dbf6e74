import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { BannerAtualizacao, useVerificacoesAtualizacao } from '../account/atualizacao';
import { movimentoReduzido } from '../kit/movimento';
import { useTemporizador } from '../kit/tempo';
import { api, comandoHost, ErroApi, EVENTO_SESSAO_EXPIROU } from './api';
import {
  CHAVE_BOAS_VINDAS,
  CHAVE_ZOOM,
  contaDefinida,
  definirConta,
  disponivel,
  gravar,
  ler,
  removerChavesAntigas,
} from './armazenamento';
import { guardar, limpar, obter } from './cache';
import { chaves } from './chaves';
import { Dentro } from './Dentro';
import { Entrar } from './Entrar';
import { PilulaZoom } from './PilulaZoom';
import { geracao, vigente } from './sessao';
import { lerTema } from './tema';
import { Iniciando, Offline } from './Telas';
import { definirPlataforma } from './plataforma';
import type { ConfigApp, Fase, Navegar, Perfil, Rota } from './tipos';
import {
  aplicarPasso,
  DURACAO_PILULA_MS,
  fatorInicial,
  PASSO_RODA_MS,
  passoDaTecla,
  type PassoZoom,
} from './zoom';

/** Pause before the profile is read again after a failure that is not a 401. */
export const ESPERA_PERFIL_MS = 10_000;

/** Whether the first-run welcome was finished here; without storage it counts as done. */
export function boasVindasFeitas(): boolean {
  return !disponivel() || ler(CHAVE_BOAS_VINDAS) === '1';
}

type DocumentoComTransicao = Document & {
  startViewTransition?: (mudar: () => Promise<void>) => unknown;
};

/** The one always-mounted component: phases, session, route, zoom. */
export function Raiz() {
  const [perfilGuardado] = useState(() => obter<Perfil>(chaves.eu) ?? null);
  const [perfil, setPerfil] = useState<Perfil | null>(perfilGuardado);
  const [fase, setFase] = useState<Fase>(perfilGuardado ? 'dentro' : 'iniciando');
  const [rota, setRota] = useState<Rota>({ tela: 'abertura' });
  const [config, setConfig] = useState<ConfigApp>({ versao: '', teste: false });
  const [boasVindas, setBoasVindas] = useState(false);
  const [pilula, setPilula] = useState<number | null>(null);
  const tempo = useTemporizador();

  // Per-account storage follows the signed-in account before any screen reads it.
  const idConta = perfil?.id ?? null;
  if (contaDefinida() !== idConta) definirConta(idConta);

  // Profile read: only the latest call may land, and never across a session end.
  const ordem = useRef(0);
  const cancelarRetentativa = useRef<(() => void) | null>(null);
  const pararRetentativa = useCallback(() => {
    cancelarRetentativa.current?.();
    cancelarRetentativa.current = null;
  }, []);
  const lerPerfil = useRef<() => Promise<void>>(() => Promise.resolve());
  lerPerfil.current = async () => {
    pararRetentativa();
    ordem.current += 1;
    const minha = ordem.current;
    const g = geracao();
    try {
      const eu = await api<Perfil>('GET', '/auth/me');
      if (minha !== ordem.current || !vigente(g)) return;
      guardar(chaves.eu, eu);
      setPerfil(eu);
      setFase('dentro');
    } catch (e) {
      if (minha !== ordem.current || !vigente(g)) return;
      if (e instanceof ErroApi && e.status === 401) {
        setFase('entrar');
        return;
      }
      setFase((f) => (f === 'dentro' ? 'dentro' : 'offline'));
      cancelarRetentativa.current = tempo.agendar(() => void lerPerfil.current(), ESPERA_PERFIL_MS);
    }
  };

  const encerrarSessao = useCallback(() => {
    pararRetentativa();
    ordem.current += 1;
    limpar();
    setPerfil(null);
    setBoasVindas(false);
    setFase('entrar');
  }, [pararRetentativa]);

  // Zoom: keys and wheel change it; each change is stored, sent and shown.
  const fator = useRef(fatorInicial(ler(CHAVE_ZOOM)));
  const cancelarPilula = useRef<(() => void) | null>(null);
  const mudarZoom = useCallback(
    (passo: PassoZoom) => {
      const novo = aplicarPasso(fator.current, passo);
      fator.current = novo;
      gravar(CHAVE_ZOOM, String(novo));
      comandoHost('definir_zoom', { fator: novo }).catch(() => undefined);
      setPilula(novo);
      cancelarPilula.current?.();
      cancelarPilula.current = tempo.agendar(() => setPilula(null), DURACAO_PILULA_MS);
    },
    [tempo],
  );

  useEffect(() => {
    let ultimaRoda = -Infinity;
    const tecla = (e: KeyboardEvent) => {
      const passo = passoDaTecla(e);
      if (!passo) return;
      e.preventDefault();
      mudarZoom(passo);
    };
    const roda = (e: WheelEvent) => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      if (e.deltaY === 0) return;
      const agora = Date.now();
      if (agora - ultimaRoda < PASSO_RODA_MS) return;
      ultimaRoda = agora;
      mudarZoom(e.deltaY < 0 ? 'subir' : 'descer');
    };
    window.addEventListener('keydown', tecla);
    window.addEventListener('wheel', roda, { passive: false });
    return () => {
      window.removeEventListener('keydown', tecla);
      window.removeEventListener('wheel', roda);
    };
  }, [mudarZoom]);

  // Start-up, once.
  useEffect(() => {
    removerChavesAntigas();
    comandoHost<ConfigApp>('config_app')
      .then((c) => {
        if (c && typeof c === 'object') {
          setConfig({ versao: String(c.versao ?? ''), teste: c.teste === true });
          definirPlataforma(c.plataforma);
        }
      })
      .catch(() => undefined);
    const tema = lerTema();
    if (tema !== 'sistema') comandoHost('definir_tema', { tema }).catch(() => undefined);
    void lerPerfil.current();
    comandoHost('definir_zoom', { fator: fator.current }).catch(() => undefined);
  }, []);

  // Update checks run while the page lives, signed in or not (after the start-up above).
  useVerificacoesAtualizacao();

  useEffect(() => {
    window.addEventListener(EVENTO_SESSAO_EXPIROU, encerrarSessao);
    return () => window.removeEventListener(EVENTO_SESSAO_EXPIROU, encerrarSessao);
  }, [encerrarSessao]);

  const sair = useCallback(async () => {
    await comandoHost('sair').catch(() => undefined);
    encerrarSessao();
    setRota({ tela: 'abertura' });
  }, [encerrarSessao]);

  // Navigation: one view transition per change, none under reduced motion.
  const rotaAtual = useRef(rota);
  rotaAtual.current = rota;
  const transicaoPendente = useRef<(() => void) | null>(null);
  const navegar: Navegar = useCallback((nova: Rota) => {
    if (nova === rotaAtual.current) return;
    const doc = document as DocumentoComTransicao;
    if (typeof doc.startViewTransition !== 'function' || movimentoReduzido.value) {
      setRota(nova);
      return;
    }
    doc.startViewTransition(
      () =>
        new Promise<void>((pronto) => {
          transicaoPendente.current?.();
          transicaoPendente.current = pronto;
          setRota(nova);
        }),
    );
  }, []);
  useLayoutEffect(() => {
    transicaoPendente.current?.();
    transicaoPendente.current = null;
  }, [rota]);

  const aoEntrar = useCallback((p: Perfil | null) => {
    if (p) {
      guardar(chaves.eu, p);
      setPerfil(p);
    }
    setRota({ tela: 'abertura' });
    setBoasVindas(!boasVindasFeitas());
    setFase('dentro');
    void lerPerfil.current();
  }, []);

  let tela;
  if (fase === 'dentro' && perfil) {
    tela = (
      <Dentro
        key={perfil.id}
        perfil={perfil}
        rota={rota}
        navegar={navegar}
        sair={() => void sair()}
        boasVindas={boasVindas}
        aoTerminarBoasVindas={() => setBoasVindas(false)}
      />
    );
  } else if (fase === 'entrar') {
    tela = <Entrar primeiraVez={!boasVindasFeitas()} teste={config.teste} aoEntrar={aoEntrar} />;
  } else if (fase === 'offline') {
    tela = (
      <Offline
        tentar={() => {
          setFase('iniciando');
          void lerPerfil.current();
        }}
      />
    );
  } else {
    tela = <Iniciando />;
  }

  return (
    <>
      <BannerAtualizacao />
      {tela}
      <PilulaZoom fator={pilula} />
    </>
  );
}
