interface LogoProps {
  tamanho?: number;
}

/** The app's mark (the PNG icon; the small file for small sizes). */
export function Logo({ tamanho = 48 }: LogoProps) {
  return (
    <span
      class={tamanho <= 32 ? 'logo-kora pequeno' : 'logo-kora'}
      role="img"
      aria-label="Kora Dudi"
      style={{ width: `${tamanho}px`, height: `${tamanho}px` }}
    />
  );
}
