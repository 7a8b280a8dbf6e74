/** Texts of the home screen: the greeting and the launcher's descriptions and badges. */

const FRASES: Readonly<Record<'manha' | 'tarde' | 'noite' | 'madrugada', readonly string[]>> = {
  manha: [
    'Bom dia, {n}',
    'Bora começar, {n}?',
    'Café e vendas, {n}?',
    'Bom dia, {n}. Bora vender?',
  ],
  tarde: [
    'Boa tarde, {n}',
    'E aí, {n}, como tá a loja?',
    'Boa tarde, {n}. Bora?',
    'Tarde de vendas, {n}?',
  ],
  noite: [
    'Boa noite, {n}',
    'Fechando o dia, {n}?',
    'Plantão da noite, {n}?',
    'Boa noite, {n}. Tudo certo?',
  ],
  madrugada: [
    'Virando a noite, {n}?',
    'Madrugada de vendas, {n}?',
    'Boa noite, {n}',
    'Ainda na ativa, {n}?',
  ],
};
const SEMPRE = ['Que bom te ver, {n}', 'De volta, {n}? Bora'] as const;

function parteDoDia(hora: number): keyof typeof FRASES {
  if (hora >= 5 && hora < 12) return 'manha';
  if (hora >= 12 && hora < 19) return 'tarde';
  if (hora >= 19) return 'noite';
  return 'madrugada';
}

/**
 * The greeting for a local hour and a random number in [0, 1) drawn once per
 * visit: the day part's four phrases and two for any time.
 */
export function saudacao(nome: string, hora: number, sorteio: number): string {
  const frases = [...FRASES[parteDoDia(hora)], ...SEMPRE];
  const i = Math.min(frases.length - 1, Math.max(0, Math.floor(sorteio * frases.length)));
  return (frases[i] ?? frases[0] ?? '').replaceAll('{n}', nome);
}

export const LEGENDA_PADRAO = 'Escolha onde você quer entrar';

/** Description of the "Kora Dudi" app; `bots` null while the list is unknown. */
export function descricaoDozi(bots: number | null, pendencias: number): string {
  if (bots === null) return 'Kora Dudi — seus bots, a loja e os pedidos';
  if (bots === 0) return 'Kora Dudi — você ainda não tem um bot. Monte o primeiro';
  const n = `${bots} ${bots === 1 ? 'bot' : 'bots'}`;
  if (pendencias === 0) return `Kora Dudi — ${n}, tudo certo`;
  const coisas = pendencias === 1 ? 'coisa precisa' : 'coisas precisam';
  return `Kora Dudi — ${n}, ${pendencias} ${coisas} de você`;
}

/** The Kora Dudi badge: the count, "9+" above 9, none at 0. */
export function seloDozi(pendencias: number): string | null {
  if (pendencias <= 0) return null;
  return pendencias > 9 ? '9+' : String(pendencias);
}

/** Accessible name of the Kora Dudi app when it carries a badge. */
export function nomeAcessivelDozi(pendencias: number): string {
  return `Kora Dudi — ${pendencias} ${pendencias === 1 ? 'pendência' : 'pendências'}`;
}

export function descricaoIa(acabando: boolean): string {
  return acabando
    ? 'Kora IA — as mensagens do plano estão acabando'
    : 'Kora IA — a IA que atende no canal dos seus bots';
}

export const NOME_IA_ACABANDO = 'Kora IA — mensagens de IA acabando';
export const DESCRICAO_ROBUX = 'Kora Robux — em breve';
/** How many needs-you entries the home shows. */
export const MAXIMO_PENDENCIAS_INICIO = 5;
/** The apps appear one after the other, this far apart. */
export const INTERVALO_APPS_MS = 60;
