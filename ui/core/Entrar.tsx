import { useState } from 'preact/hooks';
import { comandoHost, TEXTO_SEM_CONEXAO, textoDoErro } from './api';
import { Logo } from './Logo';
import { MarcaDiscord, MarcaGoogle } from './MarcasProvedor';
import type { Perfil } from './tipos';

const LOGIN_CANCELADO = 'Login cancelado.';

interface Props {
  /** The first-run welcome was never finished on this computer. */
  primeiraVez: boolean;
  /** `config_app` said this is a test build. */
  teste: boolean;
  aoEntrar: (perfil: Perfil | null) => void;
}

/** Sign-in screen: the browser does the sign-in, this screen waits for it. */
export function Entrar({ primeiraVez, teste, aoEntrar }: Props) {
  const [esperando, setEsperando] = useState(false);
  const [erro, setErro] = useState<string | null>(null);

  async function entrar(comando: 'entrar' | 'entrar_teste', args: Record<string, unknown>) {
    if (esperando) return;
    setErro(null);
    setEsperando(true);
    try {
      const perfil = await comandoHost<Perfil | null>(comando, args);
      aoEntrar(perfil ?? null);
    } catch (e) {
      const texto = textoDoErro(e);
      if (texto === 'SEM_CONEXAO') setErro(TEXTO_SEM_CONEXAO);
      else if (texto !== LOGIN_CANCELADO) setErro(texto);
    } finally {
      setEsperando(false);
    }
  }

  return (
    <main class="tela-entrar" data-guia="tela-entrar">
      <Logo />
      <h1>{primeiraVez ? 'Bem-vindo à Kora' : 'Que bom te ver de novo'}</h1>
      <p>
        {primeiraVez
          ? 'Conecte a sua conta pra começar: a mesma que você usa pra comprar os bots.'
          : 'Entre com a mesma conta que você usa pra comprar os bots.'}
      </p>
      {esperando ? (
        <div class="entrar-esperando" role="status">
          <p>Termine o login no navegador que abriu…</p>
          <button
            type="button"
            class="botao"
            data-guia="cancelar-login"
            onClick={() => void comandoHost('cancelar_login').catch(() => undefined)}
          >
            Cancelar
          </button>
        </div>
      ) : (
        <div class="entrar-botoes">
          <button
            type="button"
            class="botao botao-provedor botao-discord"
            data-guia="entrar-discord"
            onClick={() => void entrar('entrar', { provedor: 'discord' })}
          >
            <MarcaDiscord />
            {primeiraVez ? 'Conectar com Discord' : 'Entrar com Discord'}
          </button>
          <button
            type="button"
            class="botao botao-provedor botao-google"
            data-guia="entrar-google"
            onClick={() => void entrar('entrar', { provedor: 'google' })}
          >
            <MarcaGoogle />
            {primeiraVez ? 'Conectar com Google' : 'Entrar com Google'}
          </button>
          {teste && (
            <button
              type="button"
              class="botao"
              data-guia="entrar-teste"
              onClick={() => void entrar('entrar_teste', {})}
            >
              Entrar com a conta de teste (só no build de teste)
            </button>
          )}
          {erro !== null && (
            <p class="entrar-erro" role="alert">
              {erro}
            </p>
          )}
        </div>
      )}
    </main>
  );
}
