import {
  Bot,
  Hash,
  House,
  List,
  MessageSquare,
  QrCode,
  Shield,
  ShoppingBag,
  Star,
  Store,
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
  lista: List,
  estrela: Star,
  escudo: Shield,
};
