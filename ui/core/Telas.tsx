import { Logo } from './Logo';

/** Start-up card: shown until the first profile answer. */
export function Iniciando() {
  return (
    <main class="tela-iniciando" data-guia="tela-iniciando" aria-busy="true">
      <Logo />
      <p role="status">Abrindo a Kora…</p>
    </main>
  );
}

/** Offline screen: the automatic retries keep running behind it. */
export function Offline({ tentar }: { tentar: () => void }) {
  return (
    <main class="tela-offline" data-guia="tela-offline">
      <Logo />
      <h1>Sem conexão com a Kora</h1>
      <p>
        A Kora pode estar atualizando, ou a internet caiu. Seu login continua salvo — o app tenta de
        novo sozinho.
      </p>
      <button type="button" class="botao" data-guia="tentar-de-novo" onClick={tentar}>
        Tentar de novo
      </button>
    </main>
  );
}
