import { useEffect, useState } from 'preact/hooks';
import { comandoHost } from './api';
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

/**
 * Offline screen: the automatic retries keep running behind it. It promises a saved
 * login only when the host says the vault holds one: someone who never signed in
 * (or signed out) has none.
 */
export function Offline({ tentar }: { tentar: () => void }) {
  const [salva, setSalva] = useState(false);
  useEffect(() => {
    let vivo = true;
    comandoHost<unknown>('sessao_salva')
      .then((r) => {
        if (vivo) setSalva(r === true);
      })
      .catch(() => undefined);
    return () => {
      vivo = false;
    };
  }, []);
  return (
    <main class="tela-offline" data-guia="tela-offline">
      <Logo />
      <h1>Sem conexão com a Kora</h1>
      <p data-guia="offline-texto">
        {salva
          ? 'A Kora pode estar atualizando, ou a internet caiu. Seu login continua salvo — o app tenta de novo sozinho.'
          : 'A Kora pode estar atualizando, ou a internet caiu. O app tenta de novo sozinho.'}
      </p>
      <button type="button" class="botao" data-guia="tentar-de-novo" onClick={tentar}>
        Tentar de novo
      </button>
    </main>
  );
}
