/**
 * The product's 37 brand icons, drawn in the app's line style. Tokens name them
 * by file name (`<:seta_direita_linha:marca>`); filled ones ("_cheio") get a
 * soft fill, the animated one spins unless motion is reduced.
 */
import {
  ArrowLeft,
  ArrowRight,
  BadgeCheck,
  Bell,
  Bot,
  Boxes,
  Check,
  CircleCheck,
  CircleQuestionMark,
  CircleX,
  Clock,
  Coins,
  Crown,
  CreditCard,
  Diamond,
  Dices,
  Gamepad2,
  Gift,
  Info,
  LoaderCircle,
  Lock,
  Package,
  PartyPopper,
  Pencil,
  ScrollText,
  Settings,
  ShoppingCart,
  Snowflake,
  Star,
  Store,
  Tag,
  Ticket,
  Trash2,
  TriangleAlert,
  Truck,
  User,
  X,
  type LucideIcon,
} from 'lucide-preact';

const DESENHOS: Readonly<Record<string, LucideIcon>> = {
  seta_direita_linha: ArrowRight,
  seta_esquerda_linha: ArrowLeft,
  check_linha: Check,
  cancelar_linha: X,
  aprovado_cheio: CircleCheck,
  recusado_cheio: CircleX,
  carrinho_linha: ShoppingCart,
  robux_dourado_cheio: Coins,
  gamepass_linha: Gamepad2,
  presente_linha: Gift,
  cupom_linha: Tag,
  pix_linha: Diamond,
  entrega_linha: Package,
  entregador_linha: Truck,
  alerta_linha: TriangleAlert,
  info_linha: Info,
  pagamento_linha: CreditCard,
  estrela_linha: Star,
  bot_linha: Bot,
  floco_linha: Snowflake,
  coroa_linha: Crown,
  cadeado_linha: Lock,
  membro_linha: User,
  config_linha: Settings,
  notificacao_linha: Bell,
  carregando_animado: LoaderCircle,
  relogio_linha: Clock,
  ajuda_linha: CircleQuestionMark,
  remover_linha: Trash2,
  lapis_linha: Pencil,
  dado_linha: Dices,
  loja_linha: Store,
  estoque_linha: Boxes,
  sucesso_linha: BadgeCheck,
  ticket_linha: Ticket,
  confetes_cheio: PartyPopper,
  log_linha: ScrollText,
};

const CORES_CHEIO: Readonly<Record<string, string>> = {
  aprovado_cheio: 'var(--md-verde, #23a55a)',
  recusado_cheio: 'var(--md-vermelho, #da373c)',
  robux_dourado_cheio: '#c98a12',
  confetes_cheio: '#c98a12',
};

export function temIconeMarca(arquivo: string): boolean {
  return Object.hasOwn(DESENHOS, arquivo);
}

interface Props {
  arquivo: string;
  tamanho?: number;
}

/** One brand icon, named for readers as ":file:" like Discord names emoji. */
export function IconeMarca({ arquivo, tamanho = 20 }: Props) {
  const Desenho = Object.hasOwn(DESENHOS, arquivo) ? DESENHOS[arquivo] : undefined;
  if (!Desenho) return null;
  const cor = CORES_CHEIO[arquivo];
  return (
    <span class="emoji-marca" role="img" aria-label={`:${arquivo}:`} title={`:${arquivo}:`}>
      <Desenho
        size={tamanho}
        strokeWidth={1.8}
        stroke={cor ?? 'currentColor'}
        fill={cor ? `color-mix(in srgb, ${cor} 22%, transparent)` : 'none'}
        stroke-linecap="round"
        stroke-linejoin="round"
        class={arquivo === 'carregando_animado' ? 'emoji-gira' : undefined}
        aria-hidden="true"
        focusable="false"
      />
    </span>
  );
}
