/** The scope's picture: the AI mark for all bots, the bot's avatar otherwise. */
import { Sparkles } from 'lucide-preact';
import { AvatarBot } from '../../account';
import type { RegistroAssinatura } from '../../core';
import { Icone } from '../../kit/Icone';

export function AvatarEscopo({ bot }: { bot: RegistroAssinatura | null }) {
  if (bot === null) {
    return (
      <span class="ia-marca" aria-hidden="true">
        <Icone icone={Sparkles} tamanho={14} />
      </span>
    );
  }
  return <AvatarBot assinatura={bot} />;
}
