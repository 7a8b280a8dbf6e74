import { useEffect, useRef, useState } from 'preact/hooks';
import { DialogoNovidades } from '../account/conta';
import { comandoHost } from './api';
import { useVersaoApp } from './versaoApp';
import { inicial, type Navegar, type Perfil, type Rota } from './tipos';

/** Round picture of the account, or its initial when there is none. */
export function Avatar({ perfil, classe }: { perfil: Perfil; classe?: string }) {
  const nome = `avatar${classe ? ` ${classe}` : ''}`;
  if (perfil.avatar_url) return <img class={nome} src={perfil.avatar_url} alt="" />;
  return (
    <span class={`${nome} avatar-inicial`} aria-hidden="true">
      {inicial(perfil.username)}
    </span>
  );
}

interface Props {
  perfil: Perfil;
  /** The welcome's picture has landed on this button. */
  chegou: boolean;
  sair: () => void;
  navegar: Navegar;
}

/** The account button in the corner and its menu. */
export function MenuConta({ perfil, chegou, sair, navegar }: Props) {
  const [aberto, setAberto] = useState(false);
  const [novidades, setNovidades] = useState(false);
  const versao = useVersaoApp();
  const raiz = useRef<HTMLDivElement>(null);
  const ir = (rota: Rota) => {
    setAberto(false);
    navegar(rota);
  };

  useEffect(() => {
    if (!aberto) return undefined;
    const fora = (e: MouseEvent) => {
      if (raiz.current && !raiz.current.contains(e.target as Node)) setAberto(false);
    };
    const tecla = (e: KeyboardEvent) => {
      if (e.key === 'Escape') setAberto(false);
    };
    document.addEventListener('mousedown', fora);
    document.addEventListener('keydown', tecla);
    return () => {
      document.removeEventListener('mousedown', fora);
      document.removeEventListener('keydown', tecla);
    };
  }, [aberto]);

  return (
    <div class="menu-conta" ref={raiz}>
      <button
        type="button"
        class={`botao-conta${chegou ? ' chegou' : ''}`}
        data-guia="botao-conta"
        aria-haspopup="menu"
        aria-expanded={aberto}
        aria-label="Sua conta"
        onClick={() => setAberto((a) => !a)}
      >
        <Avatar perfil={perfil} />
      </button>
      {aberto && (
        <div class="menu-conta-lista" role="menu" data-guia="menu-conta">
          <div class="menu-conta-quem">
            <strong>{perfil.username}</strong>
            {perfil.email && <span>{perfil.email}</span>}
          </div>
          <button
            type="button"
            role="menuitem"
            class="menu-item"
            data-guia="menu-minha-conta"
            onClick={() => ir({ tela: 'conta' })}
          >
            Minha conta e pagamentos
          </button>
          <button
            type="button"
            role="menuitem"
            class="menu-item"
            data-guia="menu-aparencia"
            onClick={() => ir({ tela: 'conta', aba: 'aparencia' })}
          >
            Tema e aparência
          </button>
          <button
            type="button"
            role="menuitem"
            class="menu-item"
            data-guia="menu-termos"
            onClick={() => {
              setAberto(false);
              comandoHost('abrir_no_navegador', { caminho: '/termos' }).catch(() => undefined);
            }}
          >
            Termos e privacidade ↗
          </button>
          <button
            type="button"
            role="menuitem"
            class="menu-item"
            data-guia="sair"
            onClick={() => {
              setAberto(false);
              sair();
            }}
          >
            Sair deste computador
          </button>
          <button
            type="button"
            role="menuitem"
            class="menu-item menu-item-versao"
            data-guia="menu-novidades"
            onClick={() => {
              setAberto(false);
              setNovidades(true);
            }}
          >
            <span class="menu-item-nota">Kora Dudi {versao}</span>
            <span>Novidades</span>
          </button>
        </div>
      )}
      {novidades ? <DialogoNovidades aoFechar={() => setNovidades(false)} /> : null}
    </div>
  );
}
