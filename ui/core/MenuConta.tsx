import type { ComponentChildren } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { useMenuFlutuante } from '../kit/menu';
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

  useMenuFlutuante(aberto, () => setAberto(false), raiz);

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
          <ItemMenu guia="menu-minha-conta" aoEscolher={() => ir({ tela: 'conta' })}>
            Minha conta e pagamentos
          </ItemMenu>
          <ItemMenu
            guia="menu-aparencia"
            aoEscolher={() => ir({ tela: 'conta', aba: 'aparencia' })}
          >
            Tema e aparência
          </ItemMenu>
          <ItemMenu
            guia="menu-termos"
            aoEscolher={() => {
              setAberto(false);
              comandoHost('abrir_no_navegador', { caminho: '/termos' }).catch(() => undefined);
            }}
          >
            Termos e privacidade ↗
          </ItemMenu>
          <ItemMenu
            guia="sair"
            aoEscolher={() => {
              setAberto(false);
              sair();
            }}
          >
            Sair deste computador
          </ItemMenu>
          <ItemMenu
            guia="menu-novidades"
            classe="menu-item-versao"
            aoEscolher={() => {
              setAberto(false);
              setNovidades(true);
            }}
          >
            <span class="menu-item-nota">Kora Dudi {versao}</span>
            <span>Novidades</span>
          </ItemMenu>
        </div>
      )}
      {novidades ? <DialogoNovidades aoFechar={() => setNovidades(false)} /> : null}
    </div>
  );
}

interface PropsItem {
  guia: string;
  classe?: string;
  aoEscolher: () => void;
  children: ComponentChildren;
}

function ItemMenu({ guia, classe, aoEscolher, children }: PropsItem) {
  return (
    <button
      type="button"
      role="menuitem"
      class={classe ? `menu-item ${classe}` : 'menu-item'}
      data-guia={guia}
      onClick={aoEscolher}
    >
      {children}
    </button>
  );
}
