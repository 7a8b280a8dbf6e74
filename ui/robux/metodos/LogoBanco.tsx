const CORES: Readonly<Record<string, [string, string]>> = {
  mercadopago: ['#00a6e6', 'MP'],
  efi: ['#f37021', 'efí'],
  pagbank: ['#1bb99a', 'PB'],
};

/** The bank's mark: a drawn logo for the three known banks, else the name's first letter. */
export function LogoBanco({ id, nome }: { id: string; nome: string }) {
  const marca = CORES[id];
  if (!marca) {
    return (
      <span class="robux-logo" aria-hidden="true">
        {[...nome][0]?.toUpperCase() ?? '?'}
      </span>
    );
  }
  const [cor, sigla] = marca;
  return (
    <span class="robux-logo" aria-hidden="true">
      <svg viewBox="0 0 32 32" width="32" height="32">
        <rect width="32" height="32" rx="8" fill={cor} />
        <text
          x="16"
          y="20.5"
          text-anchor="middle"
          font-size="12"
          font-weight="700"
          font-family="Figtree, sans-serif"
          fill="#fff"
        >
          {sigla}
        </text>
      </svg>
    </span>
  );
}
