/** The product mark shown on the start-up, sign-in and offline screens. */
export function Logo() {
  return <span class="logo-kora logo-fase" aria-hidden="true" />;
}
