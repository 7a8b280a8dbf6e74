/** The signed-in account (`data` of GET /auth/me, also what sign-in yields). */
export interface Perfil {
  id: string;
  username: string;
  email: string | null;
  avatar_url: string | null;
  discord_id: string | null;
  is_admin: boolean;
}

/** Answer of the host command `config_app`. */
export interface ConfigApp {
  versao: string;
  teste: boolean;
  /** The host's operating system: "windows" or "linux" (absent: an older host). */
  plataforma?: string;
}

export type Fase = 'iniciando' | 'entrar' | 'offline' | 'dentro';

export type AbaConta = 'pagamentos' | 'aparencia' | 'seguranca';

/** Where the signed-in window is; `tela` names the screen. */
export type Rota =
  | { tela: 'abertura' }
  | { tela: 'dozi' }
  | { tela: 'comprar' }
  | { tela: 'bot'; id: string; voltar?: 'dozi' | 'abertura'; abrir?: string }
  | { tela: 'conta'; aba?: AbaConta }
  | {
      tela: 'ia';
      /** Subscription id whose AI settings open. */
      conectar?: string;
      pergunta?: string;
      /** Subscription id to talk about. */
      escopo?: string;
      /** Subscription id whose AI plan dialog opens. */
      planos?: string;
      /** AI settings tab to open, such as "chaves". */
      config?: string;
    }
  | { tela: 'planos-ia'; bot?: string }
  | { tela: 'admin' };

export type Navegar = (rota: Rota) => void;

/** First name: the username's first word, split at blanks, dots and underscores. */
export function primeiroNome(username: string): string {
  return username.split(/[\s._]+/).find((p) => p.length > 0) ?? username;
}

/** Upper-case first letter shown when there is no picture. */
export function inicial(username: string): string {
  return (Array.from(username.trim())[0] ?? '?').toUpperCase();
}
