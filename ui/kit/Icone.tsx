import type { LucideIcon } from 'lucide-preact';

export type { LucideIcon as TipoIcone } from 'lucide-preact';

interface Props {
  icone: LucideIcon;
  tamanho?: number;
  /** Accessible name; without it the icon is decoration and hidden from readers. */
  rotulo?: string;
  classe?: string;
}

/** Every icon of the app: 24-unit line drawing, stroke 1.8, current text colour. */
export function Icone({ icone: Desenho, tamanho = 18, rotulo, classe }: Props) {
  return (
    <Desenho
      size={tamanho}
      strokeWidth={1.8}
      stroke="currentColor"
      stroke-linecap="round"
      stroke-linejoin="round"
      class={classe ? `icone ${classe}` : 'icone'}
      aria-hidden={rotulo ? undefined : 'true'}
      aria-label={rotulo}
      role={rotulo ? 'img' : undefined}
      focusable="false"
    />
  );
}
