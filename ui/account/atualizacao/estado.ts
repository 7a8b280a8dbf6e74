import { signal, type ReadonlySignal } from '@preact/signals';

/** Answer of `verificar_atualizacao` when a newer version is offered. */
export interface InfoAtualizacao {
  versao: string;
  notas: string | null;
}

/** Payload of the host event `atualizacao-progresso`. */
export interface ProgressoAtualizacao {
  baixado: number;
  total: number | null;
  fase: 'baixando' | 'instalando';
}

export interface EstadoAtualizacao {
  /** The update the last check found, or none. */
  disponivel: InfoAtualizacao | null;
  /** Version put off with "Depois" for this page's life. */
  adiada: string | null;
  instalando: boolean;
  progresso: ProgressoAtualizacao | null;
  erro: string | null;
}

export const TEXTO_FALHA_INSTALAR =
  'Não deu pra baixar a atualização. Confira a internet e tente de novo.';
export const TITULO_NOTIFICACAO = 'Versão nova da Kora';
export const INTERVALO_VERIFICACAO_MS = 15 * 60_000;
/** Focus, visibility and the interval never check twice within this. */
export const INTERVALO_MINIMO_MS = 60_000;

export function corpoNotificacao(versao: string): string {
  return `A versão ${versao} está pronta. Abra a Kora e clique em Atualizar agora.`;
}

/** Downloaded share in whole percent, at most 100; null while the size is unknown. */
export function percentual(p: ProgressoAtualizacao | null): number | null {
  if (!p || p.fase !== 'baixando' || typeof p.total !== 'number' || p.total <= 0) return null;
  return Math.min(100, Math.round((p.baixado / p.total) * 100));
}

export function bannerVisivel(e: EstadoAtualizacao): boolean {
  return e.instalando || (e.disponivel !== null && e.disponivel.versao !== e.adiada);
}

export function textoBanner(e: EstadoAtualizacao): string {
  const versao = e.disponivel?.versao ?? '';
  if (e.instalando) {
    if (e.progresso?.fase === 'instalando')
      return 'Instalando — a Kora fecha e abre de novo sozinha.';
    const p = percentual(e.progresso);
    return `Baixando a versão ${versao}…${p === null ? '' : ` ${p}%`}`;
  }
  return e.erro ?? `Versão ${versao} da Kora disponível.`;
}

function lerInfo(v: unknown): InfoAtualizacao | null {
  if (typeof v !== 'object' || v === null) return null;
  const { versao, notas } = v as Record<string, unknown>;
  if (typeof versao !== 'string' || versao.length === 0) return null;
  return { versao, notas: typeof notas === 'string' ? notas : null };
}

function lerProgresso(v: unknown): ProgressoAtualizacao | null {
  if (typeof v !== 'object' || v === null) return null;
  const { baixado, total, fase } = v as Record<string, unknown>;
  if (fase !== 'baixando' && fase !== 'instalando') return null;
  if (typeof baixado !== 'number' || !Number.isFinite(baixado)) return null;
  return {
    baixado,
    total: typeof total === 'number' && Number.isFinite(total) ? total : null,
    fase,
  };
}

export interface Dependencias {
  comando: (nome: string, args?: Record<string, unknown>) => Promise<unknown>;
  agora: () => number;
  /** Whether the window is hidden right now. */
  oculta: () => boolean;
}

export interface Atualizacao {
  estado: ReadonlySignal<EstadoAtualizacao>;
  /** One check, unless one ran less than a minute ago. Failures are ignored. */
  verificar(): Promise<void>;
  /** "Atualizar agora". */
  instalar(): Promise<void>;
  /** "Depois": puts the shown version off until the app restarts. */
  depois(): void;
  aoProgresso(payload: unknown): void;
}

/** The update state of one page life: checks, banner state and install. */
export function criarAtualizacao(dep: Dependencias): Atualizacao {
  const estado = signal<EstadoAtualizacao>({
    disponivel: null,
    adiada: null,
    instalando: false,
    progresso: null,
    erro: null,
  });
  const anunciadas = new Set<string>();
  let ultimaVerificacao = -Infinity;

  const mudar = (parcial: Partial<EstadoAtualizacao>) => {
    estado.value = { ...estado.value, ...parcial };
  };

  const receber = (info: InfoAtualizacao | null) => {
    if (estado.value.instalando) return;
    if (!info) {
      mudar({ disponivel: null, erro: null });
      return;
    }
    const outra = estado.value.disponivel?.versao !== info.versao;
    mudar(outra ? { disponivel: info, erro: null } : { disponivel: info });
    if (info.versao === estado.value.adiada) return;
    if (dep.oculta() && !anunciadas.has(info.versao)) {
      anunciadas.add(info.versao);
      dep
        .comando('notificar', { titulo: TITULO_NOTIFICACAO, corpo: corpoNotificacao(info.versao) })
        .catch(() => undefined);
    }
  };

  return {
    estado,
    async verificar() {
      const agora = dep.agora();
      if (agora - ultimaVerificacao < INTERVALO_MINIMO_MS) return;
      ultimaVerificacao = agora;
      let resposta: unknown;
      try {
        resposta = await dep.comando('verificar_atualizacao');
      } catch {
        return;
      }
      receber(lerInfo(resposta));
    },
    async instalar() {
      if (estado.value.instalando) return;
      mudar({
        instalando: true,
        erro: null,
        progresso: { baixado: 0, total: null, fase: 'baixando' },
      });
      try {
        // On success the host restarts the app; an answer means nothing newer is offered.
        await dep.comando('instalar_atualizacao');
        mudar({ instalando: false, progresso: null, disponivel: null });
      } catch {
        mudar({ instalando: false, progresso: null, erro: TEXTO_FALHA_INSTALAR });
      }
    },
    depois() {
      const e = estado.value;
      if (e.instalando || !e.disponivel) return;
      mudar({ adiada: e.disponivel.versao, erro: null });
    },
    aoProgresso(payload) {
      if (!estado.value.instalando) return;
      const p = lerProgresso(payload);
      if (p) mudar({ progresso: p });
    },
  };
}
