import {
  Bot,
  Hash,
  House,
  MessageSquare,
  QrCode,
  ScrollText,
  Shield,
  ShoppingBag,
  Star,
  Store,
  Ticket,
} from 'lucide-preact';
import type { TipoIcone } from '../../kit/Icone';
import type { IconeSecao } from './registro';

/** The drawing of each section icon name. */
export const ICONES_SECAO: Readonly<Record<IconeSecao, TipoIcone>> = {
  casa: House,
  sacola: ShoppingBag,
  loja: Store,
  mensagem: MessageSquare,
  pix: QrCode,
  hash: Hash,
  robo: Bot,
  ticket: Ticket,
  registro: ScrollText,
  estrela: Star,
  escudo: Shield,
};
