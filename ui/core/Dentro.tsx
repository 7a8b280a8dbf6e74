import { useState } from 'preact/hooks';
import { TelaConta } from '../account/conta';
import { useVigiaAvisos } from './avisos/useVigia';
import { BoasVindas } from './BoasVindas';
import { ConfirmacaoEmail } from './confirmacao/ConfirmacaoEmail';
import { MenuConta } from './MenuConta';
import { DialogoAjuda } from './navegacao/Ajuda';
import { BarraTopo, produtoDaRota, voltarDaRota } from './navegacao/Moldura';
import { MolduraBot } from './navegacao/MolduraBot';
import { PaletaComandos } from './navegacao/Paleta';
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
  const voltar = voltarDaRota(rota);
  useVigiaAvisos(true);

  return (
    <div class="moldura" data-guia="moldura">
      <BarraTopo
        navegar={navegar}
        produto={produtoDaRota(rota)}
        voltar={voltar ? () => navegar(voltar) : null}
        fim={<MenuConta perfil={perfil} chegou={chegou} sair={sair} navegar={navegar} />}
      />
      <main class="conteudo" data-guia={`tela-${tela}`}>
        {rota.tela === 'bot' ? (
          <MolduraBot
            key={`${rota.id}\n${rota.abrir ?? ''}`}
            id={rota.id}
            abrir={rota.abrir}
            navegar={navegar}
          />
        ) : rota.tela === 'conta' ? (
          <TelaConta key={rota.aba ?? ''} perfil={perfil} aba={rota.aba} sair={sair} />
        ) : inicio && boasVindas ? (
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
      <PaletaComandos navegar={navegar} />
      <DialogoAjuda />
      <ConfirmacaoEmail />
    </div>
  );
}
