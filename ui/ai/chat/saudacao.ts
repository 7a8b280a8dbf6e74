/** The start view's greeting and suggestions. */
import { primeiroNome, sistemasDe, type RegistroAssinatura } from '../../core';

export function saudacaoDaHora(hora: number): string {
  if (hora >= 5 && hora <= 11) return 'Bom dia';
  if (hora >= 12 && hora <= 18) return 'Boa tarde';
  return 'Boa noite';
}

/** "O que você quer saber da {bot}?" for a bot; otherwise the greeting and the first name. */
export function saudacao(bot: string | null, hora: number, username: string): string {
  if (bot !== null) return `O que você quer saber da ${bot}?`;
  const nome = primeiroNome(username.trim());
  const s = saudacaoDaHora(hora);
  return nome === '' ? s : `${s}, ${nome}`;
}

const SUGESTOES_TODOS = [
  'Como foi hoje em todas as lojas?',
  'Tem pedido parado em algum bot?',
  'Qual loja vendeu mais essa semana?',
];

const POR_SISTEMA: readonly [string, readonly string[]][] = [
  [
    'sis-robux',
    [
      'Quanto Robux vendi essa semana?',
      'Tem pedido esperando entrega?',
      'Meu estoque dura quantos dias?',
    ],
  ],
  [
    'sis-vendas',
    ['Qual produto mais vende?', 'Algum produto acabando?', 'Quantos carrinhos abertos agora?'],
  ],
  [
    'sis-tickets',
    ['Quantos tickets abertos agora?', 'Quem mais atendeu essa semana?', 'Tem ticket parado?'],
  ],
];

const SUGESTOES_OUTRO = ['Como foi hoje?', 'Tem pedido parado?', 'Quem mais comprou este mês?'];

/** Three suggestions by the scope's systems; the first system that matches wins. */
export function sugestoes(bot: RegistroAssinatura | null): readonly string[] {
  if (bot === null) return SUGESTOES_TODOS;
  const s = sistemasDe(bot);
  return POR_SISTEMA.find(([sis]) => s.includes(sis))?.[1] ?? SUGESTOES_OUTRO;
}
