import { version as VERSAO_DO_PACOTE } from '../../../package.json';

/** One released version in the changelog. */
export interface Novidade {
  versao: string;
  /** yyyy-mm-dd, a local date. */
  data: string;
  titulo: string;
  novidades: readonly string[];
}

/** The version this build is; the newest changelog entry is always this one. */
export const VERSAO_DO_APP: string = VERSAO_DO_PACOTE;

/** Built-in changelog, newest first. */
export const NOVIDADES: readonly Novidade[] = [
  {
    versao: VERSAO_DO_APP,
    data: '2026-12-08',
    titulo: 'Conta, tela larga e confirmação por e-mail',
    novidades: [
      'Minha conta ganhou as abas Pagamentos, Aparência e Segurança.',
      'Tela larga: as telas podem usar a janela inteira em vez da coluna do meio.',
      '"Sair de todos" agora pede o código que a Kora manda pro seu e-mail.',
      'O aviso de versão nova mostra quanto falta pra baixar.',
    ],
  },
  {
    versao: '0.8.52',
    data: '2026-11-24',
    titulo: 'Avisos mais espertos',
    novidades: [
      'O sino junta os avisos de vendas, bots fora do ar e da Kora IA.',
      'Notificação no Windows quando o app está minimizado e sai uma venda.',
      'Correção: o contador do sino não volta mais depois de marcar tudo como lido.',
    ],
  },
  {
    versao: '0.8.50',
    data: '2026-11-03',
    titulo: 'Busca rápida em todo lugar',
    novidades: [
      'Ctrl+K abre a busca rápida de qualquer tela.',
      'F1 abre a ajuda da página em que você está.',
      'Zoom com Ctrl e a rodinha do mouse, e Ctrl 0 volta ao normal.',
    ],
  },
  {
    versao: '0.8.47',
    data: '2026-10-09',
    titulo: 'Login pelo navegador',
    novidades: [
      'Entre com Discord ou Google pelo navegador que você já usa.',
      'A chave de acesso fica guardada no cofre do sistema, não num arquivo.',
    ],
  },
  {
    versao: '0.8.44',
    data: '2026-09-15',
    titulo: 'Primeira versão pro computador',
    novidades: [
      'Seus bots, pedidos e a Kora IA numa janela só.',
      'Tema claro, escuro ou igual ao sistema.',
      'O app se atualiza sozinho quando sai uma versão nova.',
    ],
  },
];

/** The entry shown first: the running version when listed, else the newest. */
export function versaoInicial(versaoApp: string, lista: readonly Novidade[] = NOVIDADES): string {
  if (lista.some((n) => n.versao === versaoApp)) return versaoApp;
  return lista[0]?.versao ?? '';
}
