import { useState } from 'preact/hooks';
import { BoasVindas } from './BoasVindas';
import { MenuConta } from './MenuConta';
import { primeiroNome, type Navegar, type Perfil, type Rota } from './tipos';

interface Props {
  perfil: Perfil;
  rota: Rota;
  navegar: Navegar;
  sair: () => void;
  /** Show the first-run welcome in place of the home content. */
  boasVindas: boolean;
  aoTerminarBoasVindas: () => void;
}

/** The signed-in frame: header with the account button, then the current screen. */
export function Dentro({ perfil, rota, navegar, sair, boasVindas, aoTerminarBoasVindas }: Props) {
  const [chegou, setChegou] = useState(!boasVindas);
  const tela = rota.tela === 'admin' && !perfil.is_admin ? 'abertura' : rota.tela;
  const inicio = tela === 'abertura';

  return (
    <div class="moldura" data-guia="moldura">
      <header class="topo">
        <button
          type="button"
          class="topo-marca"
          data-guia="ir-abertura"
          onClick={() => navegar({ tela: 'abertura' })}
        >
          Kora
        </button>
        <MenuConta perfil={perfil} chegou={chegou} sair={sair} />
      </header>
      <main class="conteudo" data-guia={`tela-${tela}`}>
        {inicio && boasVindas ? (
          <BoasVindas
            perfil={perfil}
            aoChegar={() => setChegou(true)}
            aoTerminar={aoTerminarBoasVindas}
          />
        ) : (
          <section class="em-construcao" data-guia="em-construcao">
            {inicio && <h1>Oi, {primeiroNome(perfil.username)}</h1>}
            <h2>Em construção</h2>
            <p>Esta parte do app ainda está sendo feita.</p>
          </section>
        )}
      </main>
    </div>
  );
}
