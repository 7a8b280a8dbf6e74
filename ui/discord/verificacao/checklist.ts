/**
 * Readiness checklist of a verification bot: the five set-up steps in order, each
 * with its done test over the verification settings record (`oauth:{assinatura}`)
 * and the subscription's token state.
 */
import type { RegistroAssinatura } from '../../core';
import { membros } from '../../kit/json';

export type ChavePasso = 'token' | 'segredo' | 'cargo' | 'ligar' | 'painel';

export interface PassoVerificacao {
  chave: ChavePasso;
  feito: boolean;
  /** Title while the step is missing. */
  tituloFalta: string;
  /** Title once it is done. */
  tituloFeito: string;
  explicacao: string;
  /** Page id that fixes it. */
  pagina: string;
  botao: string;
}

type Registro = Record<string, unknown>;

function preenchido(v: unknown): boolean {
  return (typeof v === 'string' && v.trim() !== '') || typeof v === 'number';
}

interface Definicao extends Omit<PassoVerificacao, 'feito'> {
  feito: (oauth: Registro, assinatura: RegistroAssinatura | null | undefined) => boolean;
}

const PASSOS: readonly Definicao[] = [
  {
    chave: 'token',
    feito: (o, a) => a?.guild?.token_configurado === true && preenchido(o.application_id),
    tituloFalta: 'Falta o token do bot',
    tituloFeito: 'Token do bot salvo',
    explicacao: 'Sem ele o bot não liga nem entra no servidor.',
    pagina: 'credenciais',
    botao: 'Ir pra Credenciais',
  },
  {
    chave: 'segredo',
    feito: (o) => o.client_secret_configurado === true,
    tituloFalta: 'Falta o Client Secret',
    tituloFeito: 'Client Secret salvo',
    explicacao:
      'É a segunda chave da aplicação do Discord, só da verificação. Fica em Bot › Nome e credenciais.',
    pagina: 'credenciais',
    botao: 'Ir pra Credenciais',
  },
  {
    chave: 'cargo',
    feito: (o) => preenchido(o.verified_role_id),
    tituloFalta: 'Falta escolher o cargo de verificado',
    tituloFeito: 'Cargo de verificado escolhido',
    explicacao: 'É o cargo que a pessoa ganha quando se verifica.',
    pagina: 'verificacao-ajustes',
    botao: 'Ir pra Ajustes',
  },
  {
    chave: 'ligar',
    feito: (o) => o.enabled === true,
    tituloFalta: 'A verificação está desligada',
    tituloFeito: 'Verificação ligada',
    explicacao: 'Desligada, quem clica no botão do painel vê que ela está parada.',
    pagina: 'verificacao-ajustes',
    botao: 'Ir pra Ajustes',
  },
  {
    chave: 'painel',
    feito: (o) => preenchido(o.panel_published_at),
    tituloFalta: 'O painel ainda não foi publicado',
    tituloFeito: 'Painel publicado num canal',
    explicacao: 'É a mensagem com o botão que o membro clica pra se verificar.',
    pagina: 'verificacao-painel',
    botao: 'Montar o painel',
  },
];

/** The five steps in order, each marked done or not. */
export function passosVerificacao(
  oauth: unknown,
  assinatura: RegistroAssinatura | null | undefined,
): PassoVerificacao[] {
  const o: Registro = membros(oauth);
  return PASSOS.map(({ feito, ...resto }) => ({ ...resto, feito: feito(o, assinatura) }));
}

/** The first undone step among the first `quantos` (all by default), or null. */
export function primeiroPassoPendente(
  passos: readonly PassoVerificacao[],
  quantos = passos.length,
): PassoVerificacao | null {
  return passos.slice(0, quantos).find((p) => !p.feito) ?? null;
}

/** Pages the side bar marks with "!": those of undone steps, except the token's. */
export function paginasPendentesVerificacao(passos: readonly PassoVerificacao[]): Set<string> {
  return new Set(passos.filter((p) => !p.feito && p.chave !== 'token').map((p) => p.pagina));
}
