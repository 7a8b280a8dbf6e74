/** The product mark shown on the start-up, sign-in and offline screens. */
export function Logo() {
  return (
    <svg
      class="logo-kora"
      viewBox="0 0 24 24"
      width="56"
      height="56"
      aria-hidden="true"
      fill="none"
      stroke="currentColor"
      stroke-width="1.8"
      stroke-linecap="round"
      stroke-linejoin="round"
    >
      <rect x="3" y="3" width="18" height="18" rx="5" />
      <path d="M9 7v10M9 12l6-5M10.5 11l4.5 6" />
    </svg>
  );
}
